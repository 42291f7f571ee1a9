/*
 * Builds the four car models from one table of figures, along with the hull parts, clip cache and
 * seat pose that other vehicles can share, and places the parked cars and the garage. Each model
 * yields four templates: a body that drives, a detailed model, a set of sounds and a wreck. The
 * body refers to the others by template name, so changing a name means changing its registration
 * too. Sizes and masses flow from the model's record into colliders, springs and entry points. The
 * city functions set up respawners that name a car, not the cars themselves.
 */
#include "content/vehicles/Vehicles.h"

#include "character/WaterSensor.h"
#include "city/PoliceSiren.h"
#include "combat/Explosion.h"
#include "content/Content.h"
#include "foundation/CityObject.h"
#include "foundation/ObjectRespawner.h"
#include "frontend/MarkForMiniMap.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarController.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/GarageSensor.h"
#include "vehicles/SimpleWheelController.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <map>
#include <string>
#include <vector>

using sky::SceneObject;
using sky::Vector3;

namespace content {

// Keeps one clip per name for the life of the program, so cars of one model share their sounds.
// The length counts only on the first request: asking later for the same name with another length
// returns the clip already made. The map has no lock, so calls must not overlap on different
// threads.
std::shared_ptr<sky::AudioClip> VehicleClip(const std::string& name, float length) {
    static std::map<std::string, std::shared_ptr<sky::AudioClip>> clips;
    // Looking up an unknown name inserts an empty pointer, and since this is a reference, filling
    // it in stores the new clip in the map.
    auto& clip = clips[name];
    if (!clip) clip = sky::AudioClip::Create(name, length);
    return clip;
}

// Builds what vehicles have in common: the rigid body on the root, and on children the collision
// box with its health and the water trigger. The status is returned so that the caller can set
// what the hull record doesn't hold, as BuildCar does with the wreck's offset. The object must not
// have a rigid body yet.
VehicleStatus* BuildVehicleHull(SceneObject& o, const VehicleHull& hull) {
    const int bigDynamic = sky::LayerMask::NameToLayer("BigDynamic");
    o.SetLayer(bigDynamic);
    auto* rb = o.AddComponent<sky::RigidBody>();
    rb->SetMass(hull.mass);
    rb->SetAngularDrag(hull.angularDrag);

    auto* body = SceneObject::Create("Body", &o);
    // Layers are set per object here, so the child gets its own; setting the root's alone would
    // leave the box on another layer.
    body->SetLayer(bigDynamic);
    auto* box = body->AddComponent<sky::BoxCollider>();
    box->SetSize(hull.boxSize);
    box->SetCenter(hull.boxCenter);
    body->AddComponent<VehicleSource>();
    auto* status = body->AddComponent<VehicleStatus>();
    status->HitEffect = HitEffectType::Sparks;
    // Current and maximum health are the same, so a vehicle starts undamaged.
    status->Health->Setup(hull.health, hull.health);
    status->DestroyReplace = hull.wreck;
    status->Explosion = VehicleTemplates::Explosion;
    auto* smokePoint = SceneObject::Create("SmokePoint", body);
    smokePoint->transform().SetLocalPosition(hull.smokeAt);
    status->SmokePoint = smokePoint;
    // One effect per damage state, from thin pale smoke to thick black. The tank names these same
    // templates.
    status->CarSmokes = {{VehicleStatus::SmokeState::Low, VehicleTemplates::Smoke[0]},
                         {VehicleStatus::SmokeState::Medium, VehicleTemplates::Smoke[1]},
                         {VehicleStatus::SmokeState::Critical, VehicleTemplates::Smoke[2]}};

    auto* water = SceneObject::Create("WaterSensor", &o);
    water->transform().SetLocalPosition(hull.waterSensorAt);
    auto* trigger = water->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.3f);
    // A trigger detects overlap without pushing, so the sphere adds no contact of its own to the
    // hull. Where it sits decides how deep the vehicle must be before water touches it.
    trigger->SetTrigger(true);
    water->AddComponent<WaterSensor>();
    return status;
}

namespace {

namespace T = VehicleTemplates;

int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

// What sets one car model apart from the others.
struct CarModel {
    const char* body;
    const char* model;
    const char* sounds;
    const char* wreck;
    // Part of the clip names, so two models given the same word would share their engine sounds
    // through the clip cache.
    const char* clips; // engine clips are named "Engine_<clips>_<gear>"
    VehicleList name;
    Vector3 size; // width, height, length
    float mass;
    float health;
    float maxSpeed; // km/h
    float acceleration;
    float wheelRadius;
    // Half the track width and half the wheelbase, used with both signs: the sedan's 0.8 and 1.35
    // put its wheels 1.6 m apart across and 2.7 m apart lengthways.
    float wheelX, wheelZ; // wheel spots from the middle
    float pitchOffset;
    float getOutTime; // s of the door animation
    // The choice of paints handed to the car. It makes the record non-trivial, so the models are
    // const objects and not constexpr.
    std::vector<sky::Color> colors;
};

// The middle of the range, and the model used for the worked figures below.
const CarModel kSedan{T::Sedan,
                      T::SedanModel,
                      T::SedanSounds,
                      T::SedanWreck,
                      "Sedan",
                      VehicleList::Universal,
                      {1.9f, 1.4f, 4.4f},
                      1200.0f,
                      300.0f,
                      140.0f,
                      1.0f,
                      0.34f,
                      0.8f,
                      1.35f,
                      0.0f,
                      3.0f,
                      {{0.75f, 0.1f, 0.1f, 1.0f},
                       {0.1f, 0.25f, 0.7f, 1.0f},
                       {0.85f, 0.85f, 0.8f, 1.0f},
                       {0.15f, 0.15f, 0.15f, 1.0f}}};
// The lightest and slowest of the four. It is also the car the garage's respawner starts with.
const CarModel kCompact{T::Compact,
                        T::CompactModel,
                        T::CompactSounds,
                        T::CompactWreck,
                        "Compact",
                        VehicleList::MamasCar,
                        {1.7f, 1.45f, 3.7f},
                        950.0f,
                        250.0f,
                        120.0f,
                        0.9f,
                        0.3f,
                        0.72f,
                        1.15f,
                        0.15f,
                        2.5f,
                        {{0.95f, 0.8f, 0.2f, 1.0f},
                         {0.4f, 0.75f, 0.35f, 1.0f},
                         {0.9f, 0.5f, 0.6f, 1.0f},
                         {0.6f, 0.85f, 0.95f, 1.0f}}};
const CarModel kSportsCar{T::SportsCar,
                          T::SportsCarModel,
                          T::SportsCarSounds,
                          T::SportsCarWreck,
                          "Sports",
                          VehicleList::Arancione,
                          {1.95f, 1.15f, 4.5f},
                          1300.0f,
                          280.0f,
                          220.0f,
                          1.4f,
                          0.35f,
                          0.83f,
                          1.45f,
                          -0.1f,
                          2.5f,
                          {{0.95f, 0.45f, 0.05f, 1.0f},
                           {0.9f, 0.05f, 0.05f, 1.0f},
                           {0.05f, 0.05f, 0.05f, 1.0f},
                           {0.95f, 0.95f, 0.95f, 1.0f}}};
// The name Police is what makes BuildCar add the siren; another model given that name would get
// one too.
const CarModel kPoliceCar{T::PoliceCar,
                          T::PoliceCarModel,
                          T::PoliceCarSounds,
                          T::PoliceCarWreck,
                          "Police",
                          VehicleList::Police,
                          {1.95f, 1.5f, 4.8f},
                          1500.0f,
                          400.0f,
                          170.0f,
                          1.1f,
                          0.36f,
                          0.83f,
                          1.5f,
                          0.05f,
                          3.0f,
                          {{0.1f, 0.1f, 0.12f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}}};
// Registration walks this list, so a new model has no templates until it is added here.
const CarModel* const kCarModels[] = {&kSedan, &kCompact, &kSportsCar, &kPoliceCar};

constexpr float kWheelHeight = 0.4f;  // wheel tops above the body's origin
constexpr float kSuspension = 0.25f;  // m of travel
// The mass cancels out. The sedan's springs get 30 * 1200 = 36000 N/m, and under 9.81 m/s² each
// wheel carries 2943 N, which presses it in by 0.08 m of the 0.25 m travel. The compact comes to
// the same 0.08 m.
constexpr float kSpringPerKg = 30.0f; // N/m per kg of car: every model settles the same way
constexpr float kDamperPerKg = 3.5f;  // N·s/m per kg
constexpr float kBodyFloor = 0.4f;    // the body box starts this high above the origin
// One more than the gear count because gear 0 has a clip of its own, which lets the gear number
// serve directly as the index.
constexpr int kEngineClips = CarController::GearsCount + 1; // gears 0 to 6

// The doors swing open and shut again on "LeftOpen" or "RightOpen", whichever way the driver goes.
std::shared_ptr<sky::AnimatorController> DoorController() {
    // Built on the first call and then shared by every car model, so a change to it would show on
    // all cars.
    static std::shared_ptr<sky::AnimatorController> controller = [] {
        // The bone is found by name, so it must match the door objects that BuildCarModel creates
        // under the animator's object.
        auto swing = [](const char* name, const char* bone, float angle) {
            auto clip = sky::AnimationClip::Create(name, 3.0f);
            const sky::Quaternion shut = sky::Quat::Identity(), open = sky::Quat::Euler({0.0f, angle, 0.0f});
            // Opens within 0.8 s, holds until 2.2 s and is shut again at 3.0 s. Beginning and
            // ending on the same pose means the return to the closed state shows no jump.
            clip->AddBoneKey(bone, 0.0f, shut).AddBoneKey(bone, 0.8f, open);
            clip->AddBoneKey(bone, 2.2f, open).AddBoneKey(bone, 3.0f, shut);
            return clip;
        };
        // Either trigger starts its swing from whatever state is playing, and may restart a swing
        // already under way. An exit time of 1 is the end of the clip, so a swing that isn't
        // interrupted finishes before the state goes back to Closed.
        return sky::AnimatorControllerBuilder("CarDoors")
            .Bool(CarSpecific::EnterInCarAnimatorBool)
            .Trigger(CarSpecific::LeftDoorOpenTrigger)
            .Trigger(CarSpecific::RightDoorOpenTrigger)
            .Layer("Base")
            .State("Closed")
            .Default()
            .State("LeftDoor", swing("LeftDoorSwing", "DoorLeft", -70.0f))
            .State("RightDoor", swing("RightDoorSwing", "DoorRight", 70.0f))
            .AnyState("LeftDoor")
            .If(CarSpecific::LeftDoorOpenTrigger)
            .CanTransitionToSelf()
            .AnyState("RightDoor")
            .If(CarSpecific::RightDoorOpenTrigger)
            .CanTransitionToSelf()
            .Transition("LeftDoor", "Closed")
            .ExitTime(1.0f)
            .Transition("RightDoor", "Closed")
            .ExitTime(1.0f)
            .Build();
    }();
    return controller;
}

// Gives clips such as Engine_Sedan_0 to Engine_Sedan_6, in gear order. Both the detailed model and
// the sounds template call this, and the cache gives them the same clips.
std::vector<std::shared_ptr<sky::AudioClip>> EngineClips(const CarModel& m) {
    std::vector<std::shared_ptr<sky::AudioClip>> clips;
    for (int gear = 0; gear < kEngineClips; ++gear)
        clips.push_back(VehicleClip(std::string("Engine_") + m.clips + "_" + std::to_string(gear), 4.0f));
    return clips;
}

// The light bar on the roof, the siren and the two blinking marks the mini-map shows.
void AddSiren(SceneObject& o, const CarModel& m) {
    // A child of the car, 0.1 m above the roof, so the lamps and marks move with it. The siren
    // component itself goes on the car's root.
    auto* bar = SceneObject::Create("Siren", &o);
    bar->transform().SetLocalPosition({0.0f, m.size.y + 0.1f, -0.3f});
    auto* siren = o.AddComponent<PoliceSiren>();
    // Returns the object and not the light, since the siren is given whole objects for its two
    // colours. The bar pointer is captured by value and the lambda is used only within this
    // function.
    auto lamp = [bar](const char* name, float x, const sky::Color& colour) {
        auto* l = SceneObject::Create(name, bar);
        l->transform().SetLocalPosition({x, 0.0f, 0.0f});
        auto* light = l->AddComponent<sky::Light>();
        light->type = sky::LightType::Point;
        light->color = colour;
        light->range = 8.0f;
        return l;
    };
    const sky::Color blue{0.1f, 0.3f, 1.0f, 1.0f}, red{1.0f, 0.1f, 0.1f, 1.0f};
    siren->BlueLight = lamp("BlueLight", -0.4f, blue);
    siren->RedLight = lamp("RedLight", 0.4f, red);
    auto mark = [bar](const char* name, const sky::Color& colour) {
        auto* markObject = SceneObject::Create(name, bar);
        // On the mini-map's own layer, so the mark is kept apart from the objects of the street
        // scene.
        markObject->SetLayer(MarkForMiniMap::MMLayer);
        auto* icon = markObject->AddComponent<MarkForMiniMap>();
        icon->IconImage = "Map_Police";
        icon->Color = colour;
        icon->SortLayer = 1.0f;
        return markObject;
    };
    siren->BlueMark = mark("BlueMark", blue);
    siren->RedMark = mark("RedMark", red);
    // The source sits on the bar, so the sound comes from the roof. The clip is given to the siren
    // separately and not set on the source here.
    auto* source = bar->AddComponent<sky::AudioSource>();
    source->loop = true;
    siren->SirenAudioSource = source;
    siren->SirenSound = VehicleClip("PoliceSiren", 4.0f);
}

// A car body. While it stands parked a low box carries it instead of the wheels.
void BuildCar(SceneObject& o, const CarModel& m) {
    const float w = m.size.x, h = m.size.y, l = m.size.z;
    // Runs from the body floor to 0.1 m above the nominal height. For the sedan that is 1.4 - 0.4
    // + 0.1 = 1.1 high and centred at 0.95, so it spans 0.4 to 1.5.
    const float floorBox = h - kBodyFloor + 0.1f;
    // Filled by position, so the values must keep the order of the fields in VehicleHull.
    VehicleStatus* status = BuildVehicleHull(o, {{w, floorBox, l},
                                                 {0.0f, kBodyFloor + floorBox / 2.0f, 0.0f},
                                                 m.mass,
                                                 0.5f,
                                                 m.health,
                                                 m.wreck,
                                                 {0.0f, h - 0.1f, l / 2.0f - 0.4f} /* the bonnet */,
                                                 {0.0f, 0.5f, 0.0f}});
    status->DestroyOffset = {0.0f, 0.3f, 0.0f};

    auto* wheels = SceneObject::Create("Wheels", &o);
    auto* steering = o.AddComponent<SteeringWheels>();
    // Visits rear left, front left, rear right, front right. The steering list therefore holds the
    // front left wheel first and then the front right.
    for (float x : {-m.wheelX, m.wheelX})
        for (float z : {-m.wheelZ, m.wheelZ}) {
            auto* w =
                SceneObject::Create(std::string("Wheel") + (z > 0 ? "F" : "R") + (x < 0 ? "L" : "R"), wheels);
            w->transform().SetLocalPosition({x, kWheelHeight, z});
            auto* wheel = w->AddComponent<sky::WheelCollider>();
            wheel->SetRadius(m.wheelRadius);
            wheel->suspensionDistance = kSuspension;
            wheel->suspensionSpring.spring = kSpringPerKg * m.mass;
            wheel->suspensionSpring.damper = kDamperPerKg * m.mass;
            SceneObject::Create("Model", w)->AddComponent<sky::MeshRenderer>();
            w->AddComponent<SimpleWheelController>();
            // Positive z is the front, so the rear wheels are left out and never steer through
            // this list.
            if (z > 0) steering->Wheels.emplace_back(wheel);
        }
    // The wheels start switched off and the low box below starts on. They are two supports for the
    // same car: the box's lower face is at the origin's height, so with it alone the car stands
    // with its origin on the ground.
    wheels->SetActive(false);
    auto* substrate = SceneObject::Create("Substrate", &o);
    substrate->SetLayer(Layer("BigDynamic"));
    auto* low = substrate->AddComponent<sky::BoxCollider>();
    // Fills the 0.4 m under the body box, set in by 0.1 m at each side and 0.3 m at each end so
    // that the body is what meets obstacles.
    low->SetSize({w - 0.2f, kBodyFloor, l - 0.6f});
    low->SetCenter({0.0f, kBodyFloor / 2.0f, 0.0f});

    auto* model = SceneObject::Create("Model", &o);
    auto* paint = model->AddComponent<sky::MeshRenderer>();
    auto* simple = SceneObject::Create("SimpleModel", &o);
    simple->AddComponent<sky::MeshRenderer>();

    // The point is local to the car's root, whichever component ends up holding it.
    auto point = [&](const char* name, const Vector3& at) {
        auto* p = SceneObject::Create(name, &o);
        p->transform().SetLocalPosition(at);
        return p;
    };
    // Where a person stands beside the car: 0.95 + 0.45 = 1.4 m from the middle for the sedan. The
    // spots on both sides are offsets from this, so they keep clear of wider models as well.
    const float side = w / 2.0f + 0.45f;
    auto* car = o.AddComponent<DrivableCar>();
    car->VehicleControllerPrefab = T::CarController;
    // Only names go in here: the detailed model and the sounds are templates of their own, apart
    // from the body.
    car->VehicleSpecificPrefab = m.model;
    car->SoundsPrefab = m.sounds;
    car->VehicleSubstrateColider = substrate;
    car->Wheels = wheels;
    car->SimpleModel = simple;
    // The paint is applied through this list, which holds the model's renderer and not the simple
    // model's.
    car->m_Renderers = {paint};
    car->m_Colors = m.colors;
    car->Tuning = true;
    car->MaxSpeed = m.maxSpeed;
    car->Acceleration = m.acceleration;
    car->VehiclePoints.CenterOfMass = point("CenterOfMass", {0.0f, 0.45f, 0.1f});
    car->VehiclePoints.DriverPosition = point("DriverPosition", {-0.4f, 0.8f, 0.1f});
    // A traffic driver's look-ahead box starts here, at the bonnet's front.
    car->VehiclePoints.TrafficDriverPosition = point("TrafficDriverPosition", {0.0f, 0.6f, l / 2.0f - 0.3f});
    // 0 and 1 the two sides, 2 where a driver pulled out lands, 3 where the hero stands to pull him out,
    // 4 where a dead driver falls.
    car->VehiclePoints.EnterFromPositions = {
        point("DoorRight", {side, 0.0f, 0.2f}), point("DoorLeft", {-side, 0.0f, 0.2f}),
        point("DriverThrownOut", {-side - 0.8f, 0.0f, 0.6f}), point("Hijack", {-side + 0.3f, 0.0f, 0.2f}),
        point("DriverDeadOut", {-side - 0.2f, 0.0f, 0.2f})};
    car->VehiclePoints.JumpOutPosition = point("JumpOut", {-side - 0.2f, 0.3f, 0.2f});
    // The least free room needed to get out on that side: 1.6 m for the sedan, 0.2 m beyond the
    // standing spot.
    car->ExitLeftMinDistance = side + 0.2f;
    car->ExitRightMinDistance = side + 0.2f;
    // The siren's height comes from the model's own size, so the light bar stays on the roof if
    // the size changes.
    if (m.name == VehicleList::Police) AddSiren(o, m);
}

// The seated pose the hero's rig is blended onto: the same bone names as his, thighs forward and shins
// down from the knees.
// The dead driver's is slumped over the wheel.
SceneObject* SeatSkeleton(SceneObject* model, bool dead = false) {
    // The two poses have different root names but the same bones below, so either can serve as the
    // target for the same rig.
    auto* seat = SceneObject::Create(dead ? "DriverSeatDead" : "DriverSeat", model);
    // On the left of the car, at the same x and z as the driver's position in BuildCar. Moving one
    // without the other would part the driver from his seat.
    seat->transform().SetLocalPosition({-0.4f, 0.5f, 0.1f});
    auto* metarig = SceneObject::Create("metarig", seat);
    auto bone = [](const char* name, SceneObject* parent, const Vector3& at, float pitch) {
        auto* b = SceneObject::Create(name, parent);
        b->transform().SetLocalPosition(at);
        // The rotation is relative to the parent bone, so each pitch adds to those above it in the
        // chain.
        b->transform().SetLocalRotation(sky::Quat::Euler(pitch, 0.0f, 0.0f));
        return b;
    };
    auto* hips = bone("hips", metarig, {0.0f, 0.0f, 0.0f}, 0.0f);
    // Positive pitch tips the spine forward: 35 degrees brings the chest down toward the wheel,
    // while -10 leans a living driver back a little.
    auto* spine = bone("spine", hips, {0.0f, 0.12f, 0.0f}, dead ? 35.0f : -10.0f);
    bone("chest", spine, {0.0f, 0.2f, 0.0f}, 0.0f);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // Pitching the thigh by -90 carries the knee from 0.42 m below the hip joint to 0.42 m in
        // front of it. The shin's 90 then cancels it, -90 + 90 = 0, and the shin hangs straight
        // down.
        auto* thigh = bone(left ? "thigh.L" : "thigh.R", hips, {0.1f * side, -0.05f, 0.0f}, -90.0f);
        bone(left ? "shin.L" : "shin.R", thigh, {0.0f, -0.42f, 0.0f}, 90.0f);
    }
    return seat;
}

// The detailed body with its doors, tail-lights, the driver's seat and the model's clips.
void BuildCarModel(SceneObject& o, const CarModel& m) {
    const float w = m.size.x, h = m.size.y, l = m.size.z;
    auto* data = o.AddComponent<CarSpecific>();
    data->Name = m.name;
    data->MaxLength = l;
    data->MaxHeight = h;
    data->MaxWidth = w;
    // The same point as the driver's position in BuildCar, kept here as plain coordinates; the two
    // have to be changed together.
    data->PlayerDriverStatusPosition = {-0.4f, 0.8f, 0.1f};
    data->DriverStatusPosition = {0.0f, 0.3f, 0.0f}; // on the AI driver's hips

    auto* body = SceneObject::Create("Body", &o);
    body->AddComponent<sky::MeshRenderer>();
    // The animator goes on the parent of both doors, because the swing clips address DoorLeft and
    // DoorRight by name below it.
    data->CarAnimator = body->AddComponent<sky::Animator>(DoorController());
    data->m_Renderers = {body->GetComponent<sky::Renderer>()};
    for (float x : {-w / 2.0f, w / 2.0f}) {
        auto* door = SceneObject::Create(x < 0 ? "DoorLeft" : "DoorRight", body);
        door->transform().SetLocalPosition({x, 0.9f, 0.9f}); // the hinge, at the door's front edge
        auto* panel = SceneObject::Create("Panel", door);
        // Set back from the hinge by 0.6 m, so turning the door object swings the panel about its
        // front edge and not about its middle.
        panel->transform().SetLocalPosition({0.0f, 0.0f, -0.6f});
        // The list ends up as body, left panel, right panel, so the doors can be handled along
        // with the body.
        data->m_Renderers.emplace_back(panel->AddComponent<sky::MeshRenderer>());
    }
    for (float x : {-w / 2.0f + 0.3f, w / 2.0f - 0.3f}) {
        auto* light = SceneObject::Create(x < 0 ? "TaillightLeft" : "TaillightRight", body);
        // On the rear face, 0.3 m in from each side: x = ±0.65 and z = -2.2 for the sedan.
        light->transform().SetLocalPosition({x, 0.8f, -l / 2.0f});
        auto* lamp = light->AddComponent<sky::Light>();
        lamp->type = sky::LightType::Point;
        lamp->color = {1.0f, 0.05f, 0.05f, 1.0f};
        lamp->range = 3.0f;
        light->SetActive(false); // lit while braking
        data->Taillights.emplace_back(light);
    }
    auto* seat = SeatSkeleton(&o);
    data->Skeleton = seat;
    data->SkeletonDead = SeatSkeleton(&o, true);
    // The same object as the living pose, so a change to that skeleton changes this one too.
    data->PlayerOnlyDeadSkeleton = seat; // the hero's own death in the seat has its own camera, not a slump

    data->GetOutAnimationTime = m.getOutTime;
    data->PitchOffset = m.pitchOffset;
    // The same clips, under the same names, as the model's sounds template uses, so the cache
    // keeps a single copy of each.
    data->EngineSounds = EngineClips(m);
    data->GearShiftSound = VehicleClip("GearShift", 0.3f);
    data->BrakeSound = VehicleClip("Brake", 2.0f);
}

void BuildWreck(SceneObject& o, const CarModel& m) {
    o.SetLayer(Layer("BigDynamic"));
    // The wheels come off as bodies of their own, and the shell keeps three quarters of the mass:
    // 900 kg for the sedan.
    o.AddComponent<sky::RigidBody>()->SetMass(m.mass * 0.75f);
    auto* hull = o.AddComponent<sky::BoxCollider>();
    // Slightly smaller than the car. The sedan's box is 0.9 high around 0.6, so it spans 0.15 to
    // 1.05.
    hull->SetSize({m.size.x - 0.1f, m.size.y - 0.5f, m.size.z - 0.2f});
    hull->SetCenter({0.0f, 0.6f, 0.0f});
    auto* wreck = o.AddComponent<DestroyedCar>();
    for (float x : {-m.wheelX - 0.05f, m.wheelX + 0.05f})
        for (float z : {-m.wheelZ, m.wheelZ}) {
            // Each wheel has its own rigid body and no joint is added here, so it can roll away
            // from the shell. The names repeat, two per side, so the lists are the way to tell the
            // wheels apart.
            auto* w = SceneObject::Create(x < 0 ? "WheelL" : "WheelR", &o);
            w->SetLayer(Layer("SmallDynamic"));
            // One radius up, so the sphere just touches the ground plane and isn't pushed out of
            // it at the start.
            w->transform().SetLocalPosition({x, m.wheelRadius, z});
            w->AddComponent<sky::SphereCollider>()->SetRadius(m.wheelRadius);
            auto* rb = w->AddComponent<sky::RigidBody>();
            rb->SetMass(20.0f);
            (x < 0 ? wreck->LeftWheels : wreck->RightWheels).emplace_back(rb);
        }
}

// With a lifetime of 2 s the rates of 4, 10 and 20 keep about 8, 20 and 40 particles alive, which
// makes the smoke thicker as damage grows.
void BuildSmoke(SceneObject& o, float rate, const sky::Color& color) {
    auto* smoke = o.AddComponent<sky::ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->rateOverTime = rate;
    smoke->startLifetime = 2.0f;
    smoke->startSpeed = 1.5f;
    smoke->startSize = 0.8f;
    smoke->startColor = color;
    // World space leaves the smoke hanging behind a moving car as a trail.
    smoke->simulationSpace = sky::ParticleSystemSimulationSpace::World;
}

void BuildCarController(SceneObject& o) {
    auto* controller = o.AddComponent<CarController>();
    auto* engine = o.AddComponent<sky::AudioSource>();
    engine->loop = true;
    engine->playOnAwake = false;
    controller->EngineAudioSource = engine;
    // A second source, so that braking can be heard over the running engine without cutting off
    // its loop.
    auto* brake = o.AddComponent<sky::AudioSource>();
    brake->playOnAwake = false;
    controller->BrakeAudioSource = brake;
    controller->ScratchParticles = T::ScratchSparks;
    controller->standartFrictionMaterial.name = "StandartFriction";
}

} // namespace

// Opens the living driver's pose to other vehicles, which then seat the hero in the same way. The
// seat is placed for a car, so a caller with another layout can move the returned object.
SceneObject* AddSeatSkeleton(SceneObject* model) {
    return SeatSkeleton(model);
}

CONTENT_REGISTER {
    for (const CarModel* m : kCarModels) {
        // The lambda keeps the pointer by value. It points to a constant that lives as long as the
        // program, so the builder can run long after this loop has ended; capturing the loop
        // variable by reference would leave it dangling.
        sky::Engine::RegisterTemplate(m->body, [m](SceneObject& o) { BuildCar(o, *m); });
        sky::Engine::RegisterTemplate(m->model, [m](SceneObject& o) { BuildCarModel(o, *m); });
        sky::Engine::RegisterTemplate(m->sounds, [m](SceneObject& o) {
            auto* sounds = o.AddComponent<VehicleSound>();
            sounds->EngineSounds = EngineClips(*m);
            sounds->GearShiftSound = VehicleClip("GearShift", 0.3f);
        });
        sky::Engine::RegisterTemplate(m->wreck, [m](SceneObject& o) { BuildWreck(o, *m); });
    }
    sky::Engine::RegisterTemplate(T::CarController, BuildCarController);
    sky::Engine::RegisterTemplate(T::ScratchSparks, [](SceneObject& o) {
        auto* sparks = o.AddComponent<sky::ParticleSystem>();
        // A single burst: 0.3 s at 80 per second gives about 24 sparks, and gravity pulls them
        // down.
        sparks->loop = false;
        sparks->duration = 0.3f;
        sparks->rateOverTime = 80.0f;
        sparks->startLifetime = 0.4f;
        sparks->startSpeed = 4.0f;
        sparks->startSize = 0.05f;
        sparks->gravityModifier = 1.0f;
        sparks->startColor = {1.0f, 0.75f, 0.3f, 1.0f};
        sparks->simulationSpace = sky::ParticleSystemSimulationSpace::World;
    });
    sky::Engine::RegisterTemplate(T::Explosion, [](SceneObject& o) {
        auto* blast = o.AddComponent<Explosion>();
        // People, loose objects and vehicles appear in this mask but not in the blocker mask
        // below, so they are affected by a blast without counting as cover from it. Static objects
        // are in both.
        blast->AffectedLayerMask =
            sky::LayerMask::GetMask("Default", "SmallDynamic", "BigDynamic", "Character", "Player",
                                    "SimpleStaticObject", "ComplexStaticObject");
        blast->ExplosionBlockerLayerMask =
            sky::LayerMask::GetMask("SimpleStaticObject", "ComplexStaticObject", "Terrain");
        blast->ChangeHumanOnRagdoll = true;
        // The cars and the tank name this one template, so its range, damage and force apply to
        // all of them.
        blast->ExplosionRange = 10.0f;
        blast->MaxDamage = 100.0f;
        blast->MaxForce = 1000.0f;
    });
    sky::Engine::RegisterTemplate(T::Smoke[0], [](SceneObject& o) {
        BuildSmoke(o, 4.0f, {0.8f, 0.8f, 0.8f, 0.5f});
    });
    sky::Engine::RegisterTemplate(T::Smoke[1], [](SceneObject& o) {
        BuildSmoke(o, 10.0f, {0.4f, 0.4f, 0.4f, 0.7f});
    });
    sky::Engine::RegisterTemplate(T::Smoke[2], [](SceneObject& o) {
        BuildSmoke(o, 20.0f, {0.1f, 0.1f, 0.1f, 0.9f});
    });
}

namespace {
// Curb spots on the streets (streets run along the sector borders, 20 m wide), heading in degrees, and
// which car stands there.
struct Spot {
    Vector3 at;
    float heading;
    const char* car;
};
// A street reaches 10 m to each side of its centre line, so 7.5 m off it is the curb lane: x =
// 107.5 lies beside the line at 100, and z = -292.5 beside the one at -300.
const Spot kParkedSpots[] = {
    {{7.5f, 0.0f, 30.0f}, 0.0f, T::Sedan},        {{-7.5f, 0.0f, -40.0f}, 180.0f, T::Compact},
    {{35.0f, 0.0f, 7.5f}, 90.0f, T::SportsCar},   {{-60.0f, 0.0f, -7.5f}, 270.0f, T::PoliceCar},
    {{107.5f, 0.0f, 60.0f}, 0.0f, T::Sedan},      {{-92.5f, 0.0f, 150.0f}, 180.0f, T::Compact},
    {{307.5f, 0.0f, 250.0f}, 0.0f, T::SportsCar}, {{-250.0f, 0.0f, -292.5f}, 90.0f, T::PoliceCar},
};
} // namespace

void AddParkedVehicles(SceneObject* city) {
    SceneObject* parked = SceneObject::Create("ParkedVehicles", city);
    int k = 0;
    for (const Spot& spot : kParkedSpots) {
        // Numbered in table order, so reordering the table gives the spots other names.
        SceneObject* o = SceneObject::Create("ParkedCar_" + std::to_string(k++), parked);
        o->SetActive(false); // the stash switches it on with its sector
        o->transform().SetPosition(spot.at);
        o->transform().SetRotation(sky::Quat::Euler({0.0f, spot.heading, 0.0f}));
        auto* r = o->AddComponent<ObjectRespawner>();
        // Just the template's name is stored; the respawner's object is already inactive at this
        // point, so no car is made here.
        r->ObjectPrefab = spot.car;
        r->ObjectType = RespawnedObjectType::Entity;
    }
}

int ParkedVehicleSpots() {
    // Counts the table itself, so adding a spot needs no second change.
    return static_cast<int>(std::size(kParkedSpots));
}

// The parts are placed from one spot in world coordinates, so the garage moves as a whole when
// GaragePlan changes. Only the respawner starts inactive; the walls and the sensor don't.
void AddGarage(SceneObject* city) {
    SceneObject* garage = SceneObject::Create("Garage", city);
    const Vector3 spot{GaragePlan::X, 0.0f, GaragePlan::Z};
    // A back wall and a roof between the courtyard's towers; the street side stays open.
    auto piece = [&](const char* name, const Vector3& center, const Vector3& size) {
        SceneObject* o = SceneObject::Create(name, garage);
        o->SetLayer(Layer("ComplexStaticObject"));
        o->transform().SetPosition(center);
        o->AddComponent<sky::BoxCollider>()->SetSize(size);
        o->AddComponent<CityObject>();
    };
    // The wall is centred at half its 3.5 m height, so it stands on the ground and its top meets
    // the underside of the roof, which is 3.7 - 0.2 = 3.5.
    piece("GarageBackWall", spot + Vector3(6.0f, 1.75f, 0.0f), {0.4f, 3.5f, 10.0f});
    piece("GarageRoof", spot + Vector3(0.0f, 3.7f, 0.0f), {12.0f, 0.4f, 10.0f});

    SceneObject* respawnerObject = SceneObject::Create("GarageRespawner", garage);
    respawnerObject->SetActive(false); // the stash switches it on with its sector
    respawnerObject->transform().SetPosition(spot);
    respawnerObject->transform().SetRotation(sky::Quat::Euler({0.0f, GaragePlan::Heading, 0.0f}));
    // Created before the sensor, which needs the pointer to it.
    auto* respawner = respawnerObject->AddComponent<ControlableObjectRespawner>();
    respawner->ObjectPrefab = T::Compact;
    respawner->ObjectType = RespawnedObjectType::Entity;

    SceneObject* volume = SceneObject::Create("GarageSensor", garage);
    // Default ray casts pass over this layer, so the invisible volume doesn't stop shots or sight
    // lines that use it.
    volume->SetLayer(Layer("Ignore Raycast"));
    volume->transform().SetPosition(spot + Vector3(0.0f, 1.5f, 0.0f));
    auto* box = volume->AddComponent<sky::BoxCollider>();
    // Spans from the ground to 3 m, below the roof, and is smaller than the roof's 12 by 10 m, so
    // a car must be properly inside before it touches the volume's middle.
    box->SetSize({8.0f, 3.0f, 6.0f});
    box->SetTrigger(true);
    volume->AddComponent<CityObject>();
    volume->AddComponent<GarageSensor>()->GarageRespawner = respawner;
}

} // namespace content

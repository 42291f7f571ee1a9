// The hero's helicopter: its body with rotors, pylons and the minigun mount, the flight controller, the
// cabin model data, the guns and the wreck; and the helipad on a roof near the first crossing.

#include "character/WaterSensor.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "content/Content.h"
#include "content/combat/Weapons.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/CityObject.h"
#include "foundation/ObjectRespawner.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterGunController.h"
#include "vehicles/HelicopterSpecific.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

namespace T = VehicleTemplates;

int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

// The cabin: 2.4 m wide, 2.6 m high, 7 m long, its floor at the skids (the body's origin).
constexpr Vector3 kCabin{2.4f, 2.6f, 7.0f};
constexpr float kMass = 2500.0f;
constexpr float kHealth = 600.0f;

// The position is local to `o`, so the point moves and turns with its parent. Some points are bare
// markers, others get a sensor, sound or mesh added by the caller.
SceneObject* Point(SceneObject& o, const char* name, const Vector3& at) {
    auto* p = SceneObject::Create(name, &o);
    p->transform().SetLocalPosition(at);
    return p;
}

// The root holds the one rigid body and the flight component, while the solid boxes sit on the
// children Body and TailBoom. Controller, cabin model, guns and wreck are given as template names,
// so each of those names must be registered at the end of the file.
void BuildHelicopter(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    auto* rb = o.AddComponent<sky::RigidBody>();
    rb->SetMass(kMass);

    auto* body = SceneObject::Create("Body", &o);
    body->SetLayer(Layer("BigDynamic"));
    auto* box = body->AddComponent<sky::BoxCollider>();
    box->SetSize(kCabin);
    // Raised by half its height, 1.3 m, so the box runs from 0 to 2.6 m and its bottom lies at the
    // origin.
    box->SetCenter({0.0f, kCabin.y / 2.0f, 0.0f});
    body->AddComponent<VehicleSource>();
    auto* status = body->AddComponent<VehicleStatus>();
    status->HitEffect = HitEffectType::Sparks;
    status->Health->Setup(kHealth, kHealth);
    status->DestroyReplace = T::HelicopterWreck;
    status->DestroyOffset = {0.0f, 0.3f, 0.0f};
    status->Explosion = T::Explosion;
    status->SmokePoint = Point(*body, "SmokePoint", {0.0f, kCabin.y, -1.0f}); // the engine behind the rotor
    status->CarSmokes = {{VehicleStatus::SmokeState::Low, T::Smoke[0]},
                         {VehicleStatus::SmokeState::Medium, T::Smoke[1]},
                         {VehicleStatus::SmokeState::Critical, T::Smoke[2]}};
    auto* tail = SceneObject::Create("TailBoom", &o);
    tail->SetLayer(Layer("BigDynamic"));
    auto* boom = tail->AddComponent<sky::BoxCollider>();
    boom->SetSize({0.5f, 0.5f, 4.0f});
    // The centre is at -3.5 - 2 = -5.5, so the 4 m boom runs from the cabin's back wall at -3.5 to
    // -7.5. Changing the length means changing the 2 as well, which is half of it.
    boom->SetCenter({0.0f, 2.0f, -kCabin.z / 2.0f - 2.0f});

    // A ball of 0.3 m centred 0.5 m up, covering 0.2 to 0.8 m above the skids, so on a level
    // helicopter water lower than 0.2 m doesn't touch it. It is a trigger, so it detects without
    // pushing anything.
    auto* water = Point(o, "WaterSensor", {0.0f, 0.5f, 0.0f});
    auto* trigger = water->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
    water->AddComponent<WaterSensor>();

    auto* sound = Point(o, "BladesSound", {0.0f, kCabin.y, 0.0f});
    auto* blades = sound->AddComponent<sky::AudioSource>();
    blades->clip = VehicleClip("HelicopterBlades", 2.0f);
    blades->loop = true;
    // The loop doesn't start with the object, so a parked helicopter is silent until its blades
    // are set going.
    blades->playOnAwake = false;

    SceneObject::Create("Model", &o)->AddComponent<sky::MeshRenderer>();
    auto* simple = SceneObject::Create("SimpleModel", &o);
    simple->AddComponent<sky::MeshRenderer>();
    auto* bigBlade = Point(o, "BigBlade", {0.0f, kCabin.y + 0.4f, 0.0f});
    bigBlade->AddComponent<sky::MeshRenderer>();
    // At -3.5 - 3.8 = -7.3 it sits near the boom's end, and 0.35 m to the right it clears the
    // boom's half-width of 0.25 m.
    auto* smallBlade = Point(o, "SmallBlade", {0.35f, 2.2f, -kCabin.z / 2.0f - 3.8f});
    smallBlade->AddComponent<sky::MeshRenderer>();

    // The tail boom is an obstacle of its own while the helicopter stands.
    auto* extra = SceneObject::Create("AdditionalObstacles", &o);
    // Copies the collider's box. The numbers fit because this object and TailBoom both sit at the
    // root's origin; moving one of them alone would pull obstacle and tail apart.
    auto* tailObstacle = extra->AddComponent<sky::NavigationObstacle>();
    tailObstacle->center = boom->center();
    tailObstacle->size = boom->size();
    extra->SetActive(false);

    auto* copter = o.AddComponent<DrivableHelicopter>();
    copter->VehicleControllerPrefab = T::HelicopterController;
    copter->VehicleSpecificPrefab = T::HelicopterModel;
    copter->GunController = T::HelicopterGuns;
    copter->SimpleModel = simple;
    copter->BigBlade = bigBlade;
    copter->SmallBlade = smallBlade;
    copter->AdditionalObstacles = extra;
    copter->MaxSpeed = 200.0f;
    // The minigun under the nose, and two pylons a side outside the cabin.
    copter->MinigunPoint = Point(o, "MinigunPoint", {0.0f, 0.4f, kCabin.z / 2.0f + 0.4f});
    // Half the cabin's width plus 0.4 gives 1.6 m from the middle for the inner pair; the outer
    // pair adds 0.35 and hangs at 1.95 m.
    const float pylon = kCabin.x / 2.0f + 0.4f;
    // Listed left, right, left, right from the inside out, so going through them in order
    // alternates the sides. The launcher's cartridge capacity of 4 matches this count.
    copter->RocketsPoints = {Point(o, "RocketsLeftInner", {-pylon, 0.9f, 0.8f}),
                             Point(o, "RocketsRightInner", {pylon, 0.9f, 0.8f}),
                             Point(o, "RocketsLeftOuter", {-pylon - 0.35f, 0.9f, 0.8f}),
                             Point(o, "RocketsRightOuter", {pylon + 0.35f, 0.9f, 0.8f})};
    copter->VehiclePoints.CenterOfMass = Point(o, "CenterOfMass", {0.0f, 1.0f, 0.0f});
    // BuildModel repeats these coordinates for the driver's status positions, so a moved seat has
    // to be changed in both places.
    copter->VehiclePoints.DriverPosition = Point(o, "DriverPosition", {-0.5f, 1.0f, 1.6f});
    copter->VehiclePoints.TrafficDriverPosition = Point(o, "TrafficDriverPosition", {-0.5f, 1.0f, 1.6f});
    // 1.2 + 0.6 = 1.8 m from the middle, so a person at the door point stands 0.6 m clear of the
    // cabin wall.
    const float side = kCabin.x / 2.0f + 0.6f;
    // 0 the right side, where the hero gets in, and 1 the left.
    copter->VehiclePoints.EnterFromPositions = {Point(o, "DoorRight", {side, 0.0f, 1.6f}),
                                                Point(o, "DoorLeft", {-side, 0.0f, 1.6f})};
    // On the left at -2.1 m, a little further out than the door point and half a metre up.
    copter->VehiclePoints.JumpOutPosition = Point(o, "JumpOut", {-side - 0.3f, 0.5f, 1.6f});
    // 1.8 + 0.2 = 2.0 m on both sides, just past the door points, so the distances follow the
    // cabin's width.
    copter->ExitLeftMinDistance = side + 0.2f;
    copter->ExitRightMinDistance = side + 0.2f;
}

// A template apart from the body: BuildHelicopter names it in VehicleControllerPrefab, and it
// holds settings without any geometry.
void BuildFlightController(SceneObject& o) {
    auto* flight = o.AddComponent<HelicopterController>();
    flight->VehicleType = VehicleType::Copter;
    flight->CameraModeType = Modes::Type::ThirdPersonVehicle;
    flight->ConfigName = "Helicopter";
    // The helicopter's own BigDynamic layer is left out, so its body can't count as ground beneath
    // it. Terrain is in, which is the layer AddHelipad gives the pad.
    flight->GroundLayerMask =
        sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject");
    // Turns toward the camera's view in about two seconds without swinging past it.
    flight->TorqueForce = 20000.0f;
}

// The cabin door slides open and shut again on "Open", getting in or out.
std::shared_ptr<sky::AnimatorController> CabinController() {
    // Built on the first call and kept, so all cabins share one controller. Nothing here may
    // depend on a particular helicopter.
    static std::shared_ptr<sky::AnimatorController> controller = [] {
        auto slide = sky::AnimationClip::Create("CabinDoorSlide", 1.5f);
        const sky::Quaternion still = sky::Quat::Identity();
        // The door moves back by 1 m, from z 1.6 to 0.6. It is open after 0.5 s, stays so until
        // 1.0 s and is shut again at 1.5 s, ending where it began so that the return to "Closed"
        // causes no jump.
        const Vector3 shut{-kCabin.x / 2.0f, 1.2f, 1.6f}, open = shut + Vector3(0.0f, 0.0f, -1.0f);
        slide->AddBoneKey("CabinDoor", 0.0f, still, shut)
            .AddBoneKey("CabinDoor", 0.5f, still, open)
            .AddBoneKey("CabinDoor", 1.0f, still, open)
            .AddBoneKey("CabinDoor", 1.5f, still, shut);
        // The trigger starts the slide from whatever state is current, and a second one during the
        // slide restarts it. With an exit time of 1.0 the whole clip plays before "Closed"
        // returns, so no separate call to shut the door is needed.
        return sky::AnimatorControllerBuilder("HelicopterCabin")
            .Bool(HelicopterSpecific::EnterAnimatorBool)
            .Trigger(HelicopterSpecific::OpenCabineTrigger)
            .Layer("Base")
            .State("Closed")
            .Default()
            .State("Open", slide)
            .AnyState("Open")
            .If(HelicopterSpecific::OpenCabineTrigger)
            .CanTransitionToSelf()
            .Transition("Open", "Closed")
            .ExitTime(1.0f)
            .Build();
    }();
    return controller;
}

// The data and cabin used with the helicopter, named by its VehicleSpecificPrefab. The measures
// come from the same cabin constant as the colliders, so they change together.
void BuildModel(SceneObject& o) {
    auto* data = o.AddComponent<HelicopterSpecific>();
    data->Name = VehicleList::Helicopter;
    // 7 m of cabin plus the 4 m tail boom, 11 m in all.
    data->MaxLength = kCabin.z + 4.0f;
    data->MaxHeight = kCabin.y;
    data->MaxWidth = kCabin.x;
    data->PlayerDriverStatusPosition = {-0.5f, 1.0f, 1.6f};
    data->DriverStatusPosition = {-0.5f, 1.0f, 1.6f};
    auto* cabin = SceneObject::Create("Cabin", &o);
    cabin->AddComponent<sky::MeshRenderer>();
    // The name must equal the bone name in the clip's keys, and the position equals its shut key,
    // so the door doesn't jump when the slide begins.
    SceneObject::Create("CabinDoor", cabin)->transform().SetLocalPosition({-kCabin.x / 2.0f, 1.2f, 1.6f});
    data->CabinAnimator = cabin->AddComponent<sky::Animator>(CabinController());
    // As long as the door clip, so getting out ends when the door has shut.
    data->GetOutAnimationTime = 1.5f;
    auto* seat = AddSeatSkeleton(&o);
    // 0.3 m below the driver's status position, at the same place across and along the cabin.
    seat->transform().SetLocalPosition({-0.5f, 0.7f, 1.6f});
    data->Skeleton = seat;
    data->SkeletonDead = seat;
}

// A gun's sounds and its "Muzzle" (the mount replaces it as the muzzle once taken).
template <class W> W* VehicleGun(SceneObject& o, const char* name) {
    o.SetLayer(Layer("Default"));
    SceneObject::Create("Model", &o)->AddComponent<sky::MeshRenderer>();
    auto* w = o.AddComponent<W>();
    // The name also picks the sounds: "HelicopterMinigun" leads to "Shot_HelicopterMinigun" and
    // "Reload_HelicopterMinigun", so renaming a gun changes which clips it asks for.
    w->Name = name;
    w->Muzzle = Point(o, RangedWeapon::MuzzleName, {0.0f, 0.0f, 0.3f});
    w->SoundAttack = VehicleClip(std::string("Shot_") + name, 0.3f);
    w->SoundHit = VehicleClip("BulletHit", 0.2f);
    w->RechargeSound = VehicleClip(std::string("Reload_") + name, 1.0f);
    w->IsFiniteAmmo = false; // the helicopter's guns carry their own ammunition
    return w;
}

void BuildMinigun(SceneObject& o) {
    auto* w = VehicleGun<RangedWeapon>(o, "HelicopterMinigun");
    w->Type = WeaponTypes::Heavy;
    w->RangedWeaponType = RangedWeaponType::Minigun;
    w->Tracer = WeaponTemplates::BulletTrace;
    w->AttackDistance = 150.0f;
    w->Damage = 20.0f;
    // At one shot per 0.08 s the 100 rounds last about 8 s, followed by 3 s of recharge. With
    // every shot landing, that is 20 / 0.08 = 250 damage a second.
    w->AttackDelay = 0.08f;
    w->AmmoCartridgeCapacity = 100;
    w->RechargeDelay = 3.0f;
    w->ScatterAngle = 1.5f;
}

// A full volley takes 1.2 s, as four rockets leave 0.4 s apart, and then 4 s of recharge follow.
void BuildLauncher(SceneObject& o) {
    auto* w = VehicleGun<RangeWeaponProjectile>(o, "HelicopterLauncher");
    w->Type = WeaponTypes::Heavy;
    w->RangedWeaponType = RangedWeaponType::RocketLauncher;
    w->Projectile = WeaponTemplates::Rocket;
    w->ProjectileSpeedRate = 60.0f;
    w->AttackDistance = 200.0f;
    w->Damage = 60.0f;
    w->WeaponDamageType = DamageType::Explosion;
    w->AttackDelay = 0.4f;
    w->AmmoCartridgeCapacity = 4; // one rocket a pylon
    w->RechargeDelay = 4.0f;
}

// Holds the names of the two gun templates, not the guns themselves. BuildHelicopter refers to
// this template through GunController.
void BuildGuns(SceneObject& o) {
    auto* guns = o.AddComponent<HelicopterGunController>();
    guns->MinigunPrefab = T::HelicopterMinigun;
    guns->LauncherPrefab = T::HelicopterLauncher;
    o.AddComponent<sky::AudioSource>()->playOnAwake = false;
}

void BuildWreck(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    // Three quarters of the intact weight, 1875.
    o.AddComponent<sky::RigidBody>()->SetMass(kMass * 0.75f);
    auto* hull = o.AddComponent<sky::BoxCollider>();
    // 2.2 by 2.0 by 6.6 m, smaller than the cabin in every direction, so the wreck fits in the
    // room the cabin took up. Centred 1 m up, it rests on its origin.
    hull->SetSize({kCabin.x - 0.2f, kCabin.y - 0.6f, kCabin.z - 0.4f});
    hull->SetCenter({0.0f, 1.0f, 0.0f});
    o.AddComponent<DestroyedCar>();
}

} // namespace

// Ties the names the builders above pass around to the functions that build them. A name changed
// here has to change for both, which using the shared constants ensures.
CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(T::Helicopter, BuildHelicopter);
    sky::Engine::RegisterTemplate(T::HelicopterController, BuildFlightController);
    sky::Engine::RegisterTemplate(T::HelicopterModel, BuildModel);
    sky::Engine::RegisterTemplate(T::HelicopterGuns, BuildGuns);
    sky::Engine::RegisterTemplate(T::HelicopterMinigun, BuildMinigun);
    sky::Engine::RegisterTemplate(T::HelicopterLauncher, BuildLauncher);
    sky::Engine::RegisterTemplate(T::HelicopterWreck, BuildWreck);
}

// Does nothing if there is no city, the building isn't found in it, or the building has no box
// collider.
void AddHelipad(SceneObject* city) {
    SceneObject* building = city ? city->FindDeep(HelipadPlan::Building) : nullptr;
    auto* roof = building ? building->GetComponent<sky::BoxCollider>() : nullptr;
    if (!roof) return;
    // Takes the building's origin to be the middle of its box, with no scaling: a 30 m box centred
    // at height 15 gives a roof at 30.
    const Vector3 top = building->transform().position() + Vector3(0.0f, roof->size().y / 2.0f, 0.0f);
    SceneObject* helipad = SceneObject::Create("Helipad", city);
    // Ground to stand and land on: setting down on it makes no impact sound.
    helipad->SetLayer(Layer("Terrain"));
    // The pad is 0.2 m thick, so raising its centre by 0.1 lays it on the roof with its surface at
    // 0.2.
    helipad->transform().SetPosition(top + Vector3(0.0f, 0.1f, 0.0f));
    helipad->AddComponent<sky::BoxCollider>()->SetSize({14.0f, 0.2f, 14.0f});
    helipad->AddComponent<sky::MeshRenderer>();
    helipad->AddComponent<CityObject>();

    SceneObject* spot = SceneObject::Create("HelicopterSpot", city);
    // Switched off before the respawner is added, so that component gets its settings while the
    // object is still inactive.
    spot->SetActive(false); // the stash switches it on with its sector
    // The pad's surface is at 0.2, so the helicopter, whose origin is at its skids, appears 5 cm
    // above it instead of inside it.
    spot->transform().SetPosition(top + Vector3(0.0f, 0.25f, 0.0f));
    spot->transform().SetRotation(sky::Quat::Euler({0.0f, HelipadPlan::Heading, 0.0f}));
    auto* r = spot->AddComponent<ObjectRespawner>();
    r->ObjectPrefab = T::Helicopter;
    r->ObjectType = RespawnedObjectType::Entity;
}

} // namespace content

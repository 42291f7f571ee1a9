/*
 * Builds the tank and the templates it refers to, and puts a respawner for it in the city.
 * BuildTank assembles hull, tracks, turret and entry points for both the hero's and the AI's tank,
 * and one flag decides how the gun is controlled. The driving controller, hero's guns, wreck and
 * effects are held as template names, so they are built from their own templates, and a name has
 * to be registered at the end before its link can work. Parts inside one tank are linked by
 * pointer instead, so each must exist before it is handed over.
 */
#include "content/vehicles/Tank.h"

#include "character/WaterSensor.h"
#include "combat/RangeWeaponProjectile.h"
#include "content/Content.h"
#include "content/combat/Weapons.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/ObjectRespawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/TankController.h"
#include "vehicles/TankGunController.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <string>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

namespace T = TankTemplates;

// The wheel springs, the dampers and the wreck's mass are all multiples of this, so a heavier tank
// still settles at the same height on its suspension.
constexpr float kMass = 9000.0f;
constexpr float kWidth = 3.2f, kHullHeight = 1.2f, kLength = 6.4f;
// With the hull height of 1.2 the hull box spans 0.55 to 1.75 above the origin. The substrate box
// fills the gap below it, and the turret stands on its top.
constexpr float kHullFloor = 0.55f; // the hull box starts this high above the origin
constexpr int kWheelsPerSide = 6;
constexpr float kWheelRadius = 0.4f;
constexpr float kWheelX = 1.3f;       // track centres from the middle
constexpr float kWheelPitch = 1.0f;   // m between road wheels
constexpr float kWheelHeight = 0.55f; // wheel tops above the origin
constexpr float kSuspension = 0.2f;
constexpr float kTrackOffset = 0.05f;

// Wants the layer's number looked up by name, so the names used here have to match the project's
// layers exactly.
int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

// The position is local to the parent, so a part nested under the turret or a track is given
// relative to that, not to the tank.
SceneObject* Child(const char* name, SceneObject* parent, const Vector3& at) {
    auto* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    return o;
}

// Adds the renderer and its material only. No geometry is assigned here, and the renderer is
// returned for callers that store it.
sky::MeshRenderer* Mesh(SceneObject* o) {
    auto* mesh = o->AddComponent<sky::MeshRenderer>();
    mesh->SetSharedMaterial(sky::Material::Create("Standard"));
    return mesh;
}

// One side's road wheels, track bones, gears and track mesh; x < 0 is the left.
void BuildSide(SceneObject* wheels, SceneObject* model, DrivableTank& tank, float x) {
    // The sign of x is the one thing that tells the sides apart. It picks the name suffix and the
    // tank's matching set of lists, so a caller must pass a clearly negative x for the left; zero
    // would count as right.
    const bool left = x < 0;
    const std::string side = left ? "L" : "R";
    // These are references into the tank, so the loop below fills its lists directly. Entry i in
    // the colliders, visible wheels and track bones belongs to the same road wheel, which is why
    // the three are filled together in one pass.
    auto& colliders = left ? tank.WheelCollidersLeft : tank.WheelCollidersRight;
    auto& visible = left ? tank.WheelTransformLeft : tank.WheelTransformsRight;
    auto& bones = left ? tank.TrackBoneTransformsLeft : tank.TrackBoneTransformsRight;
    auto& gears = left ? tank.UselessGearTransformsLeft : tank.UselessGearTransformsRight;
    auto* track = Child(("Track" + side).c_str(), model, {x, 0.0f, 0.0f});
    (left ? tank.TrackObjectLeft : tank.TrackObjectRight) = Mesh(track);
    for (int i = 0; i < kWheelsPerSide; ++i) {
        // Centres the row on the tank and runs from front to back. With six wheels 1 m apart the
        // first is at (2.5 - 0) * 1 = 2.5 and the last at (2.5 - 5) * 1 = -2.5.
        const float z = (static_cast<float>(kWheelsPerSide - 1) / 2.0f - static_cast<float>(i)) * kWheelPitch;
        auto* w = Child(("Wheel" + side + std::to_string(i)).c_str(), wheels, {x, kWheelHeight, z});
        auto* wheel = w->AddComponent<sky::WheelCollider>();
        wheel->SetRadius(kWheelRadius);
        wheel->suspensionDistance = kSuspension;
        // Each spring gets 6 * 9000 = 54000 N/m. Under gravity of 9.81 m/s² each of the twelve
        // wheels carries about 7360 N, which presses it in by some 0.14 m of the 0.2 m travel. A
        // softer spring or fewer wheels would soon use up the rest.
        wheel->suspensionSpring.spring = 6.0f * kMass;
        wheel->suspensionSpring.damper = 0.8f * kMass;
        wheel->sidewaysFriction.stiffness = 0.6f; // tracks skid round on the spot
        colliders.emplace_back(wheel);
        // The drawn wheel hangs under the model, not under the collider, so it stays visible while
        // the colliders are switched off. Its centre is one radius up, which puts its rim on the
        // ground plane.
        auto* road = Child(("RoadWheel" + side + std::to_string(i)).c_str(), model, {x, kWheelRadius, z});
        Mesh(road);
        visible.emplace_back(road);
        // The bone's parent is the track, which already sits at x, so its own x is zero.
        bones.emplace_back(Child(("TrackBone" + side + std::to_string(i)).c_str(), track, {0, 0, z}));
    }
    for (const char* name : {"Sprocket", "Idler"}) {
        auto* gear = Child((name + side).c_str(), model, {x, kWheelRadius + 0.2f, 0.0f});
        Mesh(gear);
        gears.emplace_back(gear);
    }
}

// Both variants share everything up to the gun: the hero's tank names a gun controller template,
// while the AI's carries its turret control on a child object built at the end.
void BuildTank(SceneObject& o, bool ai) {
    o.SetLayer(Layer("BigDynamic"));
    auto* rb = o.AddComponent<sky::RigidBody>();
    rb->SetMass(kMass);
    rb->SetAngularDrag(1.0f);

    // The collider and the health live on this child, while the rigid body is on the root, so a
    // hit on the box reaches the status on the same object.
    auto* body = SceneObject::Create("Body", &o);
    body->SetLayer(Layer("BigDynamic"));
    auto* box = body->AddComponent<sky::BoxCollider>();
    box->SetSize({kWidth, kHullHeight, kLength});
    box->SetCenter({0.0f, kHullFloor + kHullHeight / 2.0f, 0.0f});
    body->AddComponent<VehicleSource>();
    auto* status = body->AddComponent<VehicleStatus>();
    status->HitEffect = HitEffectType::Sparks;
    // Starts at full health: 1500 of 1500, against 250 to 400 for the cars.
    status->Health->Setup(1500.0f, 1500.0f);
    status->DestroyReplace = T::Wreck;
    status->DestroyOffset = {0.0f, 0.3f, 0.0f};
    status->Explosion = VehicleTemplates::Explosion;
    // Near the tail on the hull's top: height 1.75 and z = -3.2 + 0.6 = -2.6.
    status->SmokePoint = Child("SmokePoint", body, {0.0f, kHullFloor + kHullHeight, -kLength / 2.0f + 0.6f});
    status->CarSmokes = {{VehicleStatus::SmokeState::Low, VehicleTemplates::Smoke[0]},
                         {VehicleStatus::SmokeState::Medium, VehicleTemplates::Smoke[1]},
                         {VehicleStatus::SmokeState::Critical, VehicleTemplates::Smoke[2]}};

    auto* water = Child("WaterSensor", &o, {0.0f, 0.8f, 0.0f});
    auto* trigger = water->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
    water->AddComponent<WaterSensor>();

    // Has to be added before the sides are built, because BuildSide writes the wheels, bones and
    // gears into its lists.
    auto* tank = o.AddComponent<DrivableTank>();
    auto* wheels = SceneObject::Create("Wheels", &o);
    auto* model = SceneObject::Create("Model", &o);
    Mesh(Child("Hull", model, {0.0f, kHullFloor, 0.0f}));
    for (float x : {-kWheelX, kWheelX})
        BuildSide(wheels, model, *tank, x);
    // A new tank rests on the substrate box below, not on its wheel colliders. They are switched
    // off once they are complete, and the tank keeps a pointer to both so that the two supports
    // can be exchanged.
    wheels->SetActive(false);
    auto* substrate = SceneObject::Create("Substrate", &o);
    substrate->SetLayer(Layer("BigDynamic"));
    auto* low = substrate->AddComponent<sky::BoxCollider>();
    // Reaches from the ground to the hull's floor, and is 0.1 m narrower on each side and 0.2 m
    // shorter at each end than the hull, so the hull's edges meet obstacles first.
    low->SetSize({kWidth - 0.2f, kHullFloor, kLength - 0.4f});
    low->SetCenter({0.0f, kHullFloor / 2.0f, 0.0f});
    auto* simple = SceneObject::Create("SimpleModel", &o);
    Mesh(simple);

    // The turret: its own body on a hinge about the hull's up axis, the barrel turning on it.
    auto* tower = Child("Tower", &o, {0.0f, kHullFloor + kHullHeight, 0.3f});
    tower->SetLayer(Layer("BigDynamic"));
    auto* towerBody = tower->AddComponent<sky::RigidBody>();
    // Light, so the recoil's velocity change kicks the turret, not the whole tank, and the swing torque
    // turns it at its angular speed limit.
    towerBody->SetMass(1.0f);
    towerBody->SetAngularDrag(2.0f);
    auto* towerBox = tower->AddComponent<sky::BoxCollider>();
    towerBox->SetSize({2.2f, 0.8f, 2.6f});
    towerBox->SetCenter({0.0f, 0.4f, 0.0f});
    Mesh(tower);
    auto* hinge = tower->AddComponent<sky::HingeJoint>();
    // Ties the turret to the hull's rigid body. Without it the turret, having a body of its own,
    // would not be held to the tank.
    hinge->SetConnectedBody(rb);
    hinge->SetAxis({0.0f, 1.0f, 0.0f});
    hinge->SetUseLimits(true);
    auto* gun = Child("MainGun", tower, {0.0f, 0.45f, 1.2f});
    Mesh(Child("Barrel", gun, {0.0f, 0.0f, 1.6f}));
    // The offsets add up along tower, gun and muzzle: z = 0.3 + 1.2 + 3.3 = 4.8 and height = 1.75
    // + 0.45 = 2.2. With the gun level and straight ahead the muzzle is 1.6 m in front of the
    // hull, so a shell starts clear of the tank.
    auto* muzzle = Child("MainGunOut", gun, {0.0f, 0.0f, 3.3f});

    tank->VehicleControllerPrefab = T::Controller;
    tank->GunController = ai ? "" : T::Guns;
    tank->VehicleSubstrateColider = substrate;
    tank->Wheels = wheels;
    tank->SimpleModel = simple;
    tank->MaxSpeed = 45.0f; // speed value: 15 m/s
    tank->Tower = tower;
    tank->MainGun = gun;
    tank->MainGunOut = muzzle;
    tank->ExhaustGasPoint = Child("ExhaustGasPoint", &o, {0.9f, kHullFloor + kHullHeight, -kLength / 2.0f});
    // Half the width plus room for a person: 1.6 + 0.6 = 2.2 m from the middle. The doors and the
    // other spots beside the tank derive from it, so they follow when the width changes.
    const float side = kWidth / 2.0f + 0.6f;
    // Lower than the middle of the hull box at 1.15, which makes the tank harder to tip over.
    tank->VehiclePoints.CenterOfMass = Child("CenterOfMass", &o, {0.0f, 0.6f, 0.0f});
    tank->VehiclePoints.DriverPosition = Child("DriverPosition", &o, {0.0f, 1.2f, 1.0f});
    tank->VehiclePoints.TrafficDriverPosition = Child("TrafficDriverPosition", &o, {0.0f, 1.2f, 1.0f});
    // The order carries the meaning and has to match the one the cars use: right side, left side,
    // thrown-out driver, hijacker, dead driver.
    tank->VehiclePoints.EnterFromPositions = {Child("DoorRight", &o, {side, 0.0f, 0.0f}),
                                              Child("DoorLeft", &o, {-side, 0.0f, 0.0f}),
                                              Child("DriverThrownOut", &o, {-side - 0.8f, 0.0f, 0.5f}),
                                              Child("Hijack", &o, {-side + 0.3f, 0.0f, 0.0f}),
                                              Child("DriverDeadOut", &o, {-side - 0.2f, 0.0f, 0.0f})};
    tank->VehiclePoints.JumpOutPosition = Child("JumpOut", &o, {-side - 0.2f, 0.3f, 0.0f});
    tank->ExitLeftMinDistance = side + 0.2f;
    tank->ExitRightMinDistance = side + 0.2f;
    tank->DamagePerSpeed = 2.0f; // heavy armour

    if (ai) {
        // The crew's turret, set up by the autopilot that drives the tank.
        auto* crew = SceneObject::Create("Autopilot", &o);
        auto* turret = crew->AddComponent<AutoPilotGunController>();
        // The turret control gets the same tower, gun and muzzle objects as the tank itself, so
        // both refer to one set of parts.
        turret->AutopilotVehicle = tank;
        turret->LauncherPrefab = T::Cannon;
        turret->Tower = tower;
        turret->MainGun = gun;
        turret->MainGunOut = muzzle;
    }
}

void BuildController(SceneObject& o) {
    auto* c = o.AddComponent<TankController>();
    c->ConfigName = "Tank";
    auto* engine = o.AddComponent<sky::AudioSource>();
    engine->loop = true;
    // Stays silent when the controller is created; the controller holds the source and the clip
    // separately.
    engine->playOnAwake = false;
    c->EngineRunningAudioSource = engine;
    c->EngineRunningAudioClip = sky::AudioClip::Create("Engine_Tank", 4.0f);
    c->TrackOffset = kTrackOffset;
    // Full pull from a standstill, fading out toward the top speed value.
    c->EngineTorqueCurve = sky::AnimationCurve::Linear(0.0f, 1.0f, 60.0f, 0.4f);
    // On the curve above the speed value 45, the tank's own maximum, gives 1 - 0.6 * 45 / 60 =
    // 0.55, so there is still more than half the pull at top speed.
    c->EngineTorque = 4000.0f;
    c->BrakeTorque = 4000.0f;
    c->WheelSlipPrefab = T::Dust;
    c->NormalExhaustGas = T::NormalExhaust;
    c->HeavyExhaustGas = T::HeavyExhaust;
}

void BuildGuns(SceneObject& o) {
    auto* guns = o.AddComponent<TankGunController>();
    // The AI crew's turret names this same cannon, so a change to the cannon's damage or reload
    // time affects both sides.
    guns->LauncherPrefab = T::Cannon;
    auto* reload = o.AddComponent<sky::AudioSource>();
    reload->playOnAwake = false;
    guns->AudioSource = reload;
}

// The cannon: one shell in the breech, reloaded after every shot, never out of shells.
void BuildCannon(SceneObject& o) {
    o.SetLayer(Layer("Default"));
    auto* cannon = o.AddComponent<RangeWeaponProjectile>();
    cannon->Name = "TankCannon";
    // Named through the weapon class's own constant, so the name stays in step with it if that
    // changes.
    cannon->Muzzle = Child(RangedWeapon::MuzzleName, &o, {0.0f, 0.0f, 0.2f});
    cannon->SoundAttack = sky::AudioClip::Create("Shot_TankCannon", 1.0f);
    cannon->RechargeSound = sky::AudioClip::Create("Reload_TankCannon", 1.5f);
    cannon->ShotSfx = ShotSFXType::Gun;
    cannon->Projectile = WeaponTemplates::Rocket;
    cannon->ProjectileSpeedRate = 80.0f;
    cannon->AttackDistance = 200.0f;
    cannon->Damage = 150.0f;
    cannon->WeaponDamageType = DamageType::Explosion;
    // With one round per load, the recharge delay sets the rate of fire: no more than one shot
    // every 2.5 s. The 1.5 s reload sound fits within that wait.
    cannon->AmmoCartridgeCapacity = 1;
    cannon->IsFiniteAmmo = false;
    cannon->RechargeDelay = 2.5f;
    cannon->ShootAlarmRange = 60.0f;
}

void BuildWreck(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    // Three quarters of the tank's mass: 6750 kg.
    o.AddComponent<sky::RigidBody>()->SetMass(kMass * 0.75f);
    auto* hull = o.AddComponent<sky::BoxCollider>();
    // One box replaces both the hull and the substrate. It is 1.2 + 0.55 = 1.75 high and centred
    // at half that, so the wreck rests on the ground by itself.
    hull->SetSize({kWidth, kHullHeight + kHullFloor, kLength});
    hull->SetCenter({0.0f, (kHullHeight + kHullFloor) / 2.0f, 0.0f});
    o.AddComponent<DestroyedCar>();
}

// Rate times the 1.5 s lifetime gives the number of particles alive at once: about 18 for the
// dust, 6 for the normal exhaust and 22 for the heavy one.
void BuildEffect(SceneObject& o, float rate, float size, const sky::Color& color) {
    auto* effect = o.AddComponent<sky::ParticleSystem>();
    effect->playOnAwake = false;
    effect->rateOverTime = rate;
    effect->startLifetime = 1.5f;
    effect->startSpeed = 1.0f;
    effect->startSize = size;
    effect->startColor = color;
    // In world space the puffs stay where they were emitted and trail behind a moving tank instead
    // of travelling with it.
    effect->simulationSpace = sky::ParticleSystemSimulationSpace::World;
}

} // namespace

// The two tank templates are wrapped in lambdas to bind the AI flag, since a template builder
// takes just the object.
CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(T::Tank, [](SceneObject& o) { BuildTank(o, false); });
    sky::Engine::RegisterTemplate(T::AITank, [](SceneObject& o) { BuildTank(o, true); });
    sky::Engine::RegisterTemplate(T::Controller, BuildController);
    sky::Engine::RegisterTemplate(T::Guns, BuildGuns);
    sky::Engine::RegisterTemplate(T::Cannon, BuildCannon);
    sky::Engine::RegisterTemplate(T::Wreck, BuildWreck);
    sky::Engine::RegisterTemplate(T::Dust, [](SceneObject& o) {
        BuildEffect(o, 12.0f, 0.6f, {0.6f, 0.5f, 0.35f, 0.6f});
    });
    sky::Engine::RegisterTemplate(T::NormalExhaust, [](SceneObject& o) {
        BuildEffect(o, 4.0f, 0.3f, {0.5f, 0.5f, 0.5f, 0.4f});
    });
    sky::Engine::RegisterTemplate(T::HeavyExhaust, [](SceneObject& o) {
        BuildEffect(o, 15.0f, 0.5f, {0.15f, 0.15f, 0.15f, 0.8f});
    });
}

// Places a respawner that names the tank's template, so no tank is built here. The position is set
// in world space, whatever the parent's own placement.
void AddTankSpot(SceneObject* city) {
    SceneObject* o = SceneObject::Create("ParkedTank", city);
    o->SetActive(false); // the stash switches it on with its sector
    o->transform().SetPosition({TankPlan::X, 0.0f, TankPlan::Z});
    o->transform().SetRotation(sky::Quat::Euler({0.0f, TankPlan::Heading, 0.0f}));
    auto* r = o->AddComponent<ObjectRespawner>();
    r->ObjectPrefab = T::Tank;
    r->ObjectType = RespawnedObjectType::Entity;
}

} // namespace content

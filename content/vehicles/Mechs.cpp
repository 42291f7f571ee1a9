/*
 * Builds two walking mechs from one set of functions, driven by a small table of measures, speeds
 * and template names per model. The body builder sets up hull, animator, gun mounts and entry
 * points, and refers to controller, guns and wreck by template name; the gun controller in turn
 * names the laser and launcher, and the launcher names its missile. Movement comes from the root
 * motion in the animation clips, so walking and turning speeds are set there. Both models face
 * along -z, which decides the signs of mounts, doors and motion throughout. Parked spots in the
 * city name the body templates, which are registered at the end.
 */
#include "content/vehicles/Mechs.h"

#include "character/WaterSensor.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "content/Content.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/ObjectRespawner.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechController.h"
#include "vehicles/MechGunController.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <memory>
#include <string>

using sky::SceneObject;
using sky::Vector3;
using namespace OrvaneGames::Mech;

namespace content {

namespace {

namespace M = MechTemplates;
using A = MechAnimationController;

int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

// The position is in the parent's own space, so under a turned mount +z means the direction the
// mount faces.
SceneObject* Point(const char* name, SceneObject* parent, const Vector3& at) {
    auto* p = SceneObject::Create(name, parent);
    p->transform().SetLocalPosition(at);
    return p;
}

// What sets the two models apart.
struct MechModel {
    // Template names: this one for the mech itself, the next for the controller that the mech
    // refers to.
    const char* body;
    const char* controller;
    // Chooses more than looks: the controller class, a turret that turns, and whether the animator
    // has one-shot turns and a shooting pose.
    bool spider;
    Vector3 size;    // width, height, length
    float walkSpeed; // m/s toward the model's front
    float turnSpeed; // degrees per second while the stick turns
    float mass;
    float health;
};

// The values are given by position, so a field added to the struct in the middle would shift them.
// The registered templates keep pointers to these two constants, which must therefore live as long
// as the program.
const MechModel kBigfoot{M::Bigfoot, M::BigfootController, false, {3.0f, 5.0f, 3.0f}, 3.0f, 60.0f, 4000.0f,
                         1500.0f};
const MechModel kSpider{M::Spider, M::SpiderController, true, {4.0f, 2.5f, 4.0f}, 4.0f, 90.0f, 3000.0f,
                        1200.0f};

// A root-motion clip. The model's front faces against its forward axis, so walking on is along -z.
std::shared_ptr<sky::AnimationClip> Motion(const std::string& name, float length, bool loop, float forward,
                                           float turn) {
    // `forward` is turned into motion along -z: 3 becomes (0, 0, -3). A clip with neither speed
    // nor turn gets no root motion at all, so the mech stays where it is.
    auto clip = sky::AnimationClip::Create(name, length, loop);
    if (forward != 0.0f || turn != 0.0f) clip->SetRootMotion({0.0f, 0.0f, -forward}, turn);
    return clip;
}

// Parked until "Up" stands it; the walk blends on "Forward"; "Turn" turns on the spot; "Down" sits it. The
// walker also takes the one-shot turns and holds its shooting pose while "MakeShoot".
std::shared_ptr<sky::AnimatorController> MechAnimator(const MechModel& m) {
    // Also the prefix of the clip names, as in "MechBigfoot_Walk".
    const std::string n = m.spider ? "MechSpider" : "MechBigfoot";
    sky::AnimatorControllerBuilder b(n);
    b.Float(A::ForwardName).Float(A::TurnName).Trigger(A::UpName).Trigger(A::DownName);
    // Declared for the walker alone, matching the block further down whose transitions use them.
    if (!m.spider)
        b.Trigger(A::Right90Name).Trigger(A::Left90Name).Trigger(A::Turn180Name).Bool(A::MakeShootName);
    // "Walk" is also where the mech stands: at 0 the blend plays the idle, at 1 the full walk, at
    // -1 a walk back at half speed, 1.5 m/s for Bigfoot. A turn starts above 0.5 and ends below
    // it, and going from right to left passes through "Walk". Standing up and sitting down can
    // interrupt whatever state is playing and then run to their end.
    b.Layer("Base")
        .State("Parked", Motion(n + "_Parked", 1.0f, true, 0.0f, 0.0f))
        .Default()
        .State("StandUp", Motion(n + "_StandUp", 1.5f, false, 0.0f, 0.0f))
        .BlendState("Walk", A::ForwardName,
                    {{-1.0f, Motion(n + "_WalkBack", 1.2f, true, -m.walkSpeed / 2.0f, 0.0f)},
                     {0.0f, Motion(n + "_Idle", 2.0f, true, 0.0f, 0.0f)},
                     {1.0f, Motion(n + "_Walk", 1.2f, true, m.walkSpeed, 0.0f)}})
        .Tag("Move")
        .State("TurnRight", Motion(n + "_TurnRight", 1.0f, true, 0.0f, m.turnSpeed))
        .Tag("Move")
        .State("TurnLeft", Motion(n + "_TurnLeft", 1.0f, true, 0.0f, -m.turnSpeed))
        .Tag("Move")
        .State("SitDown", Motion(n + "_SitDown", A::SitDownTime, false, 0.0f, 0.0f))
        .AnyState("StandUp")
        .If(A::UpName)
        .AnyState("SitDown")
        .If(A::DownName)
        .Transition("StandUp", "Walk")
        .ExitTime(1.0f)
        .Transition("SitDown", "Parked")
        .ExitTime(1.0f)
        .Transition("Walk", "TurnRight")
        .Greater(A::TurnName, 0.5f)
        .Duration(0.2f)
        .Transition("Walk", "TurnLeft")
        .Less(A::TurnName, -0.5f)
        .Duration(0.2f)
        .Transition("TurnRight", "Walk")
        .Less(A::TurnName, 0.5f)
        .Duration(0.2f)
        .Transition("TurnLeft", "Walk")
        .Greater(A::TurnName, -0.5f)
        .Duration(0.2f);
    // Adds to the same layer, after "Walk" exists. The rate times the clip's length has to give
    // the angle: 90 degrees a second for 1 s is 90, and 120 for 1.5 s is 180, so a new length
    // needs a new rate. These turns begin from "Walk" and return when their clip is over. "Shoot"
    // carries no motion, so the walker stands still while the flag is set.
    if (!m.spider)
        b.State("Turn90Right", Motion(n + "_Turn90Right", 1.0f, false, 0.0f, 90.0f))
            .State("Turn90Left", Motion(n + "_Turn90Left", 1.0f, false, 0.0f, -90.0f))
            .State("Turn180", Motion(n + "_Turn180", 1.5f, false, 0.0f, 120.0f))
            .State("Shoot", Motion(n + "_Shoot", 0.5f, true, 0.0f, 0.0f))
            .Transition("Walk", "Turn90Right")
            .If(A::Right90Name)
            .Transition("Walk", "Turn90Left")
            .If(A::Left90Name)
            .Transition("Walk", "Turn180")
            .If(A::Turn180Name)
            .Transition("Turn90Right", "Walk")
            .ExitTime(1.0f)
            .Transition("Turn90Left", "Walk")
            .ExitTime(1.0f)
            .Transition("Turn180", "Walk")
            .ExitTime(1.0f)
            .Transition("Walk", "Shoot")
            .If(A::MakeShootName)
            .Transition("Shoot", "Walk")
            .IfNot(A::MakeShootName);
    return b.Build();
}

// Builds a whole mech from the table's row. The hull comes first, then the parts hung on it, with
// nearly all positions worked out from width, height and length so that both models share the
// code.
void BuildMech(SceneObject& o, const MechModel& m) {
    const float w = m.size.x, h = m.size.y, l = m.size.z;
    // The box's centre lies half the height up, 2.5 m for Bigfoot, so the hull stands on the
    // mech's origin.
    BuildVehicleHull(o, {{w, h, l},
                         {0.0f, h / 2.0f, 0.0f},
                         m.mass,
                         2.0f,
                         m.health,
                         M::Wreck,
                         {0.0f, h, 0.0f},
                         {0.0f, h * 0.6f, 0.0f}});

    auto* model = SceneObject::Create("Model", &o);
    auto* paint = model->AddComponent<sky::MeshRenderer>();
    auto* simple = SceneObject::Create("SimpleModel", &o);
    simple->AddComponent<sky::MeshRenderer>();

    // Parked: the animator is off until a pilot stands the mech up.
    auto* animator = o.AddComponent<sky::Animator>(MechAnimator(m));
    animator->SetEnabled(false);
    auto* animation = o.AddComponent<MechAnimationController>();
    // Has to agree with the animator built above, which lacks the one-shot turn and shooting
    // parameters for the spider.
    animation->isSpider = m.spider;
    animation->animator = animator;

    // The guns sit on the cabin (the spider's turns with the camera). The model's front is toward -z, so
    // the mounts are turned round to aim the guns (+z of each gun) that way.
    SceneObject* cabin = Point(m.spider ? "Turret" : "Cabin", &o, {0.0f, h * 0.75f, 0.0f});
    // Half a turn about the upright axis: a mount's +z then points to the model's -z, and its x
    // axis is reversed too.
    const sky::Quaternion aimFront = sky::Quat::Euler({0.0f, 180.0f, 0.0f});
    // `at` is measured in the cabin's unturned space; the half turn affects the mount's own
    // children and what is put on it.
    auto mount = [&](const char* name, const Vector3& at) {
        SceneObject* p = Point(name, cabin, at);
        p->transform().SetLocalRotation(aimFront);
        return p;
    };
    // Its child, the launcher point, uses the turned axes, so its positive z leads to the front.
    // For Bigfoot that is 1.5 + 0.6 = 2.1 m, 0.6 m beyond the hull's face.
    auto* launcherMount = mount("LauncherMount", {0.0f, h * 0.2f, 0.0f});
    auto* mech = o.AddComponent<DrivableMech>();
    mech->VehicleControllerPrefab = m.controller;
    mech->GunControllerPrefab = M::Guns;
    mech->AnimationController = animation;
    // The gun mounts and the driver's point are children of the cabin, so they swing with the
    // spider's turret. Null leaves the walker without a turning part.
    mech->rotatedPart = m.spider ? cabin : nullptr;
    // -l / 2 is the front face, as the model looks along -z. Negative x is then its right-hand
    // side.
    mech->LasergunPoint1 = mount("LasergunPoint1", {-w / 2.0f, 0.0f, -l / 2.0f});
    mech->LasergunPoint2 = mount("LasergunPoint2", {w / 2.0f, 0.0f, -l / 2.0f});
    // Clear of the hull, so the launcher's shots start outside it.
    mech->LauncherPoint1 = Point("LauncherPoint1", launcherMount, {0.0f, 0.3f, l / 2.0f + 0.6f});
    mech->SimpleModel = simple;
    mech->m_Renderers = {paint};
    // From metres a second to kilometres an hour: 3 gives 10.8 and 4 gives 14.4.
    mech->MaxSpeed = m.walkSpeed * 3.6f;
    mech->DamagingFromCollision = false; // it walks into things on purpose
    mech->VehiclePoints.CenterOfMass = Point("CenterOfMass", &o, {0.0f, h * 0.4f, 0.0f});
    mech->VehiclePoints.DriverPosition = Point("DriverPosition", cabin, {0.0f, 0.0f, 0.0f});
    // The same object as the driver's point, not a copy, so moving one moves both.
    mech->VehiclePoints.TrafficDriverPosition = mech->VehiclePoints.DriverPosition;
    // 0.8 m outside the hull: 2.3 m from the middle for Bigfoot and 2.8 m for the spider. The
    // right door has the negative sign because the model faces -z, the reverse of the helicopter.
    const float side = w / 2.0f + 0.8f;
    mech->VehiclePoints.EnterFromPositions = {Point("DoorRight", &o, {-side, 0.0f, 0.0f}),
                                              Point("DoorLeft", &o, {side, 0.0f, 0.0f})};
    mech->VehiclePoints.JumpOutPosition = Point("JumpOut", &o, {-side, 0.3f, 0.0f});
    mech->ExitLeftMinDistance = side;
    mech->ExitRightMinDistance = side;
}

// The mech names this template as its controller. The two classes share a base, so the settings
// below are written once through `c`, while the turning sounds go to the walker, whose animator
// has the one-shot turns.
void BuildController(SceneObject& o, const MechModel& m) {
    MechController* c = nullptr;
    if (m.spider) {
        c = o.AddComponent<MechSpiderController>();
    } else {
        auto* walker = o.AddComponent<MechBigfootController>();
        walker->toSideRotation = VehicleClip("Mech_ToSideRotation", 0.8f);
        walker->toBackRotation = VehicleClip("Mech_ToBackRotation", 1.2f);
        c = walker;
    }
    c->CameraModeType = Modes::Type::ThirdPerson;
    // These keys are spelled differently from the animator's names, "BigFoot" against
    // "MechBigfoot", so one can't stand in for the other.
    c->ConfigName = m.spider ? "MechSpider" : "BigFoot";
    // Leaves out Default, the layer the mech's guns are put on, so they don't count as ground
    // under the feet.
    c->GroundMask = sky::LayerMask::GetMask("Terrain", "SimpleStaticObject", "ComplexStaticObject");
    auto* engine = o.AddComponent<sky::AudioSource>();
    engine->playOnAwake = false;
    engine->loop = false; // each step is scheduled on its own
    c->EngineAudioSource = engine;
    c->FootStepsClip = VehicleClip("Mech_Footsteps", 0.5f);
    c->IdleClip = VehicleClip("Mech_Idle", 1.5f);
    // As long as the StandUp clip, 1.5 s, so sound and movement end together; change them as a
    // pair.
    c->StadUp = VehicleClip("Mech_StandUp", 1.5f);
    c->SitDown = VehicleClip("Mech_SitDown", 2.8f);
}

// Refers to the laser and launcher by template name. One silent audio source is added and handed
// to the controller, to be played on demand.
void BuildGuns(SceneObject& o) {
    auto* guns = o.AddComponent<MechGunController>();
    guns->LimitedShotDirections = true;
    guns->RangedWeaponPrefab = M::Laser;
    guns->LauncherPrefab = M::Launcher;
    auto* source = o.AddComponent<sky::AudioSource>();
    source->playOnAwake = false;
    guns->audioSource = source;
}

// The guns' shared parts: a muzzle at the barrel's end and endless ammunition.
template <class W> W* MechGun(SceneObject& o, const char* name) {
    o.SetLayer(Layer("Default"));
    Point("Model", &o, Vector3(0.0f))->AddComponent<sky::MeshRenderer>();
    auto* w = o.AddComponent<W>();
    // Part of the clip name too: "MechLaser" asks for "Shot_MechLaser".
    w->Name = name;
    // 0.6 m along the gun's +z, the direction the mounts turn toward the mech's front.
    w->Muzzle = Point("Muzzle", &o, {0.0f, 0.0f, 0.6f});
    w->IsFiniteAmmo = false;
    w->SoundAttack = VehicleClip(std::string("Shot_") + name, 0.4f);
    w->SoundHit = VehicleClip("BulletHit", 0.2f);
    return w;
}

// A shot every 0.25 s is four a second, or 80 damage if all hit. The 1000 charges last 250 s of
// steady fire, so the 1 s recharge is seldom met.
void BuildLaser(SceneObject& o) {
    auto* w = MechGun<RangedWeapon>(o, "MechLaser");
    w->RangedWeaponType = RangedWeaponType::Lasergun;
    w->ShotSfx = ShotSFXType::Laser;
    w->WeaponDamageType = DamageType::Bullet;
    w->AttackDistance = 150.0f;
    w->Damage = 20.0f;
    w->AttackDelay = 0.25f;
    w->AmmoCartridgeCapacity = 1000;
    w->RechargeDelay = 1.0f;
    w->ScatterAngle = 1.0f;
    w->ShootAlarmRange = 40.0f;
}

void BuildLauncher(SceneObject& o) {
    auto* w = MechGun<RangeWeaponProjectile>(o, "MechLauncher");
    w->RangedWeaponType = RangedWeaponType::RocketLauncher;
    w->Tracer.clear(); // the missile is its own trace
    w->Projectile = M::Missile;
    w->ProjectileSpeedRate = 30.0f;
    w->AttackDistance = 200.0f;
    w->Damage = 80.0f;
    w->WeaponDamageType = DamageType::Explosion;
    w->AttackDelay = 0.5f;
    // One missile per load, so the 3 s recharge sets the pace and not the shorter 0.5 s delay
    // between shots.
    w->AmmoCartridgeCapacity = 1;
    w->RechargeDelay = 3.0f;
    w->ShootAlarmRange = 60.0f;
}

// A homing missile: a gravity-free ball that steers to its target and explodes.
void BuildMissile(SceneObject& o) {
    // Fired by the launcher, which names this template as its projectile.
    o.SetLayer(Layer("SmallDynamic"));
    auto* body = o.AddComponent<sky::RigidBody>();
    body->SetMass(5.0f);
    body->SetUseGravity(false);
    o.AddComponent<sky::SphereCollider>()->SetRadius(0.2f);
    auto* trail = o.AddComponent<sky::TrailRenderer>();
    // At a speed of 30 the half second of trail is about 15 m long.
    trail->time = 0.5f;
    auto* missile = o.AddComponent<HomingProjectile>();
    missile->Trail = trail;
    missile->Speed = 30.0f;
    missile->ExplosionPrefab = VehicleTemplates::Explosion;
    missile->HitDamageType = DamageType::Explosion;
    missile->ExplosionRange = 6.0f;
    missile->ExplosionDamage = 150.0f;
    missile->ExplosionForce = 1000.0f;
}

// Shared by both models, so its weight and size are fixed and don't come from the table. The 2 m
// high box is centred 1 m up and rests on its origin.
void BuildWreck(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    o.AddComponent<sky::RigidBody>()->SetMass(3000.0f);
    auto* hull = o.AddComponent<sky::BoxCollider>();
    hull->SetSize({3.0f, 2.0f, 3.0f});
    hull->SetCenter({0.0f, 1.0f, 0.0f});
    o.AddComponent<DestroyedCar>();
}

} // namespace

// Creates one respawn spot for each model under a common parent. The mechs themselves aren't built
// here: the spot holds a template name for the respawner to use.
void AddParkedMechs(SceneObject* city) {
    SceneObject* parked = SceneObject::Create("ParkedMechs", city);
    struct Spot {
        const char* name;
        Vector3 at;
        const char* mech;
    };
    // In the courtyards of two blocks beside the first crossing, clear of the garage and the metro.
    for (const Spot& spot : {Spot{"ParkedMech_Bigfoot", {50.0f, 0.0f, 50.0f}, M::Bigfoot},
                             Spot{"ParkedMech_Spider", {-50.0f, 0.0f, -50.0f}, M::Spider}}) {
        SceneObject* o = SceneObject::Create(spot.name, parked);
        // Done before the respawner is added, so its prefab and type are set while the object is
        // still inactive.
        o->SetActive(false); // the stash switches it on with its sector
        o->transform().SetPosition(spot.at);
        auto* r = o->AddComponent<ObjectRespawner>();
        // Must be a body template registered below, such as the one for Bigfoot.
        r->ObjectPrefab = spot.mech;
        r->ObjectType = RespawnedObjectType::Entity;
    }
}

} // namespace content

// Body and controller are registered once per model; guns, laser, launcher, missile and wreck are
// registered once and serve both.
CONTENT_REGISTER {
    using namespace content;
    for (const MechModel* m : {&kBigfoot, &kSpider}) {
        // The pointer is captured by value. It leads to a constant at file level, so it stays
        // valid when the template is built long after this loop has ended.
        sky::Engine::RegisterTemplate(m->body, [m](SceneObject& o) { BuildMech(o, *m); });
        sky::Engine::RegisterTemplate(m->controller, [m](SceneObject& o) { BuildController(o, *m); });
    }
    sky::Engine::RegisterTemplate(MechTemplates::Guns, BuildGuns);
    sky::Engine::RegisterTemplate(MechTemplates::Laser, BuildLaser);
    sky::Engine::RegisterTemplate(MechTemplates::Launcher, BuildLauncher);
    sky::Engine::RegisterTemplate(MechTemplates::Missile, BuildMissile);
    sky::Engine::RegisterTemplate(MechTemplates::Wreck, BuildWreck);
}

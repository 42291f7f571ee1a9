#include "content/character/Hero.h"

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/SurfaceSensor.h"
#include "content/Content.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <string>
#include <utility>
#include <vector>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

std::shared_ptr<sky::AnimationClip> Clip(const char* name, float length, bool loop,
                                         const Vector3& rootVelocity = Vector3(0.0f)) {
    auto clip = sky::AnimationClip::Create(name, length, loop);
    clip->SetRootMotion(rootVelocity);
    return clip;
}

std::shared_ptr<sky::AnimatorController> BuildController() {
    using S = HeroClipSpeeds;
    using B = HeroBlend;
    auto idle = Clip("Idle", 2.0f, true);
    auto walk = Clip("Walk", 1.0f, true, {0, 0, S::Walk});
    auto run = Clip("Run", 0.7f, true, {0, 0, S::Run});
    auto sprint = Clip("Sprint", 0.6f, true, {0, 0, S::Sprint});
    auto crouchIdle = Clip("CrouchIdle", 2.0f, true);
    auto crouchWalk = Clip("CrouchWalk", 1.2f, true, {0, 0, S::CrouchWalk});
    auto aimBack = Clip("AimWalkBack", 1.0f, true, {0, 0, -S::AimWalk});
    auto aimIdle = Clip("AimIdle", 2.0f, true);
    auto aimWalk = Clip("AimWalk", 1.0f, true, {0, 0, S::AimWalk});
    auto fall = Clip("Fall", 1.0f, true);
    auto swim = Clip("Swim", 1.4f, true, {0, 0, 1.2f});
    auto dying = Clip("Dying", 1.5f, false);
    auto climbLow = Clip("ClimbLow", 0.8f, false);
    climbLow->AddEvent(0.05f, "ClimbStart").AddEvent(0.75f, "ClimbEnd");
    auto climbMedium = Clip("ClimbMedium", 1.1f, false);
    climbMedium->AddEvent(0.05f, "ClimbStart").AddEvent(1.05f, "ClimbEnd");
    auto climbHigh = Clip("ClimbHigh", 1.5f, false);
    climbHigh->AddEvent(0.05f, "ClimbStart").AddEvent(1.45f, "ClimbEnd");
    auto melee = Clip("Punch", 0.6f, true);
    auto smash = Clip("GroundSmash", 1.2f, false);
    smash->AddEvent(0.5f, "Smash");
    auto getIn = Clip("GetIn", 1.4f, false);
    getIn->AddEvent(0.4f, "StartTweak");
    auto seated = Clip("Seated", 2.0f, true);
    auto getOut = Clip("GetOut", 1.5f, false);
    auto ropeFly = Clip("RopeFly", 1.0f, true);
    ropeFly->AddEvent(0.5f, "RopeFlyReshoot");
    auto ropeDrag = Clip("RopeDrag", 0.9f, false);
    auto ropeFail = Clip("RopeFail", 0.7f, false);
    auto fly = Clip("Fly", 1.0f, true);
    auto glide = Clip("Glide", 1.0f, true);
    auto kick = Clip("SuperKick", 0.9f, false);

    sky::AnimatorControllerBuilder b("Hero");
    for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg", "StrafeDir", "MeleeWeaponAttackSpeed"})
        b.Float(f);
    b.Float("GroundedSpeedMultiplier", 1.0f);
    b.Bool("OnGround", true);
    for (const char* f :
         {"Crouch", "Strafe", "Sprint", "DoMelee", "RangedWeaponShoot", "RangedWeaponRecharge", "JumpOut",
          "ForceGet", "CharacterLeftFromVehicle", "DeadInCar", "IsMoving", "NearWall", "IsOnWater",
          "UseSuperheroLandings", "Flying", "Gliding", "IsFlying", "DoSmash"})
        b.Bool(f);
    for (const char* f : {"Melee", "MeleeWeaponType", "RangedWeaponType", "VehicleType"})
        b.Int(f);
    for (const char* f : {"Reset", "Die", "ClimbLow", "ClimbMedium", "ClimbHigh", "GetIn", "GetOut",
                          "StartInCar", "ShootRopeFly", "ShootRopeDrag", "RopeFail", "DoAbility"})
        b.Trigger(f);

    b.Layer("Base").IKPass();
    b.BlendState("Grounded", "Forward", {{0.0f, idle}, {B::Walk, walk}, {B::Run, run}, {B::Sprint, sprint}})
        .SpeedParameter("GroundedSpeedMultiplier");
    b.BlendState("Crouching", "Forward", {{0.0f, crouchIdle}, {B::Run, crouchWalk}});
    b.BlendState("Strafe", "Forward", {{-1.0f, aimBack}, {0.0f, aimIdle}, {1.0f, aimWalk}});
    b.State("Airborne", fall);
    b.State("Swim", swim);
    b.State("Dead", dying);
    b.State("ClimbLow", climbLow);
    b.State("ClimbMedium", climbMedium);
    b.State("ClimbHigh", climbHigh);
    b.State("Melee", melee);
    b.State("Smash", smash);
    b.State("GetIn", getIn);
    b.State("InVehicle", seated);
    b.State("GetOut", getOut);
    b.State("RopeFly", ropeFly);
    b.State("RopeDrag", ropeDrag);
    b.State("Fail", ropeFail);
    b.State("Fly", fly);
    b.State("Glide", glide);
    b.State("SuperKick", kick);

    const float blend = 0.1f;
    b.AnyState("Dead").If("Die").Duration(blend);
    b.Transition("Dead", "Grounded").If("Reset").Duration(blend);
    b.AnyState("GetIn").If("GetIn").Duration(blend);
    b.AnyState("InVehicle").If("StartInCar");
    b.AnyState("GetOut").If("GetOut").Duration(blend);
    b.AnyState("RopeFly").If("ShootRopeFly").Duration(blend);
    b.AnyState("RopeDrag").If("ShootRopeDrag").Duration(blend);
    b.AnyState("Fail").If("RopeFail").Duration(blend);
    b.AnyState("SuperKick").If("DoAbility").Duration(blend);

    b.Transition("Grounded", "Crouching").If("Crouch").Duration(blend);
    b.Transition("Crouching", "Grounded").IfNot("Crouch").Duration(blend);
    b.Transition("Grounded", "Strafe").If("Strafe").Duration(blend);
    b.Transition("Strafe", "Grounded").IfNot("Strafe").Duration(blend);
    for (const char* state : {"Grounded", "Crouching", "Strafe"})
        b.Transition(state, "Airborne").IfNot("OnGround").Duration(blend);
    b.Transition("Airborne", "Grounded").If("OnGround").Duration(blend);
    for (const char* state : {"Grounded", "Airborne"})
        b.Transition(state, "Swim").If("IsOnWater").Duration(blend);
    b.Transition("Swim", "Grounded").IfNot("IsOnWater").Duration(blend);
    b.Transition("Grounded", "ClimbLow").If("ClimbLow");
    b.Transition("Grounded", "ClimbMedium").If("ClimbMedium");
    b.Transition("Grounded", "ClimbHigh").If("ClimbHigh");
    for (const char* state :
         {"ClimbLow", "ClimbMedium", "ClimbHigh", "Smash", "RopeDrag", "Fail", "SuperKick"})
        b.Transition(state, "Grounded").ExitTime(1.0f).Duration(blend);
    for (const char* state : {"Grounded", "Strafe"})
        b.Transition(state, "Melee").If("DoMelee").Duration(blend);
    b.Transition("Melee", "Grounded").IfNot("DoMelee").Duration(blend);
    b.Transition("Grounded", "Smash").If("DoSmash").Duration(blend);
    b.Transition("GetIn", "InVehicle").ExitTime(1.0f);
    b.Transition("GetOut", "Grounded").ExitTime(1.0f).Duration(blend);
    b.Transition("RopeFly", "Airborne").IfNot("Flying").Duration(blend);
    for (const char* state : {"Grounded", "Airborne", "Glide"})
        b.Transition(state, "Fly").If("IsFlying").Duration(blend);
    b.Transition("Fly", "Airborne").IfNot("IsFlying").Duration(blend);
    b.Transition("Airborne", "Glide").If("Gliding").Duration(blend);
    b.Transition("Glide", "Airborne").IfNot("Gliding").Duration(blend);
    return b.Build();
}

SceneObject* Bone(const std::string& name, SceneObject* parent, const Vector3& local) {
    SceneObject* bone = SceneObject::Create(name, parent);
    bone->transform().SetLocalPosition(local);
    return bone;
}

// The model's rig under "metarig", with the bone names of the game's humanoid avatar.
void AddRig(SceneObject* model) {
    SceneObject* metarig = Bone("metarig", model, Vector3(0.0f));
    SceneObject* hips = Bone("hips", metarig, {0, 0.95f, 0});
    SceneObject* spine = Bone("spine", hips, {0, 0.12f, 0});
    SceneObject* chest = Bone("chest", spine, {0, 0.2f, 0});
    SceneObject* neck = Bone("neck", chest, {0, 0.25f, 0});
    Bone("head", neck, {0, 0.1f, 0});
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? ".L" : ".R";
        const float x = static_cast<float>(side);
        SceneObject* shoulder = Bone("shoulder" + s, chest, {0.08f * x, 0.2f, 0});
        SceneObject* upperArm = Bone("upper_arm" + s, shoulder, {0.12f * x, 0, 0});
        SceneObject* forearm = Bone("forearm" + s, upperArm, {0.28f * x, 0, 0});
        Bone("hand" + s, forearm, {0.25f * x, 0, 0});
        SceneObject* thigh = Bone("thigh" + s, hips, {0.1f * x, -0.05f, 0});
        SceneObject* shin = Bone("shin" + s, thigh, {0, -0.42f, 0});
        SceneObject* foot = Bone("foot" + s, shin, {0, -0.42f, 0});
        Bone("toe" + s, foot, {0, -0.05f, 0.12f});
    }
}

void BuildHero(SceneObject& o) {
    const int ground = sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject",
                                               "ComplexStaticObject", "BigDynamic");
    o.SetTag("Player");
    o.SetLayer(sky::LayerMask::NameToLayer("Player"));

    auto* body = o.AddComponent<sky::RigidBody>();
    body->SetMass(75.0f);
    body->SetConstraints(sky::RigidbodyConstraints::FreezeRotation);
    auto* capsule = o.AddComponent<sky::CapsuleCollider>();
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    capsule->SetCenter({0, 0.9f, 0});

    auto* animator = o.AddComponent<sky::Animator>(HeroAnimatorController());
    animator->updateMode = sky::Animator::UpdateMode::Physics;

    auto* hero = o.AddComponent<Player>();
    hero->Faction = Faction::Player;
    hero->MainCollider = capsule;
    hero->SetNPCShootVectorOffset({0, 1.3f, 0});

    // The visible model with its rig; its own animator only carries the rig's avatar.
    SceneObject* model = SceneObject::Create("Model", &o);
    model->AddComponent<sky::Animator>()->SetAvatar(sky::Avatar::Humanoid());
    AddRig(model);

    auto* motor = o.AddComponent<AnimationController>();
    motor->advancedSettings.GroundLayerMask = ground;
    motor->advancedSettings.groundStickyEffect = 5.0f;
    motor->CharacterModel = model;

    // The sensor rides at knee height: its ray finds ground up to 2.4 m below the feet.
    SceneObject* sensorObject = SceneObject::Create("SurfaceSensor", &o);
    sensorObject->SetLayer(o.layer());
    sensorObject->transform().SetLocalPosition({0, 0.6f, 0});
    auto* trigger = sensorObject->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.25f);
    trigger->SetTrigger(true);
    auto* sensor = sensorObject->AddComponent<PlayerSurfaceSensor>();
    sensor->SurfaceLayerMask = ground | sky::LayerMask::GetMask("Water");
    sensor->player = hero;
    hero->CharacterSensor = sensor;
}

} // namespace

std::shared_ptr<sky::AnimatorController> HeroAnimatorController() {
    static const std::shared_ptr<sky::AnimatorController> controller = BuildController();
    return controller;
}

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(HeroTemplates::Hero, BuildHero);
}

} // namespace content

#include "content/character/Hero.h"

#include "character/AnimationController.h"
#include "character/CharacterWaterSensor.h"
#include "character/Player.h"
#include "character/SuperKick.h"
#include "character/SurfaceSensor.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "combat/MeleeHitAssistant.h"
#include "combat/ShootingAssistant.h"
#include "content/Content.h"
#include "content/combat/Weapons.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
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
    // One swing per entry of the melee state; the attack-speed stat plays it faster.
    auto melee = Clip("Punch", 0.6f, false);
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
    // One cycle of the shooting clip is one shot; "ShootSpeed" stretches it to the weapon's attack delay.
    auto shoot = Clip("Shoot", 1.0f, true);
    auto recharge = Clip("Recharge", 1.0f, true);

    sky::AnimatorControllerBuilder b("Hero");
    for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg", "StrafeDir", "MeleeWeaponAttackSpeed"})
        b.Float(f);
    b.Float("GroundedSpeedMultiplier", 1.0f);
    b.Float("ShootSpeed", 1.0f);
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
    b.State("Melee", melee).SpeedParameter("MeleeWeaponAttackSpeed").Script<MeleeHitAssistant>();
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
    // A swing starts once the weapon has chosen one (not while it cools down) and always plays to its end.
    for (const char* state : {"Grounded", "Strafe"})
        b.Transition(state, "Melee").If("DoMelee").Greater("Melee", -1).Duration(blend);
    b.Transition("Melee", "Grounded").ExitTime(1.0f).Duration(blend);
    b.Transition("Grounded", "Smash").If("DoSmash").Duration(blend);
    b.Transition("GetIn", "InVehicle").ExitTime(1.0f);
    b.Transition("GetOut", "Grounded").ExitTime(1.0f).Duration(blend);
    b.Transition("RopeFly", "Airborne").IfNot("Flying").Duration(blend);
    for (const char* state : {"Grounded", "Airborne", "Glide"})
        b.Transition(state, "Fly").If("IsFlying").Duration(blend);
    b.Transition("Fly", "Airborne").IfNot("IsFlying").Duration(blend);
    b.Transition("Airborne", "Glide").If("Gliding").Duration(blend);
    b.Transition("Glide", "Airborne").IfNot("Gliding").Duration(blend);

    // The arms shoot and reload over whatever the legs do; the shooting state carries out the recorded shot.
    b.Layer("Arms");
    b.State("ArmsIdle");
    b.State("Shoot", shoot).SpeedParameter("ShootSpeed").Script<ShootingAssistant>();
    b.State("Recharge", recharge);
    b.Transition("ArmsIdle", "Shoot").If("RangedWeaponShoot");
    b.Transition("Shoot", "ArmsIdle").IfNot("RangedWeaponShoot").ExitTime(1.0f);
    b.Transition("ArmsIdle", "Recharge").If("RangedWeaponRecharge");
    b.Transition("Shoot", "Recharge").If("RangedWeaponRecharge");
    b.Transition("Recharge", "ArmsIdle").IfNot("RangedWeaponRecharge");
    return b.Build();
}

// The hero's rig: each bone with its parent and its pose in the parent, standing. The model, the ragdoll
// and the get-up clips share it, so parts match by name.
struct RigBone {
    const char* name;
    const char* parent; // null: the rig's root, under the model
    Vector3 local;
};
const std::vector<RigBone>& Rig() {
    static const std::vector<RigBone> rig = {
        {"metarig", nullptr, {0, 0, 0}},
        {"hips", "metarig", {0, 0.95f, 0}},
        {"spine", "hips", {0, 0.12f, 0}},
        {"chest", "spine", {0, 0.2f, 0}},
        {"neck", "chest", {0, 0.25f, 0}},
        {"head", "neck", {0, 0.1f, 0}},
        {"shoulder.L", "chest", {-0.08f, 0.2f, 0}},
        {"upper_arm.L", "shoulder.L", {-0.12f, 0, 0}},
        {"forearm.L", "upper_arm.L", {-0.28f, 0, 0}},
        {"hand.L", "forearm.L", {-0.25f, 0, 0}},
        {"shoulder.R", "chest", {0.08f, 0.2f, 0}},
        {"upper_arm.R", "shoulder.R", {0.12f, 0, 0}},
        {"forearm.R", "upper_arm.R", {0.28f, 0, 0}},
        {"hand.R", "forearm.R", {0.25f, 0, 0}},
        {"thigh.L", "hips", {-0.1f, -0.05f, 0}},
        {"shin.L", "thigh.L", {0, -0.42f, 0}},
        {"foot.L", "shin.L", {0, -0.42f, 0}},
        {"toe.L", "foot.L", {0, -0.05f, 0.12f}},
        {"thigh.R", "hips", {0.1f, -0.05f, 0}},
        {"shin.R", "thigh.R", {0, -0.42f, 0}},
        {"foot.R", "shin.R", {0, -0.42f, 0}},
        {"toe.R", "foot.R", {0, -0.05f, 0.12f}},
    };
    return rig;
}

// Builds the rig under `model`; `each` may add parts to every bone made.
template <class Fn> void AddRig(SceneObject* model, Fn&& each) {
    for (const RigBone& b : Rig()) {
        SceneObject* parent = b.parent ? model->FindDeep(b.parent) : model;
        SceneObject* bone = SceneObject::Create(b.name, parent);
        bone->transform().SetLocalPosition(b.local);
        each(b, bone);
    }
}
void AddRig(SceneObject* model) {
    AddRig(model, [](const RigBone&, SceneObject*) {});
}

// The get-up clips stand every bone in its rig pose; lying on the back takes longer.
std::shared_ptr<sky::AnimatorController> BuildGetUpController() {
    auto standing = [](const char* name, float length) {
        auto clip = sky::AnimationClip::Create(name, length, false);
        for (const RigBone& b : Rig())
            if (b.parent) clip->AddBoneKey(b.name, 0.0f, sky::Quat::Identity(), b.local);
        return clip;
    };
    sky::AnimatorControllerBuilder b("HeroGetUp");
    b.Bool("GetUpFromBack").Bool("GetUpFromChest");
    b.Layer("Base");
    b.State("Lying");
    b.State("GetUpFromBack", standing("GetUpFromBack", HeroRagdoll::GetUpFromBackLength));
    b.State("GetUpFromChest", standing("GetUpFromChest", HeroRagdoll::GetUpFromChestLength));
    b.AnyState("GetUpFromBack").If("GetUpFromBack");
    b.AnyState("GetUpFromChest").If("GetUpFromChest");
    return b.Build();
}

// Body parts of the ragdoll: the seven bones that carry a body, each with its shape (a box, or a sphere
// when `radius` is set), its mass, the body it hangs from, and the joint's anchor and main axis.
struct RagdollPart {
    const char* bone;
    const char* joinedTo; // null for the hips
    float mass;
    Vector3 size, center;
    float radius;
    Vector3 anchor, axis;
};
const std::vector<RagdollPart>& RagdollParts() {
    const Vector3 up(0, 1, 0), side(1, 0, 0);
    static const std::vector<RagdollPart> parts = {
        {"hips", nullptr, 15, {0.3f, 0.2f, 0.2f}, {0, 0, 0}, 0, {0, 0, 0}, up},
        {"chest", "hips", 15, {0.35f, 0.35f, 0.2f}, {0, 0.1f, 0}, 0, {0, 0, 0}, up},
        {"head", "chest", 5, {}, {0, 0.11f, 0}, 0.11f, {0, 0, 0}, up},
        // An arm's box runs from the shoulder to the hand; a leg's from the hip joint to the foot.
        {"upper_arm.L", "chest", 3, {0.5f, 0.1f, 0.1f}, {-0.25f, 0, 0}, 0, {0, 0, 0}, side},
        {"upper_arm.R", "chest", 3, {0.5f, 0.1f, 0.1f}, {0.25f, 0, 0}, 0, {0, 0, 0}, side},
        {"shin.L", "hips", 6, {0.12f, 0.84f, 0.12f}, {0, 0, 0}, 0, {0, 0.42f, 0}, up},
        {"shin.R", "hips", 6, {0.12f, 0.84f, 0.12f}, {0, 0, 0}, 0, {0, 0.42f, 0}, up},
    };
    return parts;
}

void BuildRagdoll(SceneObject& o) {
    const int character = sky::LayerMask::NameToLayer("Character");
    o.SetLayer(character);
    o.AddComponent<sky::Animator>();
    AddRig(&o, [character](const RigBone&, SceneObject* bone) { bone->SetLayer(character); });
    for (const RagdollPart& part : RagdollParts()) {
        SceneObject* bone = o.FindDeep(part.bone);
        auto* body = bone->AddComponent<sky::RigidBody>();
        body->SetMass(part.mass);
        body->SetDrag(0.1f);
        body->SetAngularDrag(0.5f);
        if (part.radius > 0) {
            auto* sphere = bone->AddComponent<sky::SphereCollider>();
            sphere->SetRadius(part.radius);
            sphere->SetCenter(part.center);
        } else {
            auto* box = bone->AddComponent<sky::BoxCollider>();
            box->SetSize(part.size);
            box->SetCenter(part.center);
        }
        if (!part.joinedTo) continue;
        auto* joint = bone->AddComponent<sky::ConeTwistJoint>();
        joint->SetConnectedBody(o.FindDeep(part.joinedTo)->GetComponent<sky::RigidBody>());
        joint->SetAnchor(part.anchor);
        joint->SetAxis(part.axis);
        joint->SetLimits(40.0f, 40.0f, 20.0f);
    }
}

void BuildWakeUper(SceneObject& o) {
    const int ground = sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject",
                                               "ComplexStaticObject", "BigDynamic");
    o.SetTag("Untweakable");
    auto* wakeUper = o.AddComponent<RagdollWakeUper>();
    wakeUper->RayLayerMask = ground;
    wakeUper->WakeUpAnimController = HeroGetUpController();
    wakeUper->WakeUpFromBackAnimationLength = HeroRagdoll::GetUpFromBackLength;
    wakeUper->WakeUpFromChestAnimLength = HeroRagdoll::GetUpFromChestLength;
    auto* trigger = o.AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.15f);
    trigger->SetTrigger(true);
    auto* sensor = o.AddComponent<CharacterWaterSensor>();
    auto* status = o.AddComponent<RagdollStatus>();
    status->BoneSource = HeroTemplates::RagdollSensor;
    status->WaterSensor = sensor;
}

void BuildRagdollSensor(SceneObject& o) {
    o.SetTag("Untweakable");
    o.SetLayer(sky::LayerMask::NameToLayer("CollisionSensor"));
    auto* trigger = o.AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
}

std::vector<std::shared_ptr<sky::AudioClip>> Clips(const char* stem, int count, float length) {
    std::vector<std::shared_ptr<sky::AudioClip>> clips;
    for (int i = 1; i <= count; ++i)
        clips.push_back(sky::AudioClip::Create(std::string(stem) + std::to_string(i), length));
    return clips;
}

// The kick volume stands in front of the hero, clear of the ground under his feet. The kick stays off until
// its ability is equipped.
void AddSuperKick(SceneObject& hero) {
    SceneObject* o = SceneObject::Create("SuperKick", &hero);
    o->SetLayer(hero.layer());
    o->transform().SetLocalPosition({0, 1.0f, 1.0f});
    auto* volume = o->AddComponent<sky::BoxCollider>();
    volume->SetSize({1.0f, 1.4f, 1.2f});
    volume->SetTrigger(true);
    auto* kick = o->AddComponent<SuperKick>();
    // One kick gives any body about 14 m/s ahead and 5 m/s up at factor 1.
    kick->multipliers.none = 1.0f;
    kick->multipliers.car = 0.7f;
    kick->multipliers.motorcycle = 0.8f;
    kick->multipliers.human = 0.8f;
    kick->multipliers.ragdoll = 1.0f;
    kick->multipliers.PDO = 1.0f;
    kick->SetEnabled(false);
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
    hero->Ragdoll = HeroTemplates::Ragdoll;
    hero->RagdollWakeUper = HeroTemplates::WakeUper;
    static const auto steps = Clips("Footstep", 4, 0.35f);
    static const auto splashes = Clips("SwimSplash", 3, 0.6f);
    hero->footsteps = steps;
    hero->SwimSplashes = splashes;

    // The visible model with its rig; its own animator only carries the rig's avatar.
    SceneObject* model = SceneObject::Create("Model", &o);
    model->AddComponent<sky::Animator>()->SetAvatar(sky::Avatar::Humanoid());
    AddRig(model);
    hero->SetRootModel(model);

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

    ArmHero(o);
    AddSuperKick(o);
}

} // namespace

std::shared_ptr<sky::AnimatorController> HeroAnimatorController() {
    static const std::shared_ptr<sky::AnimatorController> controller = BuildController();
    return controller;
}

std::shared_ptr<sky::AnimatorController> HeroGetUpController() {
    static const std::shared_ptr<sky::AnimatorController> controller = BuildGetUpController();
    return controller;
}

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(HeroTemplates::Hero, BuildHero);
    sky::Engine::RegisterTemplate(HeroTemplates::Ragdoll, BuildRagdoll);
    sky::Engine::RegisterTemplate(HeroTemplates::WakeUper, BuildWakeUper);
    sky::Engine::RegisterTemplate(HeroTemplates::RagdollSensor, BuildRagdollSensor);
}

} // namespace content

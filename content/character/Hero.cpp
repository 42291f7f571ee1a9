#include "content/character/Hero.h"

#include "character/AnimationController.h"
#include "character/CharacterSensor.h"
#include "character/CharacterWaterSensor.h"
#include "character/ClimbingSensors.h"
#include "character/OnLevelUpEffectEnabler.h"
#include "character/Player.h"
#include "character/PlayerSetuper.h"
#include "character/Rope.h"
#include "character/SpeedEffect.h"
#include "character/SuperKick.h"
#include "character/SurfaceSensor.h"
#include "character/VFXTriggerableOnFly.h"
#include "city/DriverStatus.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "combat/Explosion.h"
#include "combat/MeleeHitAssistant.h"
#include "combat/ShootingAssistant.h"
#include "combat/WeaponController.h"
#include "content/Content.h"
#include "content/combat/Weapons.h"
#include "content/controls/ControlsLayout.h"
#include "content/items/Outfits.h"
#include "foundation/DelayedDisableObject.h"
#include "foundation/DontGoThroughThings.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Shader.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <cmath>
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
    // The flight loop calls no re-shot: one within the shot's cooldown would drop the pull mid-air and
    // leave the rope on with nothing to do.
    auto ropeFly = Clip("RopeFly", 1.0f, true);
    auto ropeDrag = Clip("RopeDrag", 0.9f, false);
    auto ropeFail = Clip("RopeFail", 0.7f, false);
    // On a wall the stick climbs up or down at the motor's climbing speed; the motor presses the body in.
    auto wallHang = Clip("WallHang", 1.0f, true);
    auto wallUp = Clip("WallClimbUp", 1.0f, true, {0, HeroClipSpeeds::WallClimb, 0});
    auto wallDown = Clip("WallClimbDown", 1.0f, true, {0, -HeroClipSpeeds::WallClimb, 0});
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
    b.BlendState("WallClimb", "Forward", {{-1.0f, wallDown}, {0.0f, wallHang}, {1.0f, wallUp}});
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
    // A vault starts from standing or from aiming.
    for (const char* state : {"Grounded", "Strafe"}) {
        b.Transition(state, "ClimbLow").If("ClimbLow");
        b.Transition(state, "ClimbMedium").If("ClimbMedium");
        b.Transition(state, "ClimbHigh").If("ClimbHigh");
    }
    b.Transition("Airborne", "WallClimb").If("NearWall").Duration(blend);
    b.Transition("WallClimb", "Airborne").IfNot("NearWall").Duration(blend);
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
        {"head_end", "head", {0, 0.2f, 0}},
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

} // namespace

sky::NavigationAgent* AddSteeringAgent(SceneObject& o) {
    auto* agent = o.AddComponent<sky::NavigationAgent>();
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->radius = 0.3f;
    agent->height = 1.8f;
    agent->SetEnabled(false);
    return agent;
}

void AddHumanRig(SceneObject* model) {
    AddRig(model, [](const RigBone&, SceneObject*) {});
}

namespace {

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

} // namespace

void BuildHumanRagdoll(SceneObject& o) {
    const int character = sky::LayerMask::NameToLayer("Character");
    o.SetLayer(character);
    o.AddComponent<sky::Animator>();
    AddRig(&o, [character](const RigBone&, SceneObject* bone) { bone->SetLayer(character); });
    AddOutfitRig(o, &o);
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

void BuildHumanWakeUper(SceneObject& o) {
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

namespace {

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

// The kick volume stands in front of the hero, clear of the ground under his feet. The kick pushes at a
// metre above its object, so the object sits low enough for that to be about a body's middle. The kick
// stays off until its ability is equipped.
void AddSuperKick(SceneObject& hero) {
    SceneObject* o = SceneObject::Create("SuperKick", &hero);
    o->SetLayer(hero.layer());
    o->transform().SetLocalPosition({0, -0.3f, 1.0f});
    auto* volume = o->AddComponent<sky::BoxCollider>();
    volume->SetCenter({0, 1.3f, 0});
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

// The drawn rope starts at the right hand; its look is a thin pale line.
void AddRope(SceneObject& o, SceneObject* model) {
    SceneObject* ropeObject = SceneObject::Create("Rope", &o);
    auto* line = ropeObject->AddComponent<sky::LineRenderer>();
    line->useWorldSpace = false;
    line->style.startWidth = line->style.endWidth = 0.03f;
    line->style.startColor = line->style.endColor = {0.9f, 0.9f, 0.85f, 1.0f};
    line->SetSharedMaterial(std::make_shared<sky::Material>(sky::Shader::Find("Unlit/Color")));
    line->SetEnabled(false);
    auto* rope = ropeObject->AddComponent<Rope>();
    rope->HookPlaceholder = model->FindDeep("hand.R");
    auto* motor = o.GetComponent<AnimationController>();
    if (!motor) return;
    motor->rope = rope;
    // The rope flies to building fronts, drags props, bodies, people and vehicles, and the ground, posts
    // and kerbs stop it.
    motor->WallsLayerMask = sky::LayerMask::GetMask("ComplexStaticObject");
    motor->DragLayerMask = sky::LayerMask::GetMask("SmallDynamic", "BigDynamic", "Character");
    motor->DoNotShootThroughThisLayerMask =
        sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject");
    motor->StaminaCost = 10.0f;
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
    AddHumanRig(model);
    hero->SetRootModel(model);

    auto* motor = o.AddComponent<AnimationController>();
    motor->advancedSettings.GroundLayerMask = ground;
    motor->advancedSettings.groundStickyEffect = 5.0f;
    motor->CharacterModel = model;
    // What the hero vaults and climbs, and what leaves no room for a bigger body; the ground is solid too
    // (the city's people find the ground under him on these layers), and the street's benches and bins
    // ("SmallDynamic") are vaulted.
    motor->ObstaclesLayerMask = sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject",
                                                        "ComplexStaticObject", "BigDynamic", "SmallDynamic");
    motor->advancedSettings.climbVelocityLow = 8.0f;
    motor->advancedSettings.climbVelocityMedium = 12.0f;

    // The wall probe: one ray from head height, one from the knees, along the body's forward.
    SceneObject* climbing = SceneObject::Create("ClimbingSensors", &o);
    auto* sensors = climbing->AddComponent<ClimbingSensors>();
    sensors->TopPoint = SceneObject::Create("TopPoint", climbing);
    sensors->TopPoint->transform().SetLocalPosition({0, 1.6f, 0});
    sensors->BottomPoint = SceneObject::Create("BottomPoint", climbing);
    sensors->BottomPoint->transform().SetLocalPosition({0, 0.5f, 0});
    sensors->playerTransform = &o;
    sensors->HookLayerMask = sky::LayerMask::GetMask("ComplexStaticObject");

    // The sensor rides at knee height: its ray finds ground up to 2.4 m below the feet.
    SceneObject* sensorObject = SceneObject::Create("SurfaceSensor", &o);
    sensorObject->SetLayer(o.layer());
    sensorObject->transform().SetLocalPosition({0, 0.6f, 0});
    auto* trigger = sensorObject->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.25f);
    trigger->SetTrigger(true);
    auto* sensor = sensorObject->AddComponent<PlayerSurfaceSensor>();
    // He stands on what he vaults onto: the sensor takes the small props for ground as well.
    sensor->SurfaceLayerMask = ground | sky::LayerMask::GetMask("SmallDynamic", "Water");
    sensor->player = hero;
    hero->surfaceSensor = sensor;

    // Vehicles whose body comes within 2.5 m of the hero's middle are offered to him; the metro stations' volumes
    // offer their button.
    SceneObject* around = SceneObject::Create("CharacterSensor", &o);
    around->SetLayer(o.layer());
    around->transform().SetLocalPosition({0, 0.9f, 0});
    auto* reach = around->AddComponent<CharacterSensor>();
    reach->Radius = 2.5f;
    reach->LayerMask = sky::LayerMask::GetMask("BigDynamic", "SmallDynamic", "Default", "Ignore Raycast");
    hero->CharacterSensor = reach;
    o.AddComponent<CharacterSource>();
    hero->DriverStatusPrefab = HeroTemplates::DriverStatus;

    hero->stats.upgradeValues = HeroStatTable();
    hero->BlockedLayerMask = sky::LayerMask::GetMask("Default", "SimpleStaticObject", "ComplexStaticObject",
                                                     "BigDynamic", "Character");
    hero->LandingExplosionPrefab = HeroTemplates::LandingExplosion;
    static const auto flySounds = Clips("SuperFlyWind", 2, 3.0f);
    hero->FlySounds = flySounds;

    // The low-stamina warning has a source of its own, so footsteps never cut it off.
    SceneObject* warning = SceneObject::Create("StaminaWarning", &o);
    auto* warningSource = warning->AddComponent<sky::AudioSource>();
    warningSource->playOnAwake = false;
    warningSource->loop = true;
    static const auto breath = sky::AudioClip::Create("StaminaLow", 1.2f);
    warningSource->clip = breath;
    hero->StaminaAduioSource = warningSource;

    // Splashes round the hero's waist while he wades, swims or skims the water in flight.
    SceneObject* water = SceneObject::Create("WaterEffect", &o);
    auto* splash = water->AddComponent<sky::ParticleSystem>();
    splash->playOnAwake = false;
    splash->rateOverTime = 20.0f;
    splash->startLifetime = 0.6f;
    splash->startSpeed = 1.5f;
    splash->startSize = 0.2f;
    splash->gravityModifier = 1.0f;
    splash->startColor = {0.85f, 0.9f, 1.0f, 0.8f};
    hero->WaterEffect = splash;

    // Walking to a car door: the agent only plans, the motor moves the body.
    hero->agent = AddSteeringAgent(o);

    // The guard sees everything solid but the hero himself and the screen-only layers.
    auto* guard = o.AddComponent<DontGoThroughThings>();
    guard->layerMask = ~sky::LayerMask::GetMask("Player", "Ignore Raycast", "UI", "MiniMap");

    AddOutfitRig(o, model);
    auto* initializer = o.AddComponent<PlayerInitializer>();
    auto* helper = o.AddComponent<PlayerSetuperHelper>();
    helper->PlayerScript = hero;
    helper->AnimationController = motor;
    helper->Initializer = initializer;

    // The body's own voice comes first, so footsteps never cut off the weapon's sounds.
    hero->AudioSource = o.AddComponent<sky::AudioSource>();
    hero->AudioSource->playOnAwake = false;
    ArmHero(o);
    AddSuperKick(o);
    AddRope(o, model);
    helper->WeaponController = o.GetComponent<WeaponController>();
    initializer->PlayerWc = helper->WeaponController;
}

// The body the power-up lends: the same rig with super-flight and superhero landings that blast the
// ground instead of hurting.
void BuildSuperHero(SceneObject& o) {
    BuildHero(o);
    auto* hero = o.GetComponent<Player>();
    hero->UseSuperLandingExplosion = true;
    auto* motor = o.GetComponent<AnimationController>();
    motor->useSuperheroLandings = true;
    motor->UseSuperFly = true;
    o.GetComponent<PlayerSetuperHelper>()->SuperFly = true;
}

void BuildLandingExplosion(SceneObject& o) {
    auto* blast = o.AddComponent<Explosion>();
    blast->AffectedLayerMask = sky::LayerMask::GetMask("Character", "Player", "BigDynamic", "SmallDynamic");
    blast->ExplosionBlockerLayerMask =
        sky::LayerMask::GetMask("Terrain", "SimpleStaticObject", "ComplexStaticObject");
    blast->ExplosionRange = 6.0f;
    blast->MaxDamage = 60.0f;
    blast->MaxForce = 600.0f;
    blast->ChangeHumanOnRagdoll = true;
}

// One row per stat: its value after 0 to 5 spent points.
std::shared_ptr<UpgradeList> BuildStatTable() {
    auto table = std::make_shared<UpgradeList>();
    auto row = [&](const char* name, StatsList stat, std::vector<float> values) {
        StatsMas mas;
        mas.name = name;
        mas.stat = stat;
        mas.values = std::move(values);
        table->Add(mas);
    };
    using S = StatsList;
    row("Health", S::Health, {100, 125, 150, 175, 200, 250});
    row("Health regeneration", S::HealthRegeneration, {1, 1.5f, 2, 2.5f, 3, 4});
    row("Stamina", S::Stamina, {100, 120, 140, 160, 180, 200});
    row("Stamina regeneration", S::StaminaRegeneration, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2});
    row("Driving speed", S::DrivingMaxSpeed, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f});
    row("Acceleration", S::CarAcceleration, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f});
    row("Melee damage", S::MeleeWeaponDamage, {1, 1.1f, 1.2f, 1.35f, 1.5f, 1.75f});
    row("Melee speed", S::MeleeWeaponAttackSpeed, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f});
    row("Accuracy", S::ScatterBullets, {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    row("Flight speed", S::SuperFlySpeedMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f});
    row("Flight sprint cost", S::SuperFlySprintStaminaCost, {0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f});
    row("Explosion damage", S::ExplosionDamageMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f});
    row("Explosion force", S::ExplosionForceMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f});
    row("Bullet armour", S::BulletsDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f});
    row("Energy armour", S::EnergyDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f});
    row("Blast armour", S::ExplosionsDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f});
    return table;
}

} // namespace

std::shared_ptr<sky::AnimatorController> HeroAnimatorController() {
    static const std::shared_ptr<sky::AnimatorController> controller = BuildController();
    return controller;
}

std::shared_ptr<UpgradeList> HeroStatTable() {
    static const std::shared_ptr<UpgradeList> table = BuildStatTable();
    return table;
}

void BindRopeButtons(sky::SceneObject* hero, sky::SceneObject* gameCanvas) {
    auto* motor = hero ? hero->GetComponent<AnimationController>() : nullptr;
    if (!motor) return;
    motor->ShootRopeButtons = {ControlButton(gameCanvas, "ShootRope")};
    motor->SprintButton = ControlButton(gameCanvas, "Sprint");
}

sky::SceneObject* PlaceHero(sky::SceneObject* parent, const Vector3& position) {
    SceneObject* hero = sky::Instantiate(HeroTemplates::Hero, position, sky::Quat::Identity(), parent);
    hero->SetName("Hero");
    return hero;
}

void AddLevelUpEffect(sky::SceneObject* parent, sky::SceneObject* hero) {
    // A short burst of light round the hero that switches itself off.
    SceneObject* effect = SceneObject::Create("LevelUpEffect", hero);
    effect->transform().SetLocalPosition({0, 1, 0});
    auto* burst = effect->AddComponent<sky::ParticleSystem>();
    burst->loop = false;
    burst->duration = 1.5f;
    burst->rateOverTime = 40.0f;
    burst->startLifetime = 1.0f;
    burst->startSpeed = 2.0f;
    burst->startSize = 0.25f;
    burst->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    effect->AddComponent<DelayedDisableObject>()->Delay = 2.0f;
    auto* enabler =
        SceneObject::Create("LevelUpEffectEnabler", parent)->AddComponent<OnLevelUpEffectEnabler>();
    enabler->Effect = effect;
}

std::shared_ptr<sky::AnimatorController> HeroGetUpController() {
    static const std::shared_ptr<sky::AnimatorController> controller = BuildGetUpController();
    return controller;
}

namespace {

// The hero's seat in a vehicle: a hit box the size of a seated body that passes its damage to him.
void BuildDriverStatus(SceneObject& o) {
    o.SetLayer(sky::LayerMask::NameToLayer("Player"));
    auto* box = o.AddComponent<sky::BoxCollider>();
    box->SetSize({0.5f, 0.9f, 0.5f});
    box->SetCenter({0, 0.45f, 0});
    box->SetTrigger(true); // inside the car's own body: a hit box, never a solid part of it
    auto* seat = o.AddComponent<DriverStatus>();
    seat->Faction = Faction::Player;
    seat->MainCollider = box;
}

} // namespace

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(HeroTemplates::DriverStatus, BuildDriverStatus);
    sky::Engine::RegisterTemplate(HeroTemplates::Hero, BuildHero);
    sky::Engine::RegisterTemplate(HeroTemplates::SuperHero, BuildSuperHero);
    sky::Engine::RegisterTemplate(HeroTemplates::LandingExplosion, BuildLandingExplosion);
    sky::Engine::RegisterTemplate(HeroTemplates::Ragdoll, BuildHumanRagdoll);
    sky::Engine::RegisterTemplate(HeroTemplates::WakeUper, BuildHumanWakeUper);
    sky::Engine::RegisterTemplate(HeroTemplates::RagdollSensor, BuildRagdollSensor);
}

} // namespace content

namespace content {

void AddFlightEffects(sky::SceneObject* hero) {
    // Flames under the hands and feet, and a trail of sparks behind.
    SceneObject* o = SceneObject::Create("FlightEffects", hero);
    auto* effect = o->AddComponent<VFXTriggerableOnFly>();
    const struct {
        const char* name;
        Vector3 at;
        float rate;
    } jets[] = {{"HandFlame.L", {-0.55f, 1.3f, 0}, 30.0f},
                {"HandFlame.R", {0.55f, 1.3f, 0}, 30.0f},
                {"FootFlames", {0, 0.05f, 0}, 50.0f},
                {"Trail", {0, 0.9f, -0.4f}, 15.0f}};
    for (const auto& jet : jets) {
        SceneObject* p = SceneObject::Create(jet.name, o);
        p->transform().SetLocalPosition(jet.at);
        auto* flame = p->AddComponent<sky::ParticleSystem>();
        flame->playOnAwake = false;
        flame->rateOverTime = jet.rate;
        flame->startLifetime = 0.4f;
        flame->startSpeed = 3.0f;
        flame->startSize = 0.15f;
        flame->startColor = {1.0f, 0.6f, 0.2f, 0.9f};
        effect->ParticleSystems.push_back(flame);
    }
}

void AddSpeedEffect(sky::SceneObject* camera) {
    SceneObject* o = SceneObject::Create("SpeedEffect", camera);
    auto* effect = o->AddComponent<SpeedEffect>();
    // The lines' own camera draws over the view, and only while they show.
    SceneObject* view = SceneObject::Create("SpeedEffectCamera", o);
    auto* lineCamera = view->AddComponent<sky::Camera>();
    lineCamera->depth = 1.0f;
    lineCamera->clearFlags = sky::CameraClearFlags::Depth;
    lineCamera->SetEnabled(false);
    effect->m_SpeedEffectCamera = lineCamera;
    SceneObject* root = SceneObject::Create("Lines", o);
    effect->m_RootLines = root;
    // Streaks round the edge of the view, each a metre and a half long.
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * sky::Mathf::PI * static_cast<float>(i) / count;
        SceneObject* line = SceneObject::Create("Line", root);
        line->transform().SetLocalPosition({2.2f * std::cos(a), 1.3f * std::sin(a), 10.0f});
        auto* streak = line->AddComponent<sky::LineRenderer>();
        streak->useWorldSpace = false;
        streak->SetPositions({{0, 0, 0}, {0, 0, 1.5f}});
        effect->lines.push_back(line);
    }
    root->SetActive(false);
}

} // namespace content

// The motor's side of the animator: the parameters written at the end of every step, look IK, the melee
// and ground-smash choice, and the vehicle get-in and get-out animations.

#include "character/AnimationController.h"

#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/TargetManager.h"
#include "combat/Explosion.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "foundation/PoolManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleType.h"

#include <cmath>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

// Feeds the motor's state to the animator and ends vehicle exits once their clip has had its time.
// The ids built here must exist before the other methods write parameters, since those mostly
// address the animator by id. The step update also sets useIKLook, which the IK pass reads
// afterwards, and picks between melee and smash by a ray cast ahead. Vehicle animations share
// isGetinOutState: starting one raises it and schedules ExitAnimEnd, which gives the hero back
// control and lowers it.
void AnimationController::GenerateAnimatorHashes() {
    auto id = [](const char* name) { return sky::Animator::StringToHash(name); };
    ForwardHash = id("Forward");
    TurnHash = id("Turn");
    CrouchHash = id("Crouch");
    OnGroundHash = id("OnGround");
    JumpHash = id("Jump");
    JumpLegHash = id("JumpLeg");
    StrafeHash = id("Strafe");
    StrafeDirHash = id("StrafeDir");
    SprintHash = id("Sprint");
    ResetHash = id("Reset");
    DieHash = id("Die");
    ClimbLowHash = id("ClimbLow");
    ClimbMediumHash = id("ClimbMedium");
    ClimbHighHash = id("ClimbHigh");
    DoMeleeHash = id("DoMelee");
    MeleeHash = id("Melee");
    MeleeWeaponTypeHash = id("MeleeWeaponType");
    MeleeWeaponAttackSpeedHash = id("MeleeWeaponAttackSpeed");
    RangedWeaponTypeHash = id("RangedWeaponType");
    RangedWeaponShootHash = id("RangedWeaponShoot");
    RangedWeaponRechargeHash = id("RangedWeaponRecharge");
    GetInHash = id("GetIn");
    GetOutHash = id("GetOut");
    JumpOutHash = id("JumpOut");
    ForceGetHash = id("ForceGet");
    VehicleTypeHash = id("VehicleType");
    CharacterLeftFromVehicleHash = id("CharacterLeftFromVehicle");
    StartInCarHash = id("StartInCar");
    DeadInCarHash = id("DeadInCar");
    IsMovingHash = id("IsMoving");
    NearWallHash = id("NearWall");
    IsOnWaterHash = id("IsOnWater");
    ShootRopeFlyHash = id("ShootRopeFly");
    ShootRopeDragHash = id("ShootRopeDrag");
    RopeFailHash = id("RopeFail");
    UseSuperheroLandingsHash = id("UseSuperheroLandings");
    FlyingHash = id("Flying");
    GlidingHash = id("Gliding");
    IsFlyingHash = id("IsFlying");
    GroundedSpeedMultiplierHash = id("GroundedSpeedMultiplier");
}

// ---------------------------------------------------------------- step update

void AnimationController::UpdateAnimator() {
    sky::Animator* a = MainAnimator.Get();
    // An early return leaves one-shot requests such as climbTrigger standing, so they fire on the
    // first update that finds an initialized animator.
    if (!a || !a->isInitialized()) return;
    const float dt = DeltaTime();
    const bool swims = HeroSwims();
    const ::AttackState* attack = input.AttackState;

    a->SetBool(FlyingHash, ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
    // Root motion is off for a plain jump or fall, so that movement comes from the body's velocity
    // and not from the clip.
    a->applyRootMotion = AnimOnGround || IsSuperFlying || swims;

    a->SetBool(NearWallHash, _hasWall);
    a->SetBool(GlidingHash, _gliding);
    a->SetBool(UseSuperheroLandingsHash, useSuperheroLandings);
    a->SetBool(StrafeHash, attack && attack->Aim);
    a->SetFloat(StrafeDirHash, strafeAmount);
    // Forward is damped over about 0.1 s, so a sudden stick change blends in; StrafeDir above is
    // written raw and jumps at once.
    a->SetFloat(ForwardHash, forwardAmount, 0.1f, dt);
    a->SetBool(IsOnWaterHash, swims);
    a->SetBool(SprintHash, input.sprint);
    a->SetBool(IsFlyingHash, IsSuperFlying);

    // This must follow the general IsOnWater write: a drowning transformer counts as swimming
    // there, and the later false overrides it.
    if (Player* hero = player.Get(); hero && hero->IsTransformer) {
        if (hero->IsDrowning) {
            a->SetBool(IsOnWaterHash, false);
            a->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.UnderWaterSpeedMult);
        } else {
            a->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.DefaultSpeedMult);
        }
    }

    // Strafe counts from any nonzero value, forward only beyond 0.1: forward 0.05 with no strafe
    // is standing still, while strafe 0.05 is moving.
    a->SetBool(IsMovingHash, strafeAmount != 0.0f || std::fabs(forwardAmount) > 0.1f);

    // While aiming, Turn and Crouch are not written and keep their last values.
    if (!isAiming) {
        // turnAnimMult is 1 or -1 from the flight movement, which mirrors the turn animation while
        // the body flies along a wall.
        a->SetFloat(TurnHash, turnAmount * static_cast<float>(turnAnimMult), 0.1f, dt);
        a->SetBool(CrouchHash, animState == AnimState::Crouch);
    }

    // Setting one trigger clears its opposite, so a stale one cannot fire later. If both inputs
    // arrive in one step, the die block runs last and wins.
    if (input.reset) {
        a->SetTrigger(ResetHash);
        a->ResetTrigger(DieHash);
    }
    if (input.die) {
        a->SetTrigger(DieHash);
        a->ResetTrigger(ResetHash);
    }

    a->SetBool(OnGroundHash, AnimOnGround);
    // On the ground the parameter keeps the last airborne vertical speed, so a landing can still
    // be blended by how hard it was.
    if (!AnimOnGround && !swims) a->SetFloat(JumpHash, velocity.y);

    // ObstacleCheck raises this request together with the low or medium hash; clearing it here
    // makes the trigger fire once per vault.
    if (climbTrigger) {
        a->SetTrigger(climbTriggerHash);
        climbTrigger = false;
    }

    if (AnimOnGround) {
        // normalizedTime counts finished loops in its whole part, so only the fraction tells where
        // the legs are: 3.7 plus an offset of 0.2 gives 3.9, and a phase of 0.9.
        const float cycle =
            a->GetCurrentStateInfo(BaseLayer).normalizedTime + advancedSettings.runCycleLegOffset;
        const float phase = sky::Mathf::Clamp01(cycle - std::floor(cycle));
        // The sign says which leg leads and the size how fast the run is. It is written only on
        // the ground, so a jump keeps the leg it took off with.
        a->SetFloat(JumpLegHash, phase < half ? forwardAmount : -forwardAmount);
    }

    if (animSpeedMultiplier >= 1.0f && Vec3::Magnitude(input.camMove) > 0.0f)
        a->speed = AnimOnGround && !IsSuperFlying ? animSpeedMultiplier : 1.0f;

    // Both values are put back every step; only the smash branch below changes them, so a smash
    // request lasts just as long as that branch is taken.
    useIKLook = true;
    a->SetBool("DoSmash", false);

    // Without an attack state the melee, ranged and crosshair values stay as they were.
    if (!attack) return;
    TargetManager* aiming = TargetManager::Instance();
    if (attack->MeleeAttackState == MeleeAttackState::None) {
        // The first step after a melee only lowers DoMelee; the crosshair returns on the next one,
        // when meleePerformed is already false.
        if (meleePerformed) {
            a->SetBool(DoMeleeHash, false);
            meleePerformed = false;
        } else if (aiming) {
            aiming->HideCrosshair = false;
        }
    } else {
        // With no smash prefab the attack is always a melee, and the short circuit spares the ray
        // cast. With one, a target close ahead gets the melee and an empty front gets the smash.
        if (SmashPrefab.empty() || HasRobotInFront()) {
            meleePerformed = true;
            a->SetBool(DoMeleeHash, true);
            a->SetFloat(MeleeWeaponAttackSpeedHash, meleeWeaponAttackSpeedMultipler);
            a->SetInteger(MeleeHash, static_cast<int>(attack->MeleeAttackState));
            a->SetInteger(MeleeWeaponTypeHash, static_cast<int>(attack->MeleeWeaponType));
        } else {
            // The look IK is switched off so that it does not bend the head and body away from the
            // smash pose.
            useIKLook = false;
            a->SetBool(DoMeleeHash, false);
            a->SetBool("DoSmash", true);
        }
        if (aiming) aiming->HideCrosshair = true;
    }

    // Ranged parameters are written whatever the melee branch chose, so Shoot and Recharge drop as
    // soon as the attack state leaves them.
    a->SetBool(RangedWeaponShootHash, attack->RangedAttackState == RangedAttackState::Shoot);
    a->SetInteger(RangedWeaponTypeHash, static_cast<int>(attack->RangedWeaponType));
    a->SetBool(RangedWeaponRechargeHash, attack->RangedAttackState == RangedAttackState::Recharge);
}

// ---------------------------------------------------------------- look IK

void AnimationController::OnIKPass(sky::Animator& animator, int) {
    if (!MainAnimator || !useIKLook || !input.AttackState) return;
    const ::AttackState& attack = *input.AttackState;
    // Idle weights hold unless the hero aims or can attack; the pointer refers into
    // advancedSettings, so nothing is copied.
    const LookAtWeights* w = &advancedSettings.IdlelookAtWeights;
    // A weapon's aim offset lifts and shifts the look point in proportion to its distance.
    sky::Vector2 offset(0.0f);
    if (attack.Aim || attack.CanAttack) {
        w = IsSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
        const PlayerManager* players = PlayerManager::Find();
        const WeaponController* weapons = players ? players->WeaponController() : nullptr;
        if (const Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr) offset = weapon->AimOffset;
    }
    animator.SetLookAtWeight(w->weight, w->bodyWeight, w->headWeight, w->eyesWeight, w->clampWeight);
    // When the target is gone, lookPos keeps its last position and the head goes on looking there
    // instead of snapping away.
    if (sky::SceneObject* t = _lookTarget.Get()) lookPos = t->transform().position();
    // Scaling by distance keeps the offset a constant angle: an offset of 0.1 moves the point 0.5
    // sideways at 5 units and 2 at 20.
    const float d = Vec3::Distance(transform().position(), lookPos);
    animator.SetLookAtPosition(lookPos + transform().right() * (offset.x * d) + Vec3::up * (offset.y * d));
}

// ---------------------------------------------------------------- melee and smash

bool AnimationController::HasRobotInFront() const {
    const Player* hero = player.Get();
    // Only the length of the offset is used, as a height above the root; without a player the ray
    // starts at the root itself.
    const float lift = hero ? Vec3::Magnitude(hero->NPCShootVectorOffset()) : 0.0f;
    const TargetManager* aiming = TargetManager::Instance();
    const int mask = aiming ? aiming->ShootingLayerMask : sky::Physics::kDefaultRaycastLayers;
    sky::RaycastHit hit;
    // The ray reaches 4 units and reports one hit, so an obstacle that stops it before a robot
    // makes the answer false.
    if (!sky::Physics::Raycast(transform().position() + Vec3::up * lift, transform().forward(), hit, 4.0f,
                               mask))
        return false;
    const sky::SceneObject* o = hit.collider->sceneObject();
    // The tag is read from the object that holds the collider, not from its parents.
    return o->CompareTag("Player") || o->CompareTag("Robot");
}

void AnimationController::Smash() {
    if (SmashPrefab.empty() || !PoolManager::HasInstance()) return;
    sky::SceneObject* smash = PoolManager::Instance().GetFromPool(SmashPrefab);
    if (!smash) return;
    const sky::Transform& t = transform();
    // The offset is laid along the character's own axes: (0, 0, 2) places the blast 2 units ahead
    // whichever way the body faces.
    smash->transform().SetPosition(t.position() + t.right() * SmashOffset.x + t.up() * SmashOffset.y +
                                   t.forward() * SmashOffset.z);
    // The smasher's own body is spared.
    if (auto* blast = smash->GetComponent<Explosion>()) blast->Init(GetComponent<Human>(), {sceneObject()});
}

// ---------------------------------------------------------------- vehicle animations

float AnimationController::FirstClipDelay() const {
    const sky::Animator* a = MainAnimator.Get();
    if (a) {
        // The delay is a share of the clip on the base layer: a multiplier of 0.8 and a 2 s clip
        // give 1.6 s.
        const std::vector<sky::AnimClipInfo> clips = a->GetCurrentClipInfo(BaseLayer);
        if (!clips.empty() && clips.front().clip) return ExitTimeMultipler * clips.front().clip->length;
    }
    // With no animator or no clip the wait is one frame, so the exit still ends.
    return sky::Time::deltaTime();
}

// Unlike GetInOutVehicle, this leaves the force, side and jump parameters as they were and
// schedules nothing.
void AnimationController::SetGetInTrigger(const DrivableVehicle& vehicle) {
    sky::Animator* a = MainAnimator.Get();
    if (!a) return;
    a->SetTrigger(GetInHash);
    a->SetInteger(VehicleTypeHash, static_cast<int>(vehicle.GetVehicleType()));
}

void AnimationController::GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft,
                                          bool jump, bool jumpInAir) {
    sky::Animator* a = MainAnimator.Get();
    if (!a) return;
    // The parameters that select the clip are set along with the trigger in one call, so the
    // transition sees them together.
    a->SetInteger(VehicleTypeHash, static_cast<int>(vehicleType));
    a->SetBool(CharacterLeftFromVehicleHash, isLeft);
    a->SetBool(JumpOutHash, jump);
    if (isGettingIn) {
        a->SetTrigger(GetInHash);
        a->SetBool(ForceGetHash, force);
    } else {
        a->SetTrigger(GetOutHash);
        // A jump out ignores force and leaves ForceGet unchanged; in the air it also clears
        // OnGround now, without waiting for the step update.
        if (!jump)
            a->SetBool(ForceGetHash, force);
        else if (jumpInAir)
            a->SetBool(OnGroundHash, false);
    }
    const float delay = FirstClipDelay();
    // Only getting out schedules an end. The flag must be up before ExitAnimEnd runs, since that
    // returns at once without it.
    if (!isGettingIn && a->sceneObject()->activeInHierarchy()) {
        isGetinOutState = true;
        ExitAnimEndDelay(delay);
    }
}

void AnimationController::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {
    sky::Animator* a = MainAnimator.Get();
    if (!a) return;
    a->SetInteger(VehicleTypeHash, static_cast<int>(vehicleType));
    a->SetBool(ForceGetHash, force);
    a->SetBool(DeadInCarHash, driverDead);
    a->SetTrigger(StartInCarHash);
    // Raised here too, so the delayed ExitAnimEnd is accepted when the clip's time is over.
    isGetinOutState = true;
    ExitAnimEndDelay(FirstClipDelay());
}

void AnimationController::ExitAnimStart() {
    // A repeated start does nothing, and neither does one that comes after GetInOutVehicle has
    // raised the flag.
    if (isGetinOutState) return;
    if (Player* hero = GetComponent<Player>()) hero->SetEnabled(false);
    isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
    Player* hero = player.Get();
    // The first call that finds the flag and the hero does the work; a second one, from a clip
    // event or the timer, finds the flag lowered and returns.
    if (!isGetinOutState || !hero) return;
    hero->SetEnabled(true);
    if (sky::Collider* c = hero->GetComponent<sky::Collider>()) c->SetEnabled(true);
    hero->ShowWeapon();
    // Other heroes are detached from their parent here; a transformer keeps its own.
    if (!hero->IsTransformer) hero->sceneObject()->SetParent(nullptr);
    hero->ResetRotation();
    isGetinOutState = false;
}

void AnimationController::ExitAnimEndDelay(float delay) {
    Invoke("ExitAnimEnd", delay, [this] { ExitAnimEnd(); });
}

void AnimationController::NotAnimatedGetInOutVehicle(bool on, sky::SceneObject* hidedObject) {
    // The object is hidden while on is true and shown again when it is false; null is accepted.
    if (hidedObject) hidedObject->SetActive(!on);
}

/*
 * Turns one input record per physics step into an animation state, turn and move amounts, a
 * capsule size and a velocity for a humanoid body. The component search has to run first, because
 * Move goes no further than storing input unless animator, body and surface sensor are found.
 * Inside Move each stage reads what earlier ones left in the shared fields, so their order
 * matters: flight and state first, then input conversion, ground check, velocities and animator.
 * OnRootMotion is a second entry that writes the animation's turn and travel straight to the body,
 * using the state and look point Move stored.
 */
#include "character/AnimationController.h"

#include "camera/CameraManager.h"
#include "character/ClimbingSensors.h"
#include "character/Player.h"
#include "character/StatsManager.h"
#include "character/SurfaceSensor.h"
#include "combat/MeleeWeapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

using sky::Vector3;
namespace Vec3 = sky::Vec3;
namespace Quat = sky::Quat;
namespace Mathf = sky::Mathf;

namespace {

bool IsMoveInput(const Vector3& v) {
    return Vec3::Magnitude(v) >= Mathf::Epsilon;
}

// Drops pitch and roll, so a body snapped to the ground stands upright and keeps its heading.
sky::Quaternion YawOnly(const sky::Quaternion& q) {
    return Quat::Euler(0.0f, Quat::EulerAngles(q).y, 0.0f);
}

const int kGroundedState = sky::AnimatorHash("Grounded");

} // namespace

void AnimationController::Awake() {
    GenerateAnimatorHashes();
    // Animation events of the hero's clips.
    SetHandler("Smash", [this] { Smash(); });
    SetHandler("StartTweak", [this] { StartTweak(); });
    SetHandler("ClimbStart", [this] { ClimbStart(); });
    SetHandler("ClimbEnd", [this] { ClimbEnd(); });
    SetHandler("RopeFlyReshoot", [this] { RopeFlyReshoot(); });
}

void AnimationController::FixedUpdate() {
    // Counts physics steps between samples of the fall velocity; AnimOnGroundCheck takes a sample
    // at five and starts again from zero.
    FUCounts += 1.0f;
    if (UseSuperFly) AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
}

float AnimationController::DeltaTime() const {
    return sky::Time::deltaTime();
}

bool AnimationController::HeroSwims() const {
    const Player* hero = player.Get();
    return isPlayer && hero && hero->IsSwiming;
}

// ---------------------------------------------------------------- set-up

void AnimationController::InicializeWithoutDestroyChildAnimator() {
    rbody = GetComponent<sky::RigidBody>();
    // Replaces the default value of the field with the body's real drag, which ResetDrag later
    // restores.
    if (rbody) defaultDrag = rbody->drag();
    coll = GetComponent<sky::Collider>();
    player = GetComponentInParent<Player>();
    if (!SurfaceSensor) SurfaceSensor = GetComponentInChildren<::SurfaceSensor>(true);
    // Having a Player on a parent is what makes this body the hero; climbing, the rope, gliding
    // and the fall speed limit depend on it.
    isPlayer = player.Get() != nullptr;
    if (!MainAnimator) MainAnimator = GetComponentInChildren<sky::Animator>(true);
    capsule = dynamic_cast<sky::CapsuleCollider*>(coll.Get());
    if (sky::CapsuleCollider* c = capsule.Get()) {
        // This becomes the standing height that ScaleCapsule multiplies, so the search must run
        // while the capsule has its full height, not while it is crouched.
        originalHeight = c->height();
        // A centre at half the height puts the capsule's lower end at the object's origin, which
        // the rest of the motor treats as the feet.
        c->SetCenter({0.0f, originalHeight * 0.5f, 0.0f});
    } else {
        sky::Log::Error("AnimationController of " + sceneObject()->name() + " needs a capsule collider.");
    }
    GenerateAnimatorHashes();
    climbingSensors = GetComponentInChildren<ClimbingSensors>(true);
}

void AnimationController::Initialization() {
    InicializeWithoutDestroyChildAnimator();

    // The model's own animator only brings the rig's avatar; the body's animator plays it.
    MainAnimator = GetComponent<sky::Animator>();
    for (sky::Animator* a : sceneObject()->GetComponentsInChildren<sky::Animator>(true)) {
        if (a == MainAnimator.Get() || !a->avatar()) continue;
        if (MainAnimator) MainAnimator->SetAvatar(a->avatar());
        // The avatar has to be handed over before its animator is destroyed. Only the first child
        // animator with an avatar is used.
        sky::Destroy(a);
        break;
    }
    UpdatePlayerStats();

    CameraManager* director = CameraManager::Instance();
    if (director && director->ViewCamera)
        cameraTransform = director->ViewCamera->sceneObject();
    else if (sky::Camera* main = sky::Camera::main())
        cameraTransform = main->sceneObject();

    SimpleObjectsLH = sky::LayerMask::NameToLayer("SimpleStaticObject");
    ComplexObjectsLH = sky::LayerMask::NameToLayer("ComplexStaticObject");
    SmallDynamicLH = sky::LayerMask::NameToLayer("SmallDynamic");
}

void AnimationController::UpdatePlayerStats() {
    if (!isPlayer) return;
    StatsManager* stats = StatsManager::Instance();
    if (!stats) return;
    meleeWeaponAttackSpeedMultipler =
        MeleeWeapon::EffectiveAttackSpeed(stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed));
    const float flyMult = stats->GetPlayerStat(StatsList::SuperFlySpeedMult);
    // Speeds are derived from the default values, not the current ones, so repeated calls do not
    // compound. With a default of 10, a sprint default of 30 and a multiplier of 1.5, this gives
    // 15 forward, 7.5 sideways and backwards, and 45 sprinting.
    SuperFlySpeed = SuperFlyDefaultSpeed * flyMult;
    SuperFlyStrafeSpeed = SuperFlySpeed * half;
    SuperFlyBackwardsSpeed = SuperFlySpeed * half;
    SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * flyMult;
}

void AnimationController::ResetDrag() {
    if (sky::RigidBody* body = rbody.Get()) body->SetDrag(defaultDrag);
}

void AnimationController::SetCapsuleToVertical() {
    sky::CapsuleCollider* c = capsule.Get();
    if (!c || c->direction() == 1) return;
    c->SetDirection(1);
    // A provisional centre; ScaleCapsule slides it to half the wanted height over the next steps.
    c->SetCenter({0.0f, 1.0f, 0.0f});
}

// ---------------------------------------------------------------- the step

void AnimationController::Move(const Input& controllerInput) {
    if (!MainAnimator) return;
    input = controllerInput;
    // Without its body or its sensor the motor has nothing to move or to stand on.
    if (!rbody || !SurfaceSensor) return;

    // Runs before UpdateAnimState, which picks between the Move and Fly states from IsSuperFlying,
    // so a change of flight counts in the same step.
    ManageSuperFlying();
    UpdateAnimState();
    if (!IsSuperFlying) ObstacleCheck();
    lookPos = input.lookPos;
    // Loaded after the flight and vault stages, so a velocity they set on the body is picked up
    // here rather than overwritten at the end of the step.
    velocity = rbody->velocity();

    ConvertMoveInput();
    TurnTowardsCameraForward();
    ScaleCapsule();
    ApplyExtraTurnRotation();
    AnimOnGroundCheck();
    SetFriction();

    const bool swims = HeroSwims();
    if (!(isPlayer && IsSuperFlying)) {
        // A swimmer gets neither handler, since ShouldStickToTheGround refuses it and the airborne
        // branch excludes it. The same holds for a grounded body that is on the rope or on a wall:
        // its velocity passes through to the later stages.
        if ((AnimOnGround || swims) && ShouldStickToTheGround())
            HandleGroundedVelocities();
        else if (!AnimOnGround && !swims)
            HandleAirborneVelocities();
    }

    if (isPlayer && EnableClimbWalls && !IsSuperFlying) WallClimbCheck();
    // useRope allows the rope on foot and in flight, UseRopeWhileFlying in flight alone. Sprinting
    // in the Fly state suspends the rope stage either way.
    const bool ropeAvailable = useRope || (IsSuperFlying && UseRopeWhileFlying);
    if (isPlayer && ropeAvailable && !(animState == AnimState::Fly && input.sprint)) HandleRopeStage();

    UpdateAnimator();
    rbody->SetVelocity(velocity);
}

void AnimationController::UpdateAnimState() {
    // The default state follows the flight, so every state that ends by returning to defAnimState
    // lands in Fly or Move as appropriate.
    if (defAnimState == AnimState::Move && IsSuperFlying)
        defAnimState = AnimState::Fly;
    else if (defAnimState == AnimState::Fly && !IsSuperFlying)
        defAnimState = AnimState::Move;

    const bool aim = input.AttackState && input.AttackState->Aim;
    switch (animState) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim: {
        const bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
        // The order is the priority: death, crouch, aim, default. Crouch and aim held together
        // give Crouch on foot, but FlyAim in flight, where crouch is ignored.
        if (input.die)
            animState = AnimState::Death;
        else if (input.crouch && !flying)
            animState = AnimState::Crouch;
        else if (aim)
            animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
        else
            animState = defAnimState;
        break;
    }
    case AnimState::Death:
        if (input.reset) animState = defAnimState;
        break;
    // Only flight ends a jump here; landing ends it in AnimOnGroundCheck and a fast enough fall in
    // HandleAirborneVelocities.
    case AnimState::Jump:
        if (IsSuperFlying) animState = AnimState::Fly;
        break;
    // Obstacle, WallClimb and GetInOutVehicle pass through unchanged, so input cannot interrupt
    // them at this point.
    default:
        break;
    }
}

void AnimationController::ConvertMoveInput() {
    if (!input.sprint) {
        // The stored input itself is scaled, so air control, jumps and gliding, which read camMove
        // later in the step, slow down too. At 0.8 a full stick counts as 0.8 without sprint.
        input.camMove *= moveToSprintMultiplier;
        input.inputMove *= moveToSprintMultiplier;
    }
    const Vector3 local = transform().InverseTransformDirection(input.camMove);
    const bool aim = input.AttackState && input.AttackState->Aim;
    // While aiming or flying without sprint the stick moves the body forward and sideways without
    // turning it, so the raw axes are used.
    if (aim || (IsSuperFlying && !input.sprint)) {
        forwardAmount = input.inputMove.y;
        turnAmount = 0.0f;
        strafeAmount = input.inputMove.x;
    } else {
        forwardAmount = local.z;
        // The angle in radians between the body's forward and the wanted direction: equal x and z
        // give about 0.785, and no input gives 0, so an idle body gets no turn from here.
        turnAmount = std::atan2(local.x, local.z);
        strafeAmount = local.x;
    }
}

void AnimationController::TurnTowardsCameraForward() {
    if (std::fabs(forwardAmount) >= 0.01f) return;
    const Vector3 local = transform().InverseTransformPoint(lookPos);
    const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    // Adds to the turn from ConvertMoveInput, so it must follow it. With a threshold of 100 and a
    // speed of 2, a look point 120 degrees aside adds 120 * 2 * 0.001 = 0.24 radians of turn.
    if (std::fabs(angle) > advancedSettings.autoTurnThresholdAngle)
        turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
}

// Height changes at 4 units per second and the centre at 2, so the lower end stays at the feet
// meanwhile. For a height of 2, crouching at 0.6 shrinks it to 1.2 and lowers the centre from 1 to
// 0.6, both in 0.2 seconds.
void AnimationController::ScaleCapsule() {
    sky::CapsuleCollider* c = capsule.Get();
    if (!c) return;
    float factor = 1.0f;
    if (animState == AnimState::Crouch && AnimOnGround)
        factor = advancedSettings.crouchHeightFactor;
    else if (animState == AnimState::Fly || animState == AnimState::FlyAim)
        factor = advancedSettings.FlyHeightFactor;
    const float dt = DeltaTime();
    const float height = factor * originalHeight;
    if (std::fabs(c->height() - height) > 0.01f)
        c->SetHeight(Mathf::MoveTowards(c->height(), height, 4.0f * dt));
    const Vector3 center(0.0f, height * 0.5f, 0.0f);
    if (Vec3::SqrMagnitude(c->center() - center) >= 1e-10f)
        c->SetCenter(Vec3::MoveTowards(c->center(), center, 2.0f * dt));
}

void AnimationController::ApplyExtraTurnRotation() {
    if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly) return;
    const auto& s = advancedSettings;
    // Turn speed blends with forward amount: at 0.5, between 180 and 360, it is 270 degrees per
    // second per radian. Clamping makes backward movement use the stationary speed.
    const float turnSpeed =
        s.stationaryTurnSpeed + (s.movingTurnSpeed - s.stationaryTurnSpeed) * Mathf::Clamp01(forwardAmount);
    transform().Rotate(Vec3::up, DeltaTime() * turnAmount * turnSpeed);
}

// Decides two things: whether AnimOnGroundCheck snaps the body to the surface, and whether Move
// runs the grounded velocities.
bool AnimationController::ShouldStickToTheGround() const {
    return animState != AnimState::Jump && animState != AnimState::WallClimb && animState != AnimState::Fly &&
           animState != AnimState::FlyAim && !ropeIsActive && !HeroSwims();
}

void AnimationController::AnimOnGroundCheck() {
    if (animState == AnimState::Obstacle) return;
    const bool swims = HeroSwims();
    if (swims && !ropeIsActive) {
        rbody->SetUseGravity(false);
        animState = AnimState::Move;
        SetGliding(false);
    }
    // Remembered before the flag is cleared below; the landing test at the end needs both values.
    const bool wasGrounded = AnimOnGround;

    bool probe = true;
    // With a jump power of 12, probing resumes once upward speed drops under 6. Until then
    // AnimOnGround keeps the false that the jump set.
    if (velocity.y < jumpPower * 0.5f) {
        AnimOnGround = false;
        // Gravity is switched on first and off again below when the body sticks to the ground, so
        // a body that finds no ground falls.
        if (!IsSuperFlying && !swims) rbody->SetUseGravity(true);
    } else if (!IsSuperFlying) {
        // Rising fast: a jump started lately is not cancelled by the ground below.
        probe = false;
    } else {
        AnimOnGround = false;
    }

    if (probe) {
        AnimOnGround = SurfaceSensor->AboveGround();
        if (AnimOnGround) {
            if (ShouldStickToTheGround() && !IsSuperFlying) {
                const float dt = DeltaTime();
                const float sticky = advancedSettings.groundStickyEffect;
                Vector3 groundPoint = transform().position();
                groundPoint.y = SurfaceSensor->CurrGroundSurfaceHeight();
                // No snap while rising, or when geometry lies within 0.7 ahead at foot level.
                if (velocity.y <= 0.0f &&
                    !sky::Physics::Raycast(transform().position(), transform().forward(), 0.7f,
                                           advancedSettings.GroundLayerMask)) {
                    // The object's own pose: a move made by hand this step (a teleport) is not undone.
                    const Vector3 bodyPos = transform().position();
                    const Vector3 bodyForward = transform().forward();
                    // The snap distance grows with forward speed. At speed 5, a step of 0.02 and
                    // stickiness 1, the body moves at most 0.1 towards the surface; standing still
                    // it moves 0.002, or 0.02 once the gap exceeds 0.2.
                    float speed = std::max(Vec3::Dot(velocity, bodyForward), 0.1f);
                    if (std::fabs(groundPoint.y - bodyPos.y) > 0.2f) speed = std::max(speed, sticky);
                    rbody->SetPosition(Vec3::MoveTowards(bodyPos, groundPoint, speed * dt * sticky));
                    rbody->SetRotation(YawOnly(transform().rotation()));
                    if (isPlayer) transform().SetRotation(YawOnly(transform().rotation()));
                }
                SetGliding(false);
                rbody->SetUseGravity(false);
            }
            // ShouldStickToTheGround is false in Jump, so a landing still in that state does not
            // snap in this step; snapping starts with the next one.
            if (animState == AnimState::Jump) animState = defAnimState;
        }
    }

    // The callback gets the sampled velocity, in body axes, because the current one may already
    // have been cut by the contact. It must run before the sample below is refreshed. Horizontal
    // speed is then dropped so the landing does not slide.
    if (AnimOnGround && !wasGrounded && !IsSuperFlying) {
        if (OnFallImpactCallback) OnFallImpactCallback(prevFallVelocity);
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    // Stamped on every step in the air, so the repeat delay in CanJump counts from the landing.
    if (!AnimOnGround) lastAirTime = sky::Time::time();
    if (FUCounts >= 5.0f) {
        prevFallVelocity = transform().InverseTransformDirection(velocity);
        FUCounts = 0.0f;
    }
}

void AnimationController::SetFriction() {
    sky::Collider* c = coll.Get();
    if (!c) return;
    const auto& s = advancedSettings;
    const bool standing = AnimOnGround && !IsSuperFlying && !IsMoveInput(input.camMove);
    const sky::PhysicMaterial& wanted = standing ? s.highFrictionMaterial : s.zeroFrictionMaterial;
    // Materials are compared by name to avoid setting the same one each step, so the two must have
    // different names.
    if (c->material().name != wanted.name) c->SetMaterial(wanted);
    if (standing) return;
    // Adds the two tilt locks to whatever constraints the body already has, instead of replacing
    // them.
    const int frozen = rbody->constraints() | sky::RigidbodyConstraints::FreezeRotationX |
                       sky::RigidbodyConstraints::FreezeRotationZ;
    if (rbody->constraints() != frozen) rbody->SetConstraints(frozen);
}

void AnimationController::HandleGroundedVelocities() {
    velocity.y = 0.0f;
    if (!IsMoveInput(input.camMove)) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if (input.jump && CanJump()) {
        // Listeners run before the state changes, so they still see a grounded body.
        JumpEvent.Invoke();
        // Cleared by hand because the ground check has already run in this step; the upward speed
        // set below then keeps the next one from probing.
        AnimOnGround = false;
        animState = AnimState::Jump;
        velocity = {input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed};
    }
    if (sky::SceneObject* model = CharacterModel.Get()) model->transform().SetLocalRotation(Quat::Identity());
}

bool AnimationController::CanJump() const {
    const sky::Animator* animator = MainAnimator.Get();
    // The animator has to be in its Grounded state, so a jump waits until a landing or other clip
    // has finished there.
    if (!animator || animator->GetCurrentStateInfo(BaseLayer).shortNameHash != kGroundedState) return false;
    if (!(sky::Time::time() > lastAirTime + advancedSettings.jumpRepeatDelayTime)) return false;
    if (const sky::CapsuleCollider* c = capsule.Get()) {
        // The ray starts 0.2 under the capsule's top and is 0.7 long, so a jump needs about 0.5 of
        // free space overhead. Without a capsule the test is skipped.
        const Vector3 from = c->bounds().max() - Vector3(0.0f, 0.2f, 0.0f);
        if (sky::Physics::Raycast(from, Vec3::up, 0.7f, advancedSettings.GroundLayerMask)) return false;
    }
    return animState == AnimState::Move || animState == AnimState::Jump ||
           animState == AnimState::WallClimb || animState == AnimState::GetInOutVehicle;
}

void AnimationController::HandleAirborneVelocities() {
    // The ground check switched gravity on; on the rope or on a wall it stays off.
    rbody->SetUseGravity(!ropeIsActive && animState != AnimState::WallClimb);
    if (useGravityMults) {
        gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
    } else {
        // Each step closes a fraction of the gap to the wanted air speed: 0.02 * 2 = 4 percent.
        // The clamp prevents overshoot on long steps.
        const float t = Mathf::Clamp01(DeltaTime() * airControl);
        velocity.x += (input.camMove.x * airSpeed - velocity.x) * t;
        velocity.z += (input.camMove.z * airSpeed - velocity.z) * t;
    }
    if (rbody->useGravity()) {
        sky::RigidBody* main = player ? player->MainRigidbody() : rbody.Get();
        const float mass = main ? main->mass() : rbody->mass();
        const Vector3 g = sky::Physics::gravity();
        // The engine already applies gravity once, so only the difference is added: a multiplier
        // of 1 adds nothing, 2 adds one more gravity. Mass turns the acceleration into a force.
        rbody->AddForce((g * gravityMultiplier - g) * mass);
    }
    if (!isPlayer) return;
    velocity += 0.1f * transform().forward();
    // Read from the body, not the working copy, so the changes made earlier in this step do not
    // affect the fall tests.
    const float fall = rbody->velocity().y;
    if (fall < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
    // Called on every airborne step of the hero, so a glide also ends when the fall slows to the
    // threshold again.
    SetGliding(fall < -fallToGlideSpeed && EnoughHeightForGlide());
    // Comes after the other changes to the vertical speed in this method, so the limit covers
    // them.
    velocity.y = std::max(velocity.y, -MaxFallSpeed);
}

// ---------------------------------------------------------------- gliding

bool AnimationController::EnoughHeightForGlide() const {
    // A glide under way is not ended by ground coming near; the height counts only for starting
    // one.
    if (_gliding) return true;
    // Starts 0.1 above the feet, so with a minimum of 5 it looks 4.9 below them. Triggers do not
    // count as ground.
    std::vector<sky::RaycastHit> hits =
        sky::Physics::RaycastAll(transform().position() + Vec3::up * 0.1f, Vec3::down, MinHeightForGlide,
                                 advancedSettings.GroundLayerMask);
    std::sort(hits.begin(), hits.end(),
              [](const sky::RaycastHit& a, const sky::RaycastHit& b) { return a.distance < b.distance; });
    for (const sky::RaycastHit& hit : hits)
        if (!hit.collider->isTrigger()) return false;
    return true;
}

// Safe to call every step: the camera changes only when the glide starts or ends, while the
// horizontal velocity is rewritten on each call with true.
void AnimationController::SetGliding(bool setGliding) {
    if (setGliding) {
        if (!_gliding) {
            if (CameraManager* director = CameraManager::Instance())
                director->SetMode(Modes::Type::Fly, false);
            flyCameraEnabled = true;
            _gliding = true;
        }
        // Flattened before normalizing, so a pitched body still glides at full horizontal speed.
        // With speeds 5 and 10, no input gives 5 ahead and a forward input of 0.8 gives 13.
        Vector3 ahead = transform().forward();
        ahead.y = 0.0f;
        ahead = Vec3::Normalized(ahead);
        velocity.x = ahead.x * superheroAirSpeed + input.camMove.x * superheroFastAirSpeed;
        velocity.z = ahead.z * superheroAirSpeed + input.camMove.z * superheroFastAirSpeed;
    } else if (_gliding) {
        if (CameraManager* director = CameraManager::Instance()) director->ResetCameraMode();
        flyCameraEnabled = false;
        _gliding = false;
    }
}

// ---------------------------------------------------------------- root motion

void AnimationController::OnRootMotion(sky::Animator& animator) {
    if (isGetinOutState || !rbody) return;
    const float dt = DeltaTime();
    const Vector3 lookDelta = transform().InverseTransformPoint(lookPos);
    if (animState == AnimState::WallClimb) WallClimbRootMotion(animator);
    if (animState == AnimState::Obstacle) ObstacleRootMotion();
    if (animState == AnimState::MoveAim) {
        float angle = std::atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
        // Without smoothing the body turns the whole way to the look point at once; with it, a
        // step of 0.02 covers 20 percent of the remaining angle.
        if (input.smoothAimRotation) angle *= dt * 10.0f;
        transform().Rotate(Vec3::up, angle);
        rbody->SetRotation(transform().rotation());
    }
    if (IsSuperFlying) {
        SuperFlyMovement(lookDelta);
    } else {
        // The animation's turn is added to the body's present heading, so an aim turn made above stays.
        rbody->SetRotation(transform().rotation() * animator.deltaRotation());
        // The clip's displacement becomes a velocity: 0.1 in a step of 0.02 gives 5 units per
        // second. The time test avoids dividing by zero when time stands still.
        if ((AnimOnGround || HeroSwims()) && dt > 0.0f) {
            const Vector3 delta = animator.deltaPosition();
            rbody->SetVelocity(
                {delta.x * moveSpeedMultiplier / dt, 0.0f, delta.z * moveSpeedMultiplier / dt});
        }
    }
    const bool recharging =
        input.AttackState && input.AttackState->RangedAttackState == RangedAttackState::Recharge;
    isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) && !recharging;
}

// ---------------------------------------------------------------- reset

void AnimationController::Reset() {
    // AttackState is a pointer to the body's attack request, so this clears the aim for everyone
    // who reads that request.
    if (input.AttackState) input.AttackState->Aim = false;
    input.crouch = false;
    input.jump = false;
    input.die = false;
    input.shootRope = false;
    // Counting as grounded beforehand keeps the closing Move from reporting a landing.
    AnimOnGround = true;
    // A vault cut short gives gravity and the capsule back, as its end event would have.
    if (animState == AnimState::Obstacle || startClimbEvent) {
        startClimbEvent = false;
        if (sky::RigidBody* body = rbody.Get()) body->SetUseGravity(true);
        if (sky::CapsuleCollider* c = capsule.Get()) c->SetEnabled(true);
    }
    // This may still be Fly; with IsSuperFlying cleared below, UpdateAnimState in the closing Move
    // turns both the default and the current state back to Move.
    animState = defAnimState;
    SetHasWall(false);
    forwardAmount = 0.0f;
    strafeAmount = 0.0f;
    turnAmount = 0.0f;
    velocity = Vec3::zero;
    prevFallVelocity = Vec3::zero;
    if (SurfaceSensor) SurfaceSensor->SetAboveGround(true);
    // The flight ends without its stop steps, but what it borrowed is given back.
    GiveBackFlightInvulnerability(true, true);
    IsSuperFlying = false;
    // A pending get-out end would later re-enable and re-level a body that moved on; end it here.
    CancelInvoke("ExitAnimEnd");
    if (isGetinOutState) {
        isGetinOutState = false;
        if (Player* hero = player.Get()) hero->SetEnabled(true);
    }
    // Runs one whole step on the cleared input, so body and animator take up the reset state at
    // once. It has to stay last, after all fields are set.
    Move(input);
}

// ---------------------------------------------------------------- queries

bool AnimationController::CanStartSuperFly() const {
    return animState != AnimState::WallClimb && !ropeIsActive;
}

bool AnimationController::CanShootInCurrentState() const {
    if (ropeIsActive || animState == AnimState::WallClimb) return false;
    // On foot the body must be grounded, so a plain jump or fall blocks shooting, while flying and
    // swimming do not.
    return IsSuperFlying || HeroSwims() || AnimOnGround;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
    if (ropeIsActive || _gliding) return false;
    return !(IsSuperFlying && RDCollInvulOnFly);
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
    return !IsSuperFlying && !useSuperheroLandings && !useRope && AnimOnGround && isGetinOutState;
}

Vector3 AnimationController::targetDirection() const {
    return Vec3::Normalized(target.point - transform().position());
}

float AnimationController::targetDistance() const {
    return Vec3::Distance(target.point, transform().position());
}

bool AnimationController::CanRotate() const {
    return animState == AnimState::Move || animState == AnimState::Fly || animState == AnimState::Crouch;
}

bool AnimationController::CanClimb() const {
    const bool state = animState == AnimState::Move || animState == AnimState::MoveAim ||
                       animState == AnimState::GetInOutVehicle;
    return input.jump && state && !ropeIsActive && AnimOnGround;
}

void AnimationController::PreventStandingInLowHeadroom() {
    const sky::CapsuleCollider* c = capsule.Get();
    if (input.crouch || !c || !rbody) return;
    // Half the capsule's radius keeps the sphere from brushing walls beside the body. With height
    // 2 and radius 0.4, its centre travels from 0.2 to 2.0 above the feet. The Crouch set here
    // lasts until UpdateAnimState next runs without a crouch request, so the check has to be
    // repeated under a low ceiling.
    const float r = c->radius() * half;
    sky::RaycastHit hit;
    if (sky::Physics::SphereCast(transform().position() + Vec3::up * r, r, Vec3::up, hit, originalHeight - r,
                                 sky::Physics::kAllLayers))
        animState = AnimState::Crouch;
}

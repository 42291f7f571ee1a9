/*
 * Drives a humanoid's rigid body and animator from one input record per step. Move copies the
 * body's velocity into a shared field, runs stages that convert the input, rotate, probe the
 * ground and adjust that velocity, and writes it back last; later stages use what earlier ones
 * computed, so their order matters. Separately, the animator's passes arrive through a relay
 * component on the NPC's object, and on the ground root motion sets the horizontal velocity. Init
 * binds the NPC's components, and DeInit resets and releases them.
 */
#include "city/SmartHumanoidAnimationController.h"

#include "character/HitEntity.h"
#include "character/TargetManager.h"
#include "city/BaseNPC.h"
#include "combat/Explosion.h"
#include "foundation/PoolManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <limits>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

int Id(const char* name) {
    return sky::Animator::StringToHash(name);
}

constexpr const char* RobotTag = "Robot";

} // namespace

SmartHumanoidAnimationController::SmartHumanoidAnimationController()
    : forwardId(Id("Forward")), turnId(Id("Turn")), onGroundId(Id("OnGround")), strafeId(Id("Strafe")),
      strafeDirId(Id("StrafeDir")), doMeleeId(Id("DoMelee")), meleeId(Id("Melee")), doSmashId(Id("DoSmash")),
      rangedTypeId(Id("RangedWeaponType")), rangedShootId(Id("RangedWeaponShoot")),
      rangedRechargeId(Id("RangedWeaponRecharge")), forceGetId(Id("ForceGet")),
      meleeTypeId(Id("MeleeWeaponType")), isMovingId(Id("IsMoving")), startInCarId(Id("StartInCar")),
      deadInCarId(Id("DeadInCar")), vehicleTypeId(Id("VehicleType")) {
    // The hit buffer bounds the number of ray hits, so CheckGround can copy them without
    // allocating.
    groundHits.reserve(currentHits.size());
}

void SmartHumanoidAnimationController::Init(BaseNPC* npc) {
    if (!npc) return;
    // A reference set on the NPC wins over a component lookup. If neither finds an animator or a
    // body, Move does nothing.
    controlledAnimator = npc->NPCAnimator ? npc->NPCAnimator.Get() : npc->GetComponent<sky::Animator>();
    rbody = npc->NPCRigidbody ? npc->NPCRigidbody.Get() : npc->GetComponent<sky::RigidBody>();
    sky::SceneObject* model = npc->RootModel.Get();
    mainCollider = model ? model->GetComponent<sky::Collider>() : nullptr;
    rootObject = npc->sceneObject();
    isRobot = npc->sceneObject()->CompareTag(RobotTag);
    velocity = Vec3::zero;
    turnAmount = forwardAmount = strafeAmount = 0.0f;
    // Starting as airborne makes the first ground contact count as a landing, so the impact
    // callback, when set, fires then too.
    onGround = false;
    auto* relay = npc->GetComponent<SmartHumanoidMotorRelay>();
    // Added only when none is found: DeInit leaves the relay on the object, unhooked and disabled,
    // for the next Init to reuse.
    if (!relay) relay = npc->sceneObject()->AddComponent<SmartHumanoidMotorRelay>();
    relay->Motor = this;
    relay->SetEnabled(true);
}

void SmartHumanoidAnimationController::DeInit() {
    if (sky::SceneObject* root = rootObject.Get())
        if (auto* relay = root->GetComponent<SmartHumanoidMotorRelay>()) {
            relay->Motor = nullptr;
            relay->SetEnabled(false);
        }
    // Gravity is off while grounded and root motion is off in the air, so whichever state the last
    // step left must be undone before the body is released.
    if (sky::RigidBody* body = rbody.Get()) body->SetUseGravity(true);
    if (sky::Animator* a = controlledAnimator.Get()) a->applyRootMotion = true;
    if (sky::Collider* c = mainCollider.Get()) c->SetMaterial(sky::PhysicMaterial{});
    controlledAnimator = nullptr;
    rbody = nullptr;
    mainCollider = nullptr;
    rootObject = nullptr;
}

sky::Transform* SmartHumanoidAnimationController::LookTarget() const {
    sky::SceneObject* o = lookTarget.Get();
    return o ? &o->transform() : nullptr;
}

void SmartHumanoidAnimationController::SetLookTarget(sky::Transform* target) {
    lookTarget = target ? target->sceneObject() : nullptr;
}

bool SmartHumanoidAnimationController::CantMove() const {
    const sky::Animator* a = controlledAnimator.Get();
    // The parameter is looked up first, so an animator that lacks it counts as free to move.
    return a && a->HasParameter(forceGetId) && a->GetBool(forceGetId);
}

void SmartHumanoidAnimationController::StartInCar(int vehicleType, bool force, bool driverDead) {
    sky::Animator* a = controlledAnimator.Get();
    if (!a) return;
    a->SetInteger(vehicleTypeId, vehicleType);
    a->SetBool(forceGetId, force);
    a->SetBool(deadInCarId, driverDead);
    // Fired last, so the vehicle type and both flags are already in place when the trigger is
    // consumed.
    a->SetTrigger(startInCarId);
}

void SmartHumanoidAnimationController::Smash(HitEntity* owner,
                                             const std::vector<sky::SceneObject*>& ignored) {
    // An empty prefab name disables the blast, and UpdateAnimator likewise falls back to ordinary
    // melee.
    if (SmashPrefab.empty() || !PoolManager::HasInstance() || !rootObject) return;
    const sky::Transform& root = rootObject->transform();
    auto* blast = PoolManager::Instance().GetFromPool<Explosion>(
        SmashPrefab, root.position() + root.forward(), sky::Quat::Identity());
    if (blast) blast->Init(owner, ignored);
}

bool SmartHumanoidAnimationController::HasRobotInFront() const {
    if (!rootObject) return false;
    const sky::Transform& root = rootObject->transform();
    int mask = ShootingLayerMask;
    // A mask of 0 means none was set here, so the target manager's mask is borrowed when there is
    // one.
    if (mask == 0)
        if (const TargetManager* aiming = TargetManager::Instance()) mask = aiming->ShootingLayerMask;
    sky::RaycastHit hit;
    if (!sky::Physics::Raycast(root.position() + Vec3::up * 3.0f, root.forward(), hit, 5.0f, mask))
        return false;
    const sky::SceneObject* o = hit.collider ? hit.collider->sceneObject() : nullptr;
    // The player counts as well as a robot. Any other object reported by the ray gives false.
    return o && (o->CompareTag("Player") || o->CompareTag(RobotTag));
}

// ---------------------------------------------------------------- one motor step

void SmartHumanoidAnimationController::Move(const Input& in) {
    // The stages below use these three references without testing them again, so they must be
    // called from here.
    if (!controlledAnimator || !rbody || !rootObject) return;
    const float dt = sky::Time::deltaTime();
    input = in;
    lookPos = input.LookPos;
    velocity = rbody->velocity();
    ConvertInput();
    // Has to come after ConvertInput, which sets the turn it adds to, and before the rotation that
    // uses it.
    AutoTurn();
    ApplyExtraTurnRotation(dt);
    CheckGround(dt);
    SetFriction();
    HandleVelocities(dt);
    UpdateAnimator();
    rbody->SetVelocity(velocity);
}

void SmartHumanoidAnimationController::ConvertInput() {
    const Vector3 local = rootObject->transform().InverseTransformDirection(input.CamMove);
    // The angle from straight ahead in radians, positive to the right: a local (1, 0, 1) gives
    // about 0.785, and no movement gives 0.
    turnAmount = std::atan2(local.x, local.z);
    forwardAmount = local.z;
    strafeAmount = local.x;
    // While aiming, walking and strafing follow InputMove, but the turn still comes from CamMove.
    if (input.AttackState.Aim) {
        forwardAmount = input.InputMove.y;
        strafeAmount = input.InputMove.x;
    }
}

void SmartHumanoidAnimationController::AutoTurn() {
    // Only forward and backward movement suppress the automatic turn; pure strafing does not.
    if (std::fabs(forwardAmount) >= 0.01f) return;
    const sky::Transform& root = rootObject->transform();
    const Vector3 local = root.InverseTransformDirection(input.LookPos - root.position());
    const float angle = std::atan2(local.x, local.z) * sky::Mathf::Rad2Deg;
    // Degrees added to a turn held in radians, as this motor has always done: a look point far behind
    // swings the body round quickly.
    if (std::fabs(angle) > AutoTurnThresholdAngle) turnAmount += angle + AutoTurnSpeed * 0.001f;
}

void SmartHumanoidAnimationController::ApplyExtraTurnRotation(float dt) {
    // The clamp makes walking backwards turn at the stationary speed, while a forward amount of
    // 0.5 gives the mean of the two speeds.
    const float speed =
        sky::Mathf::Lerp(StationaryTurnSpeed, MovingTurnSpeed, std::clamp(forwardAmount, 0.0f, 1.0f));
    sky::Transform& root = rootObject->transform();
    root.Rotate(Vec3::up, turnAmount * speed * dt);
    // Transform and body are kept on the same rotation, since CheckGround reads the transform
    // next.
    rbody->SetRotation(root.rotation());
}

void SmartHumanoidAnimationController::CheckGround(float dt) {
    const sky::Transform& root = rootObject->transform();
    // Starting 0.1 above the root lets a body resting on the ground, or slightly inside it, still
    // hit; the length of 0.5 then reaches 0.4 below the root.
    const int n = sky::Physics::RaycastNonAlloc(root.position() + Vec3::up * 0.1f, Vec3::down, currentHits,
                                                0.5f, GroundLayerMask);
    groundHits.assign(currentHits.begin(), currentHits.begin() + n);
    // Sorted so that the first hit the loop accepts, past any triggers, is the nearest solid
    // ground.
    std::sort(groundHits.begin(), groundHits.end(),
              [](const sky::RaycastHit& a, const sky::RaycastHit& b) { return a.distance < b.distance; });
    const bool wasOnGround = onGround;
    // Rising fast (launched, thrown): the ground below does not catch the body yet.
    if (velocity.y < MaxCheckGroundVerticalVelocity * 0.5f) {
        onGround = false;
        rbody->SetUseGravity(true);
        for (const sky::RaycastHit& hit : groundHits) {
            if (!hit.collider || hit.collider->isTrigger()) continue;
            onGround = true;
            // Pulled onto the ground unless a ledge lies just ahead, which the body would be dragged into.
            if (velocity.y <= 0.0f &&
                !sky::Physics::Raycast(root.position(), root.forward(), 0.4f, GroundLayerMask)) {
                // The pull is limited per step: a GroundStickyEffect of 5 with a frame of 0.02 s
                // moves the body at most 0.1.
                rbody->SetPosition(Vec3::MoveTowards(rbody->position(), hit.point, GroundStickyEffect * dt));
                // Keeps only the heading, so a body that was tilted stands upright again.
                rbody->SetRotation(sky::Quat::Euler(Vector3(0.0f, root.eulerAngles().y, 0.0f)));
            }
            rbody->SetUseGravity(false);
            break;
        }
    }
    // Fires only on the step that lands. The velocity still holds the falling speed here, because
    // HandleVelocities zeroes it afterwards.
    if (!wasOnGround && onGround && OnFallImpactCallback) OnFallImpactCallback(std::fabs(velocity.y));
}

void SmartHumanoidAnimationController::SetFriction() {
    sky::Collider* c = mainCollider.Get();
    if (!c) return;
    // The bound is the smallest normal float, so in practice only a zero CamMove counts as still.
    const bool still = Vec3::Magnitude(input.CamMove) < std::numeric_limits<float>::min();
    const sky::PhysicMaterial& wanted = onGround && still ? HighFrictionMaterial : ZeroFrictionMaterial;
    // Materials are compared by name, so the two must be named differently for the switch to
    // happen.
    if (c->material().name != wanted.name) c->SetMaterial(wanted);
}

void SmartHumanoidAnimationController::HandleVelocities(float dt) {
    if (onGround) {
        // Horizontal speed is cleared only without movement input; otherwise it keeps what root
        // motion gave it.
        velocity.y = 0.0f;
        if (Vec3::Magnitude(input.CamMove) < std::numeric_limits<float>::min())
            velocity.x = velocity.z = 0.0f;
        return;
    }
    // The share of the gap to the wanted air speed closed in this step: AirControl 2 and 0.02 s
    // give 4%. The clamp stops a long frame from overshooting.
    const float t = std::clamp(dt * AirControl, 0.0f, 1.0f);
    velocity.x += (input.CamMove.x * AirSpeed - velocity.x) * t;
    velocity.z += (input.CamMove.z * AirSpeed - velocity.z) * t;
    rbody->SetUseGravity(true);
    // Ordinary gravity already acts once, so only the excess is added: a multiplier of 2 adds one
    // more gravity, and 1 adds nothing.
    rbody->AddForce(sky::Physics::gravity() * (GravityMultiplier - 1.0f), sky::ForceMode::Acceleration);
}

void SmartHumanoidAnimationController::UpdateAnimator() {
    sky::Animator& a = *controlledAnimator;
    const float dt = sky::Time::deltaTime();
    const AttackState& attack = input.AttackState;
    a.applyRootMotion = onGround;
    a.SetBool(strafeId, attack.Aim);
    a.SetFloat(strafeDirId, strafeAmount);
    a.SetFloat(forwardId, forwardAmount, 0.1f, dt);
    a.SetBool(isMovingId, std::fabs(strafeAmount) >= 0.1f || forwardAmount > 0.1f || forwardAmount < -0.1f);
    // While aiming, the turn parameter keeps its last value.
    if (!attack.Aim) a.SetFloat(turnId, turnAmount, 0.1f, dt);
    a.SetBool(onGroundId, onGround);
    a.speed = AnimSpeedMultiplier;
    // Cleared on every step, so the attack flags stay up only while the input still asks for the
    // attack.
    a.SetBool(doMeleeId, false);
    if (isRobot) a.SetBool(doSmashId, false);
    // Melee takes precedence: during a melee attack the ranged parameters keep their last values.
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        a.SetInteger(rangedTypeId, static_cast<int>(attack.RangedWeaponType));
        a.SetBool(rangedShootId, attack.RangedAttackState == RangedAttackState::Shoot);
        a.SetBool(rangedRechargeId, attack.RangedAttackState == RangedAttackState::Recharge);
        return;
    }
    a.SetBool(doMeleeId, true);
    // A robot smashes only with a prefab set and neither the player nor another robot found in
    // front; otherwise it strikes with the ordinary melee parameters.
    if (isRobot && !SmashPrefab.empty() && !HasRobotInFront()) {
        a.SetBool(doSmashId, true);
    } else {
        a.SetInteger(meleeId, static_cast<int>(attack.MeleeAttackState));
        a.SetInteger(meleeTypeId, static_cast<int>(attack.MeleeWeaponType));
    }
}

// ---------------------------------------------------------------- animator passes

void SmartHumanoidAnimationController::ApplyRootMotion(sky::Animator& animator) {
    sky::RigidBody* body = rbody.Get();
    if (!body || !rootObject) return;
    body->SetRotation(animator.rootRotation());
    rootObject->transform().SetRotation(animator.rootRotation());
    const float dt = sky::Time::deltaTime();
    // Displacement over time gives speed: 0.05 in 0.02 s is 2.5, before the multiplier. The test
    // on dt avoids a division by zero when time stands still.
    if (onGround && dt > 0.0f) {
        const Vector3 delta = animator.deltaPosition();
        body->SetVelocity(Vector3(delta.x, 0.0f, delta.z) * MoveSpeedMultiplier / dt);
    }
}

void SmartHumanoidAnimationController::ApplyLookAt(sky::Animator& animator) {
    const auto& w = LookAtWeights;
    animator.SetLookAtWeight(w.weight, w.bodyWeight, w.headWeight, w.eyesWeight, w.clampWeight);
    // A look target overrides the position given to Move and is read anew on each pass, so the
    // gaze follows it as it moves.
    if (const sky::Transform* target = LookTarget()) lookPos = target->position();
    animator.SetLookAtPosition(lookPos);
}

void SmartHumanoidMotorRelay::OnRootMotion(sky::Animator& animator) {
    if (SmartHumanoidAnimationController* motor = Motor.Get()) {
        motor->ApplyRootMotion(animator);
    } else if (animator.applyRootMotion) {
        // Without a motor, the object takes the animator's root pose directly, so it still follows
        // its clip.
        transform().SetPositionAndRotation(animator.rootPosition(), animator.rootRotation());
    }
}

void SmartHumanoidMotorRelay::OnIKPass(sky::Animator& animator, int) {
    if (SmartHumanoidAnimationController* motor = Motor.Get()) motor->ApplyLookAt(animator);
}

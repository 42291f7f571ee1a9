// The motor's vaulting over low and medium obstacles and its wall climbing: the obstacle check of a jump,
// the vault's movement between its animation events, the wall probe of an airborne hero, turning to face
// the wall, the climbing velocity, climbing over the top edge and jumping off.

#include "character/AnimationController.h"

#include "camera/CameraManager.h"
#include "camera/CameraMode.h"
#include "character/ClimbingSensors.h"
#include "character/Player.h"
#include "character/Rope.h"
#include "character/Tweener.h"
#include "combat/WeaponController.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

using sky::Vector3;
namespace Vec3 = sky::Vec3;
namespace Quat = sky::Quat;

// Carries the hero over obstacles and up walls, with animState telling which of the two is under
// way. A vault runs from ObstacleCheck, which picks the height and requests the animation, through
// ClimbStart and ObstacleRootMotion to ClimbEnd. On a wall, WallClimbCheck asks the sensors each
// step and keeps the result in _hasWall, while collisions supply WallNormal through FaceWall.
// Facing the wall needs both of these, and jumping off uses the normal as its direction.
void AnimationController::SetHasWall(bool value) {
    // Only a change goes further, so the camera mode is not configured anew on every step along a
    // wall.
    if (_hasWall == value) return;
    _hasWall = value;
    if (CameraManager* director = CameraManager::Instance())
        if (CameraMode* mode = director->GetCurrentCameraMode())
            mode->SetCameraConfigMode(value ? "WallClimb" : "Default");
}

bool AnimationController::IsClimbAngle(const Vector3& normal) const {
    // For a unit normal the dot product is its height: a vertical wall gives 0, a 45 degree slope
    // about 0.71, a floor 1. With a limit of 0.3 only the wall passes; fabs treats overhangs like
    // slopes.
    return std::fabs(Vec3::Dot(normal, Vec3::up)) < climbDotParameter;
}

// ---------------------------------------------------------------- vaulting

void AnimationController::ObstacleCheck() {
    if (!CanClimb()) return;
    obstacle = ObstacleHelper::FindObstacle(rbody->position(), rbody->transform().forward(),
                                            MaxmaxHeightObstacle, MaxmaxHeightObstacle, ObstaclesLayerMask);
    const bool medium = obstacle.Type == ObstacleType::ObstacleMedium;
    if (!medium && obstacle.Type != ObstacleType::ObstacleLow) return; // a high one, or none: a plain jump
    // ClimbStart accepts its event only in this state, so it has to be set before the animation
    // starts.
    animState = AnimState::Obstacle;
    climbTrigger = true;
    // Movement waits for the clip's start event; a flag left over from an earlier vault would move
    // the body too soon.
    startClimbEvent = false;
    climbVelocity = medium ? advancedSettings.climbVelocityMedium : advancedSettings.climbVelocityLow;
    climbTriggerHash = medium ? ClimbMediumHash : ClimbLowHash;
    // Only the yaw is kept, so a leaning wall does not tilt the body. A wall normal of (-1, 0, 0)
    // means looking along +x, a yaw of 90.
    const float yaw = Quat::EulerAngles(Quat::LookRotation(-obstacle.WallNormal)).y;
    if (Tweener* tweener = Tweener::Instance())
        tweener->RotateTo(transform(), Quat::Euler(0.0f, yaw, 0.0f), 0.3f);
}

void AnimationController::ClimbStart() {
    // A start that arrives after the vault was cut short (a reset) must not take gravity and the capsule.
    if (animState != AnimState::Obstacle) return;
    // From here ObstacleRootMotion moves the body. Gravity would drag it down on the way, and the
    // capsule would catch on the obstacle it passes over.
    startClimbEvent = true;
    if (sky::RigidBody* body = rbody.Get()) body->SetUseGravity(false);
    if (sky::CapsuleCollider* c = capsule.Get()) c->SetEnabled(false);
}

// There is no state check here, so gravity and the capsule come back even if the vault was cut
// short.
void AnimationController::ClimbEnd() {
    startClimbEvent = false;
    animState = defAnimState;
    if (sky::RigidBody* body = rbody.Get()) body->SetUseGravity(true);
    if (sky::CapsuleCollider* c = capsule.Get()) c->SetEnabled(true);
}

void AnimationController::ObstacleRootMotion() {
    if (!startClimbEvent) return;
    const float dt = DeltaTime();
    // The goal lies 0.1 above the wall point, so the body ends just over the surface and not in
    // it.
    const Vector3 target = obstacle.WallPoint + Vec3::up * 0.1f;
    // The smoothing time is dt times climbVelocity, so a larger value makes a slower vault: 10 at
    // a step of 0.02 s gives 0.2 s. obstacleVelocity carries the speed from step to step.
    rbody->SetPosition(
        Vec3::SmoothDamp(transform().position(), target, obstacleVelocity, dt * climbVelocity, dt));
}

// ---------------------------------------------------------------- wall climbing

void AnimationController::WallClimbCheck() {
    if (AnimOnGround)
        SetHasWall(false);
    else
        SensorCheck();

    // Tested after the sensors, because SensorCheck may have entered the climb in this very step.
    if (animState != AnimState::WallClimb) return;
    // FaceWall leaves a zero normal when no contact is steep enough, and a push needs a direction.
    if (input.jump && Vec3::SqrMagnitude(WallNormal) > 0.0f) {
        JumpOffTheWall();
        return;
    }
    if (AnimOnGround || !_hasWall) animState = AnimState::Move;
}

void AnimationController::SensorCheck() {
    bool shouldClimbToTop = false;
    if (ClimbingSensors* sensors = climbingSensors.Get()) {
        // Without sensors _hasWall keeps its former value.
        bool wall = false;
        sensors->CheckWall(wall, shouldClimbToTop);
        SetHasWall(wall);
    }

    // A jump pressed while rising beside a wall readies the fists; the climb itself waits for a
    // step without the jump input.
    if (input.jump && _hasWall && rbody->velocity().y > 0.0f) {
        if (Player* hero = player.Get())
            if (::WeaponController* weapons = hero->WeaponController()) weapons->ActivateFists();
    } else if (shouldClimbToTop && animState == AnimState::WallClimb && !tweening) {
        const ClimbingSensors* sensors = climbingSensors.Get();
        const sky::SceneObject* top = sensors ? sensors->TopPoint.Get() : nullptr;
        if (!top) return;
        // While this is set, neither a second climb over the edge nor a new hold on the wall can
        // begin.
        tweening = true;
        // Over the edge: level with the top sensor, two thirds of a metre further in.
        const Vector3 local = top->transform().localPosition() + Vector3(0.0f, 0.0f, 2.0f / 3.0f);
        // The point is local to the body: a top sensor at (0, 1.5, 0.2) gives (0, 1.5, 0.87),
        // which is then turned into world space.
        const Vector3 over = rbody->transform().TransformPoint(local);
        // The move lasts 0.2 s and the controller may be destroyed before it ends, so the callback
        // tests this reference first.
        sky::Ref<AnimationController> self = this;
        if (Tweener* tweener = Tweener::Instance())
            tweener->MoveTo(rbody->transform(), over, 0.2f, [self] {
                if (self) self->tweening = false;
            });
    } else if (_hasWall && !AnimOnGround && !tweening && !input.jump &&
               ropeState != RopeShootState::FlyStarting) {
        // This branch runs on every step the wall holds, not just the first. A rope shot that is
        // still starting is excluded by the condition, so it is not cancelled here.
        ropeState = RopeShootState::Default;
        animState = AnimState::WallClimb;
        rbody->SetUseGravity(false);
        // On a wall the stick drives the climb directly: x sideways, y up and down.
        strafeAmount = input.inputMove.x;
        forwardAmount = input.inputMove.y;
        if (Rope* drawn = rope.Get(); drawn && drawn->RopeEnabled()) drawn->Disable();
    }
}

void AnimationController::FaceWall(const sky::Collision& collision) {
    if (animState != AnimState::WallClimb) return;
    // Summed afresh from each collision, so a normal from an earlier contact cannot serve a later
    // jump.
    WallNormal = Vec3::zero;
    reverseTurn = false;
    for (const sky::ContactPoint& contact : collision.contacts) {
        // A contact that points well away from those summed so far is a corner: the body stops pressing on.
        if (!reverseTurn && Vec3::SqrMagnitude(WallNormal) > 0.0f)
            reverseTurn = Vec3::Dot(WallNormal, contact.normal) < 0.8f;
        if (IsClimbAngle(contact.normal)) WallNormal += contact.normal;
    }
    if (Vec3::SqrMagnitude(WallNormal) == 0.0f || !_hasWall) return;
    // Unit length keeps the jump-off force the same however many contacts were summed: two of (0,
    // 0, -1) add up to (0, 0, -2) and become (0, 0, -1).
    WallNormal = Vec3::Normalized(WallNormal);
    rbody->SetRotation(Quat::LookRotation(-WallNormal, Vec3::up));
}

void AnimationController::WallClimbRootMotion(const sky::Animator& animator) {
    const sky::Transform& frame = rbody->transform();
    // In the body's frame the clip's sideways and upward speed can be kept while only the forward
    // part is replaced.
    Vector3 local = frame.InverseTransformDirection(animator.velocity());
    local.z = reverseTurn ? 0.0f : ClimbingForwardSpeed; // pressed into the wall
    rbody->SetVelocity(frame.TransformDirection(local));
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    // Otherwise the sensors could find the same wall on the next step and pull the hero back into
    // the climb.
    if (ClimbingSensors* sensors = climbingSensors.Get()) sensors->DisableSensorsForJumpOffTheWall();
    // The push leads straight away from the wall; a force of 300 on a mass of 60 adds 5 units per
    // second.
    const Vector3 impulse = JumpOffTheWallForce * WallNormal;
    rbody->AddForce(impulse, sky::ForceMode::Impulse);
    // The step's working copy carries the push too, or the step's write-back would undo it.
    if (rbody->mass() > 0.0f) velocity += impulse / rbody->mass();
}

// ---------------------------------------------------------------- contacts

void AnimationController::OnCollisionEnter(const sky::Collision& collision) {
    // Rope and wall contacts are handled before the flight test, whose early return would skip
    // them.
    RopeContact(collision);
    FaceWall(collision);
    if (!IsSuperFlying || !collision.collider) return;
    const int layer = collision.collider->sceneObject()->layer();
    if (layer != ComplexObjectsLH && layer != SimpleObjectsLH) return;
    // A nearly zero impulse has no usable direction and counts as no wall. Otherwise the unit
    // vector tells SuperFlyMovement which way to slide.
    collisionNormal =
        Vec3::Magnitude(collision.impulse) < 1e-5f ? Vec3::zero : Vec3::Normalized(collision.impulse);
}

void AnimationController::OnCollisionStay(const sky::Collision& collision) {
    FaceWall(collision);
}

void AnimationController::OnCollisionExit(const sky::Collision& collision) {
    if (!IsSuperFlying || !collision.collider) return;
    const int layer = collision.collider->sceneObject()->layer();
    // Clearing the normal ends the sliding on the next flight update.
    if (layer == ComplexObjectsLH || layer == SimpleObjectsLH) collisionNormal = Vec3::zero;
}

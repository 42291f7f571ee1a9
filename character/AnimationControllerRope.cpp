// The hero's rope: the shot along the rope crosshair, the flight to a wall, the drag of what it caught,
// and the visibility of the rope and sprint buttons.

#include "camera/CameraManager.h"
#include "camera/CameraMode.h"
#include "character/AnimationController.h"
#include "character/Human.h"
#include "character/Player.h"
#include "character/PlayerDieManager.h"
#include "character/Rope.h"
#include "character/TargetManager.h"
#include "city/BaseNPC.h"
#include "city/BodyPartDamageReciever.h"
#include "city/DummyDriver.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollWakeUper.h"
#include "city/SmartHumanoidController.h"
#include "combat/WeaponController.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>

using sky::SceneObject;
using sky::Vector3;
namespace Vec3 = sky::Vec3;
namespace Quat = sky::Quat;
namespace Mathf = sky::Mathf;

namespace {

// While the base layer plays either of these two states, RopeAnimationsFinished returns false and
// ShootRope refuses a new shot.
const int kRopeDragState = sky::AnimatorHash("RopeDrag");
const int kFailState = sky::AnimatorHash("Fail");
constexpr const char* kHipsName = "hips";
constexpr int kHipsSearchDepth = 20;
// Steeper than this, a shot's length would run away: it is capped at ten times the horizontal reach.
constexpr float kMinShotCosine = 0.1f;
constexpr float kRagdollPushMultiplier = 6.0f;
constexpr float kVehicleDirectionMultiplier = 1.5f;
constexpr float kVehicleUpMultiplier = 1.0f;
constexpr float kRopeButtonsDelay = 0.5f;

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
bool InMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

} // namespace

// A downward parabola: 8 at distance 10, its peak of 24 at 50, back to -1 at 100. It is negative
// below about 1.01 and beyond about 98.99, where the sign of the pull built from it turns round.
float AnimationController::ForceScale(float distance) {
    return -0.01f * distance * distance + distance - 1.0f;
}

bool AnimationController::LayerInLayerMask(int layer, int mask) {
    return InMask(layer, mask);
}

// Without an animator the answer is true, so a hero with no animation can still shoot.
bool AnimationController::RopeAnimationsFinished() const {
    const sky::Animator* animator = MainAnimator.Get();
    if (!animator) return true;
    const int state = animator->GetCurrentStateInfo(BaseLayer).shortNameHash;
    return state != kRopeDragState && state != kFailState;
}

// The clock starts in ShootRope, for a miss as well as a catch, and the full cooldownTime must be
// exceeded, not just reached.
bool AnimationController::RopeCooledDown() const {
    return sky::Time::time() - cooldownStartTime > cooldownTime;
}

// SetAmount adds to the stamina, hence the negative cost. Nothing here asks whether enough is
// left; HideShowButtons makes that comparison when it shows the buttons.
void AnimationController::SpendRopeStamina() {
    if (Player* hero = player.Get()) hero->stats.stamina.SetAmount(-StaminaCost);
}

void AnimationController::PlayRopeSound() const {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(transform().position(), TypeOfSound::RopeShoot);
}

// ---------------------------------------------------------------- the stage

void AnimationController::HandleRopeStage() {
    // Outside gliding, any tilt of the model against its parent is cleared every step.
    if (!_gliding)
        if (SceneObject* model = CharacterModel.Get()) model->transform().SetLocalRotation(Quat::Identity());
    // BeginRopeFlyStage and BeginDragStage do nothing unless the stage is Default, so an inactive
    // rope must not keep an old one.
    if (!ropeIsActive) ropeState = RopeShootState::Default;
    // RopeFlyStart sets this flag. A flight cancelled in mid-air keeps the fly camera until the
    // hero lands or climbs; clearing the flag makes the reset happen once.
    if (flyCameraEnabled && (AnimOnGround || animState == AnimState::WallClimb)) {
        if (CameraManager* director = CameraManager::Instance()) {
            director->ResetCameraMode();
            if (_hasWall)
                if (CameraMode* mode = director->GetCurrentCameraMode())
                    mode->SetCameraConfigMode("WallClimb");
        }
        flyCameraEnabled = false;
    }
    HideShowButtons();

    // The press is needed only to start a shot. Once the rope is active, later steps pass through
    // to the switch without any input until a stage clears ropeIsActive.
    if (input.shootRope && RopeCooledDown()) {
        if (!ropeIsActive && animState == AnimState::WallClimb) JumpOffTheWall();
        ropeIsActive = true;
    } else if (!ropeIsActive) {
        return;
    }

    // A shot moves Default to FlyStarting and then Flying, or to DragStarting, and both ways end
    // in Default. The stage chosen by a shot is first handled on the next step, since the switch
    // runs one case.
    switch (ropeState) {
    case RopeShootState::FlyStarting:
        RopeFlyStart();
        break;
    case RopeShootState::DragStarting:
        Drag();
        break;
    case RopeShootState::Flying:
        RopeFlying();
        break;
    case RopeShootState::Default:
        if (input.shootRope) ShootRope();
        break;
    }
}

void AnimationController::RopeFlyReshoot() {
    // The stage is reset before the shot, or the Begin methods would turn down what it catches.
    ropeState = RopeShootState::Default;
    ShootRope();
}

// Fires one shot: builds the aiming ray, turns the hero along it, then walks the hits from near to
// far. The first one that suits starts a flight or a drag; if none does, the shot is a miss.
void AnimationController::ShootRope() {
    if (!RopeAnimationsFinished()) {
        ropeState = RopeShootState::Default;
        ropeIsActive = false;
        return;
    }
    if (!RopeCooledDown()) return;
    // Stamped before the outcome is known, so a miss costs the cooldown although it costs no
    // stamina.
    cooldownStartTime = sky::Time::time();

    sky::Camera* camera = nullptr;
    if (CameraManager* director = CameraManager::Instance()) camera = director->ViewCamera.Get();
    // The main camera stands in for the director's. With neither there is no ray, and the rope is
    // released so that it does not stay active without a stage.
    if (!camera) camera = sky::Camera::main();
    if (!camera) {
        ropeState = RopeShootState::Default;
        ropeIsActive = false;
        return;
    }
    const TargetManager* aim = TargetManager::Instance();
    const sky::Ray ray = aim ? camera->ScreenPointToRay(aim->RopeAimPosition())
                             : sky::Ray(camera->transform().position(), camera->transform().forward());
    const Vector3 dir = Vec3::Normalized(ray.direction);
    // Straight up or down the horizontal reach says nothing: the sine is kept in range, the length capped.
    const float sine = Mathf::Clamp(Vec3::Dot(dir, Vec3::up), -1.0f, 1.0f);
    const float cosine = std::max(std::cos(std::asin(sine)), kMinShotCosine);
    // The reach is measured on the ground plane, so a tilted shot gets a longer ray. With a reach
    // of 40, a level shot is 40 long and one at 60 degrees up is 40 / 0.5 = 80.
    const float length = maxRopeXZDistance / cosine;
    std::vector<sky::RaycastHit> hits = sky::Physics::RaycastAll(
        ray.origin, dir, length, WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask);
    // RaycastAll promises no order, while the loop below stops at the first blocker or usable hit,
    // so the nearest must come first.
    std::stable_sort(hits.begin(), hits.end(), [](const sky::RaycastHit& a, const sky::RaycastHit& b) {
        return a.distance < b.distance;
    });

    // Only the heading is taken, which keeps the hero upright. A nearly vertical shot has no
    // heading to look along and leaves his rotation alone.
    Vector3 flat{dir.x, 0.0f, dir.z};
    if (Vec3::SqrMagnitude(flat) > 1e-8f) {
        const sky::Quaternion facing = Quat::LookRotation(Vec3::Normalized(flat));
        rbody->SetRotation(facing);
        transform().SetRotation(facing);
    }

    Rope* drawn = rope.Get();
    for (const sky::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        // The object behind hit.transform may differ from the collider's own, so both are checked
        // for the Player tag, while the layer is read from the collider.
        SceneObject* hitObject = hit.transform ? hit.transform->sceneObject() : hit.collider->sceneObject();
        const int layer = hit.collider->sceneObject()->layer();
        // A blocker ends the search, and whatever lies behind it counts as missed.
        if (InMask(layer, DoNotShootThroughThisLayerMask)) break;
        // The ray starts at the camera and may cross the hero himself; his colliders and hits no
        // farther than 1 from the origin are passed over.
        if (hit.collider->sceneObject()->CompareTag("Player") || hitObject->CompareTag("Player") ||
            hit.distance <= 1.0f)
            continue;
        // Stored before the layer tests because the Begin stages and their followers read these
        // fields. A hit that suits neither branch does not stop the ray, and a later hit
        // overwrites them.
        target = hit;
        targetCollider = hit.collider;
        targetBody = hit.rigidbody;
        if (!IsSuperFlying && InMask(layer, WallsLayerMask) && IsClimbAngle(hit.normal) && EnableClimbWalls) {
            // The flight aims at the shifted point, while the drawn rope ends at the point really
            // hit.
            target.point = hit.point - targetOffset;
            if (drawn) drawn->ShootTarget(hit.point, ropeExpandTime, ropeStraighteningTime);
            BeginRopeFlyStage();
            PlayRopeSound();
            return;
        }
        if (InMask(layer, DragLayerMask) && animState != AnimState::WallClimb && !_gliding) {
            PlayRopeSound();
            // Kept relative to the object, so the rope's end can follow it while it moves; Drag
            // later uses the same offset as the point to push at.
            movingTargetOffset = hit.point - hitObject->transform().position();
            if (drawn)
                drawn->ShootMovingTarget(hitObject, movingTargetOffset, ropeExpandTime,
                                         ropeStraighteningTime);
            BeginDragStage();
            return;
        }
    }

    PlayRopeSound();
    if (drawn) drawn->ShootFail(dir, length, ropeExpandTime, ropeStraighteningTime);
    // The fail animation is left out in an ordinary jump or fall. Once it plays,
    // RopeAnimationsFinished holds back the next shot.
    if (AnimOnGround || IsSuperFlying)
        if (sky::Animator* animator = MainAnimator.Get()) animator->SetTrigger(RopeFailHash);
    ropeState = RopeShootState::Default;
    ropeIsActive = false;
}

// ---------------------------------------------------------------- flight to a wall

void AnimationController::BeginRopeFlyStage() {
    // This guard keeps one catch from charging stamina twice.
    if (ropeState != RopeShootState::Default) return;
    rbody->SetUseGravity(false);
    SpendRopeStamina();
    startTime = sky::Time::time();
    ropeState = RopeShootState::FlyStarting;
    if (sky::Animator* animator = MainAnimator.Get()) animator->SetTrigger(ShootRopeFlyHash);
    // A start from the ground gets a hop. AnimOnGround is cleared with it, because RopeFlying
    // cancels the flight when it finds it set.
    if (AnimOnGround) {
        velocity.y = 10.0f;
        AnimOnGround = false;
        JumpEvent.Invoke();
    }
}

void AnimationController::RopeFlyStart() {
    if (!(sky::Time::time() - startTime > flyStartDelay)) return;
    // If a wall was met during the delay there is nothing to fly to: climbing starts at once, and
    // the unused trigger is reset so the flight animation does not fire later.
    if (_hasWall) {
        if (sky::Animator* animator = MainAnimator.Get()) animator->ResetTrigger(ShootRopeFlyHash);
        animState = AnimState::WallClimb;
        if (Rope* drawn = rope.Get()) drawn->Disable();
        ropeIsActive = false;
        return;
    }
    // The hop and earlier motion are wiped, so the impulse acts from rest: 600 on a mass of 60
    // gives a speed of 10 towards the target.
    rbody->SetVelocity(Vec3::zero);
    velocity = Vec3::zero;
    if (CameraManager* director = CameraManager::Instance()) director->SetMode(Modes::Type::Fly, true);
    flyCameraEnabled = true;
    const Vector3 impulse = ropeStartForce * targetDirection();
    rbody->AddForce(impulse, sky::ForceMode::Impulse);
    // The step's working copy carries the pull too, or the step's write-back would undo it.
    if (rbody->mass() > 0.0f) velocity += impulse / rbody->mass();
    ropeState = RopeShootState::Flying;
}

void AnimationController::RopeFlying() {
    PlayerDieManager* death = PlayerDieManager::Instance();
    // Switched off again on each step of the flight; the three exits below switch it back on.
    if (death) death->ActivButton(false);
    const Vector3 toTarget = target.point - rbody->position();
    if (Vec3::SqrMagnitude(toTarget) > 1e-8f) {
        const sky::Quaternion look = Quat::LookRotation(Vec3::Normalized(toTarget));
        rbody->SetRotation(look);
        transform().SetRotation(look);
    }
    rbody->AddForce(ropeForce * targetDirection());
    if (auto* weapons = GetComponent<WeaponController>()) weapons->ActivateFists();
    // The working velocity takes over the body's, so the step's write-back does not undo the
    // flight.
    velocity = rbody->velocity();

    // Landing, touching a wall or jumping is tested before arrival, so it cancels the flight even
    // close to the target.
    if (AnimOnGround || _hasWall || input.jump) {
        if (death) death->ActivButton(true);
        RopeFlyCancel();
    } else if (targetDistance() < Vec3::Magnitude(rbody->velocity()) * DeltaTime() * 10.0f) {
        // Arrival means being nearer than ten steps of travel, so a fast hero does not shoot past
        // the point: at speed 30 with a step of 0.02 that is 6.
        if (death) death->ActivButton(true);
        RopeFlyFinish();
    } else if (input.shootRope && RopeCooledDown()) {
        if (death) death->ActivButton(true);
        // ropeIsActive stays true here, so a new catch carries straight on, while a miss clears it
        // and ends the flight.
        ropeState = RopeShootState::Default;
        ShootRope();
    }
}

// Puts the hero on the wall in one move, from RopeFlying on arrival or from RopeContact on touch.
// Both the body and the working velocity are zeroed, or the leftover speed would carry him off.
void AnimationController::RopeFlyFinish() {
    velocity = Vec3::zero;
    rbody->SetVelocity(Vec3::zero);
    ropeState = RopeShootState::Default;
    animState = AnimState::WallClimb;
    ropeIsActive = false;
    // For a wall point at x = 10 with normal (-1, 0, 0) he is placed at x = 9.5, looking towards
    // positive x. A zero normal gives no direction, so his present heading is used.
    const Vector3 place = target.point + target.normal * 0.5f;
    const Vector3 facing = Vec3::SqrMagnitude(target.normal) > 1e-8f ? -target.normal : transform().forward();
    const sky::Quaternion look = Quat::LookRotation(facing, Vec3::up);
    rbody->SetPosition(place);
    rbody->SetRotation(look);
    transform().SetPositionAndRotation(place, look);
    if (Rope* drawn = rope.Get()) drawn->Disable();
}

// RopeFlying pitches the hero towards the target; this levels him again and lets the rope go. His
// velocity is left alone, so he keeps his momentum.
void AnimationController::RopeFlyCancel() {
    Vector3 ahead = rbody->rotation() * Vec3::forward;
    ahead.y = 0.0f;
    if (Vec3::SqrMagnitude(ahead) > 1e-8f) {
        const sky::Quaternion facing = Quat::LookRotation(Vec3::Normalized(ahead));
        rbody->SetRotation(facing);
        transform().SetRotation(facing);
    }
    ropeState = RopeShootState::Default;
    ropeIsActive = false;
    if (Rope* drawn = rope.Get()) drawn->Disable();
}

void AnimationController::RopeContact(const sky::Collision& collision) {
    // The contact list must be checked before front() is called, which is undefined on an empty
    // one.
    if (ropeState != RopeShootState::Flying || !collision.collider || collision.contacts.empty()) return;
    if (!InMask(collision.collider->sceneObject()->layer(), WallsLayerMask)) return;
    // The real contact replaces the aimed point before RopeFlyFinish, which places the hero by
    // these two values. A wall too far from the climbing angle only ends the flight.
    target.point = collision.contacts.front().point;
    target.normal = collision.contacts.front().normal;
    if (IsClimbAngle(target.normal))
        RopeFlyFinish();
    else
        RopeFlyCancel();
}

// ---------------------------------------------------------------- drag

void AnimationController::BeginDragStage() {
    if (ropeState != RopeShootState::Default) return;
    SpendRopeStamina();
    // The same clock serves the flight delay and the drag delay, since only one of the two stages
    // can run.
    startTime = sky::Time::time();
    ropeState = RopeShootState::DragStarting;
    if (sky::Animator* animator = MainAnimator.Get()) animator->SetTrigger(ShootRopeDragHash);
}

void AnimationController::Drag() {
    if (!(sky::Time::time() - startTime > dragDelay)) return;
    if (Rope* drawn = rope.Get()) drawn->Decrease();
    // Released before the catch is examined, so every return below leaves the rope ready for
    // another shot.
    ropeIsActive = false;
    ropeState = RopeShootState::Default;

    // What the shot caught may have gone in the meantime: only live handles are followed.
    sky::RigidBody* hitBody = targetBody.Get();
    sky::Collider* hitCollider = targetCollider.Get();
    SceneObject* dragged = hitBody       ? hitBody->sceneObject()
                           : hitCollider ? hitCollider->sceneObject()
                                         : nullptr;
    if (!dragged) return;

    if (auto* prop = dragged->GetComponent<PseudoDynamicObject>()) {
        // The body is looked up only after the prop is made dynamic. The pull is a velocity
        // change, whatever the mass: at distance 20 the scale is -4 + 20 - 1 = 15.
        prop->ReplaceOnDynamic(Vec3::zero, Vec3::zero);
        if (auto* body = dragged->GetComponent<sky::RigidBody>())
            body->AddForceAtPosition(Vec3::up * dragVerticalSpeedComponent -
                                         targetDirection() * ForceScale(targetDistance()),
                                     target.point, sky::ForceMode::VelocityChange);
        return;
    }
    if (auto* human = dragged->GetComponent<Human>()) {
        SceneObject* ragdoll = nullptr;
        // The ragdoll comes back through the second argument, and the pull goes to it instead of
        // the human. If it stays null, nothing is pushed.
        human->ReplaceOnRagdoll(true, ragdoll, false);
        if (ragdoll)
            Push(ragdoll->GetComponentInChildren<sky::RigidBody>(), kRagdollPushMultiplier,
                 kRagdollPushMultiplier, Vec3::zero);
        return;
    }
    HumanoidStatusNPC* npc = dragged->GetComponent<HumanoidStatusNPC>();
    // The shot may have met a limb, which leads to its owner through RerouteEntity. If that is no
    // HumanoidStatusNPC, the cast gives null and the later cases are tried.
    if (!npc)
        if (auto* part = dragged->GetComponent<BodyPartDamageReciever>())
            npc = dynamic_cast<HumanoidStatusNPC*>(part->RerouteEntity.Get());
    if (npc) {
        if (!npc->Ragdollable) return;
        if (auto* shell = npc->GetComponentInParent<BaseNPC>()) {
            BaseControllerNPC* controller = nullptr;
            // The controller is handed back by reference; only a smart one is given the hero as a
            // target. This happens before the body becomes a ragdoll.
            shell->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
            if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
                smart->AddTarget(player.Get(), false);
                smart->InitBackToDummyLogic();
            }
        }
        npc->ReplaceOnRagdoll(true, Vec3::zero);
        if (SceneObject* hips = npc->GetRagdollHips())
            Push(hips->GetComponent<sky::RigidBody>(), kRagdollPushMultiplier, kRagdollPushMultiplier,
                 Vec3::zero);
        return;
    }
    if (hitBody && dragged->layer() == SmallDynamicLH) {
        SceneObject* hips = dragged;
        // Climbs from the hit part to the object named hips, stopping at the root or after 20
        // parents. If the object reached has no body, the part that was hit is pulled itself.
        for (int level = 0; level < kHipsSearchDepth && hips->name() != kHipsName && hips->parent(); ++level)
            hips = hips->parent();
        const Vector3 offset = hips->transform().position() - hitBody->position();
        sky::RigidBody* pulled = hitBody;
        if (auto* hipsBody = hips->GetComponent<sky::RigidBody>()) {
            for (RagdollWakeUper* wakeUper : hips->GetComponentsInChildren<RagdollWakeUper>(true))
                if (wakeUper->CurrentState != RagdollState::Ragdolled) {
                    wakeUper->SetRagdollWakeUpStatus(false);
                    break;
                }
            pulled = hipsBody;
        }
        Push(pulled, kRagdollPushMultiplier, kRagdollPushMultiplier, offset);
        return;
    }
    sky::RigidBody* body = hitBody ? hitBody : dragged->GetComponentInParent<sky::RigidBody>();
    if (!body) return;
    if (auto* vehicle = body->GetComponentInParent<DrivableVehicle>()) {
        if (vehicle->GetVehicleType() == VehicleType::Car) {
            // Brake torque is cleared so the wheels do not hold the car against the pull.
            for (auto* wheel : vehicle->sceneObject()->GetComponentsInChildren<sky::WheelCollider>(true))
                wheel->brakeTorque = 0.0f;
        } else if (vehicle->GetVehicleType() == VehicleType::Motorbike) {
            if (::DummyDriver* rider = vehicle->DummyDriver.Get()) {
                // The motorbike's constraints are lifted only when it has a rider to drop.
                body->SetConstraints(sky::RigidbodyConstraints::None);
                rider->DropRagdoll(player.Get(), vehicle->transform().up(), false, false, 0.0f);
            }
        }
    }
    // Vehicles and other plain bodies are pushed at the caught point, so an off-centre hit also
    // turns them.
    Push(body, kVehicleDirectionMultiplier, kVehicleUpMultiplier, movingTargetOffset);
}

void AnimationController::Push(sky::RigidBody* r, float directionMultiplier, float upMultiplier,
                               const Vector3& offset) {
    if (!r) return;
    // Old motion is dropped so that the pull alone sets the speed. At distance 20 the scale is 15,
    // which makes 90 along the rope for a ragdoll and 22.5 for a vehicle.
    r->SetVelocity(Vec3::zero);
    const Vector3 change = Vec3::up * dragVerticalSpeedComponent * upMultiplier -
                           targetDirection() * ForceScale(targetDistance()) * directionMultiplier;
    r->AddForceAtPosition(change, r->position() + offset, sky::ForceMode::VelocityChange);
}

// ---------------------------------------------------------------- buttons

void AnimationController::HideShowButtons() {
    // No sprinting on the rope or on a wall.
    if (SceneObject* sprint = SprintButton.Get()) {
        const bool show = !ropeIsActive && animState != AnimState::WallClimb;
        if (sprint->activeSelf() != show) sprint->SetActive(show);
    }
    const Player* hero = player.Get();
    // A missing hero counts as having no stamina.
    const float stamina = hero ? hero->stats.stamina.Current : 0.0f;
    if (stamina >= StaminaCost && animState != AnimState::MoveAim) {
        for (const sky::Ref<SceneObject>& button : ShootRopeButtons)
            if (SceneObject* b = button.Get()) ActivateObjectWithDelay(b, kRopeButtonsDelay);
    } else {
        for (const sky::Ref<SceneObject>& button : ShootRopeButtons)
            if (SceneObject* b = button.Get()) b->SetActive(false);
        // The delay starts from zero the next time the buttons may appear.
        activateTimer = 0.0f;
    }
}

// Must be called on each fixed step, since it counts fixedDeltaTime itself. For one hidden button,
// steps of 0.02 reach a delay of 0.5 after about 25 calls, and the next call shows it.
void AnimationController::ActivateObjectWithDelay(SceneObject* obj, float delay) {
    if (!obj || obj->activeSelf()) return;
    if (activateTimer < delay) {
        activateTimer += sky::Time::fixedDeltaTime();
    } else {
        obj->SetActive(true);
        activateTimer = 0.0f;
    }
}

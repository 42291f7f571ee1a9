// The hero's seat changes: between standing in the world and sitting in a vehicle, the timed jump out of
// a moving one, and the damageable seat that stands for him while he drives.

#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/CharacterSensor.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "city/DriverStatus.h"
#include "combat/WeaponController.h"
#include "foundation/DontGoThroughThings.h"
#include "foundation/PoolManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

// Prefers the reference the hero already holds and searches only when that is empty; the result
// can still be null, so callers check it.
PlayerInteractionsManager* Interactions(const sky::Ref<PlayerInteractionsManager>& known) {
    return known ? known.Get() : PlayerInteractionsManager::Find();
}

} // namespace

// isInOut is true for getting in and false for getting out. The hero's own parts are switched
// first; then the change is either finished at once, by EnterToVehicleInstantly or
// ForcedOutOfTheVehicle, or handed to the motor as an animation. Without a vehicle nothing changes
// and no event fires.
void Player::GetInOutVehicle(bool isInOut, bool force, DrivableVehicle* vehicle, bool crash) {
    if (!vehicle) return;
    const bool on = !isInOut;
    AnimationController* motor = animController.Get();
    auto* animator = GetComponent<sky::Animator>();
    if (motor) motor->SetEnabled(on);
    if (sky::Collider* c = collider.Get()) c->SetEnabled(on);
    if (DontGoThroughThings* guard = dontGoThroughThings.Get()) guard->SetEnabled(on);
    if (::CharacterSensor* sensor = CharacterSensor.Get()) sensor->sceneObject()->SetActive(on);
    // A kinematic body ignores forces and gravity, which a seated hero needs; a transformer's body
    // is left as it is.
    if (!IsTransformer)
        if (sky::RigidBody* body = MainRigidbody()) body->SetKinematic(isInOut);

    if (isInOut) {
        SetEnabled(false);
        if (sky::ParticleSystem* water = WaterEffect.Get()) water->Stop();
        if (::WeaponController* weapons = WeaponController()) weapons->HideWeapon();
    } else {
        if (animator) animator->SetEnabled(true);
        // With an exit animation and no crash the weapon is not brought out here, as the animation
        // is still to play.
        if (!vehicle->HasExitAnimation() || crash) ShowWeapon();
    }

    Vector3 offset = Vec3::zero;
    bool animated = true;
    if (!isInOut) {
        const bool blocked = vehicle->IsDoorBlockedOffset(BlockedLayerMask, this, offset, false);
        // Any one of the three is enough to skip the animation: a blocked door, a crash, or a
        // vehicle that has no exit animation.
        if (blocked || crash || !vehicle->HasExitAnimation()) {
            ForcedOutOfTheVehicle(offset, vehicle);
            vehicle->ResetDriver();
            animated = false;
        }
    } else if (MoveToCarTimer >= MoveToCarTimeout || !vehicle->HasEnterAnimation()) {
        // Once MoveToCarTimer reaches MoveToCarTimeout the hero is seated without animation, even
        // if the vehicle has one; the timer then starts from zero for the next attempt.
        EnterToVehicleInstantly(vehicle);
        MoveToCarTimer = 0.0f;
        animated = false;
    }

    if (animated) {
        vehicle->AnimateGetInOut = true;
        // On the way in offset is still zero, so the side is judged from where the hero stands; on
        // the way out it is judged from his position moved by the offset used in the door test.
        const bool toLeft = vehicle->PointOnTheLeft(transform().position() + offset);
        if (!isInOut && !IsTransformer) {
            transform().SetPosition(vehicle->GetExitPosition(toLeft));
            if (DontGoThroughThings* guard = dontGoThroughThings.Get()) guard->SetPrevPostion();
        }
        if (motor) motor->GetInOutVehicle(vehicle->GetVehicleType(), isInOut, force, toLeft, false, false);
        // The forced way out has already released the driver above, so either way out calls
        // ResetDriver once, after the hero has been placed.
        if (!isInOut) vehicle->ResetDriver();
    }

    CheckReloadOnWakeUp();
    // Fires last, in both directions. After an animated change the motion has only been started by
    // now, so listeners must not take the hero as settled.
    PlayerGetInOutVehicleEvent.Invoke(isInOut);
}

// The way in without animation. The hero's own animator goes off first, and the pose is then set
// by hand unless the vehicle controls it.
void Player::EnterToVehicleInstantly(DrivableVehicle* vehicle) {
    vehicle->AnimateGetInOut = false;
    if (auto* animator = GetComponent<sky::Animator>()) animator->SetEnabled(false);
    const auto& doors = vehicle->VehiclePoints.EnterFromPositions;
    // The first door point is used whichever side the hero came from; with no door points he keeps
    // his place and rotation.
    if (!IsTransformer && !doors.empty() && doors.front()) {
        transform().SetPosition(doors.front()->transform().position());
        transform().SetLocalRotation(sky::Quat::Identity());
    }
    if (vehicle->IsControlsPlayerAnimations()) return;
    AnimationController* motor = animController.Get();
    if (motor) {
        motor->SetGetInTrigger(*vehicle);
        // The main animator must be off before the skeleton is adjusted below, since a running one
        // would write its own pose over it.
        if (sky::Animator* main = motor->MainAnimator.Get()) main->SetEnabled(false);
    }
    if (PlayerInteractionsManager* interactions = Interactions(playerInteractionsManager)) {
        interactions->MoveCharacterToSitPosition(interactions->CharacterHips(), interactions->DriverHips(),
                                                 1.0f);
        interactions->TweakingSkeleton(interactions->CharacterHips(), interactions->DriverHips(), 1.0f);
    }
}

// The way out without animation. The parent link is cut before the hero is placed, so he no longer
// moves with the vehicle; the caller releases the driver afterwards.
void Player::ForcedOutOfTheVehicle(const Vector3& offset, DrivableVehicle* vehicle) {
    sceneObject()->SetParent(nullptr);
    if (auto* animator = GetComponent<sky::Animator>()) animator->Rebind();
    vehicle->AnimateGetInOut = false;
    SetEnabled(true);
    transform().SetPosition(vehicle->transform().position() + offset);
    // Moved by hand: the tunnelling guard must not take the step out for a fall through the car.
    if (DontGoThroughThings* guard = dontGoThroughThings.Get()) guard->SetPrevPostion();
    if (AnimationController* motor = animController.Get()) {
        // No animation will run these two steps, so they are called back to back to take the motor
        // through the whole exit.
        motor->ExitAnimStart();
        motor->ExitAnimEnd();
    }
}

// Starts the timed jump, replacing one still running. The vehicle argument serves only to release
// the driver; the routine takes its vehicle from LastDrivableVehicle.
void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool,
                                bool jumpInAir, bool revertYRotateOnFinish, DrivableVehicle* vehicle) {
    if (IsTransformer) return;
    // One jump at a time: a death in the seat right after a jump-out must not throw the body twice.
    if (jumpOut) StopRoutine(jumpOut);
    jumpOut = {};
    jumpOut = StartRoutine(
        JumpOut(canWakeUp, animationTimeLength, isReplaceOnRagdoll, jumpInAir, revertYRotateOnFinish));
    if (vehicle) vehicle->ResetDriver();
}

// Works in three stages: start the animation, move the hero to the jump-out point one fixed step
// later, and after animationTimeLength seconds give him back his physics or turn him into a
// ragdoll.
sky::Routine Player::JumpOut(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                             bool jumpInAir, bool revertYRotateOnFinish) {
    AnimationController* motor = animController.Get();
    PlayerInteractionsManager* interactions = Interactions(playerInteractionsManager);
    // Held as a Ref because the routine waits across frames and the vehicle may be gone by then;
    // it is tested again at each later use.
    const sky::Ref<DrivableVehicle> vehicle =
        interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
    if (motor) {
        motor->tweakStart = false;
        motor->SetEnabled(true);
        motor->ExitAnimStart();
    }
    if (auto* animator = GetComponent<sky::Animator>()) animator->SetEnabled(true);
    if (motor && vehicle)
        motor->GetInOutVehicle(vehicle->GetVehicleType(), false, false, true, true, jumpInAir);
    co_await sky::Wait::FixedStep();

    // A hero who is already dead is not moved to the jump-out point.
    if (vehicle && vehicle->VehiclePoints.JumpOutPosition && !Dead) {
        transform().SetPosition(vehicle->VehiclePoints.JumpOutPosition->transform().position());
        if (DontGoThroughThings* guard = dontGoThroughThings.Get()) guard->SetPrevPostion();
    }
    if (CameraManager* director = CameraManager::Instance()) director->SetCameraTarget(&transform());
    // The collider, body and sensor are switched back only after this wait, so this routine does
    // not restore his collisions while the jump plays.
    co_await sky::Wait::Seconds(animationTimeLength);

    sceneObject()->SetParent(nullptr);
    if (sky::Collider* c = collider.Get()) c->SetEnabled(true);
    if (sky::RigidBody* body = MainRigidbody()) body->SetKinematic(false);
    SetEnabled(true);
    if (::CharacterSensor* sensor = CharacterSensor.Get()) sensor->sceneObject()->SetActive(true);
    if (motor) motor->ExitAnimEnd();

    if (isReplaceOnRagdoll) {
        ReplaceOnRagdoll(canWakeUp, false);
        // The hips are asked for after the replacement, and both the camera and the push below are
        // skipped if there are none.
        sky::Transform* hipsBone = GetRagdollHips();
        if (CameraManager* director = CameraManager::Instance(); director && hipsBone)
            director->SetCameraTarget(hipsBone);
        if (hipsBone)
            if (auto* hipsBody = hipsBone->sceneObject()->GetComponent<sky::RigidBody>()) {
                const sky::RigidBody* car = vehicle ? vehicle->MainRigidbody() : nullptr;
                const Vector3 carVelocity = car ? car->velocity() : Vec3::zero;
                // VelocityChange ignores mass. A car moving at 10 along z gives the hips 30 along
                // z and 0.2 up; without a car body only the 0.2 up remains.
                hipsBody->AddForce(carVelocity * 3.0f + Vec3::up * 0.2f, sky::ForceMode::VelocityChange);
            }
    }
    if (revertYRotateOnFinish) {
        transform().SetForward(-transform().forward());
        // The hero has been turned by now, so the camera takes his new heading and not the one he
        // jumped with.
        if (sky::SceneObject* camera = cam.Get()) camera->transform().SetForward(transform().forward());
    }
    // The guard comes back after the moves above and starts from the present position, so the jump
    // is not measured as one long step.
    if (DontGoThroughThings* guard = dontGoThroughThings.Get()) {
        guard->SetEnabled(true);
        guard->SetPrevPostion();
    }
    ResetRotation();
    jumpOut = {};
}

// Getting in takes a seat from the pool, hangs it on the vehicle and makes it the current driver;
// getting out gives it back and does not need the vehicle argument.
void Player::ProceedDriverStatus(DrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime) {
    if (!isGettingIn) {
        // A seat that is still waiting to show up must not show up after the hero has left.
        CancelInvoke("DelayedDriverStatusActivator");
        if (DriverStatus* seat = InitiatedDriverStatus.Get())
            if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(seat->sceneObject());
        InitiatedDriverStatus.Reset();
        return;
    }
    if (!vehicle || DriverStatusPrefab.empty() || !PoolManager::HasInstance()) return;
    PoolManager& pool = PoolManager::Instance();
    sky::SceneObject* seatObject = pool.GetFromPool(DriverStatusPrefab);
    auto* seat = seatObject ? seatObject->GetComponentInChildren<DriverStatus>(true) : nullptr;
    // A template without a DriverStatus is of no use as a seat, so its object goes straight back
    // to the pool.
    if (!seat) {
        if (seatObject) pool.ReturnToPool(seatObject);
        return;
    }
    initiatedDriverStatusGO = seatObject;
    // The pool event can run long after this call, so it holds Refs and checks each one instead of
    // keeping raw pointers.
    const sky::Ref<DrivableVehicle> car = vehicle;
    const sky::Ref<DriverStatus> seatRef = seat;
    const sky::Ref<Player> self = this;
    pool.AddBeforeReturnEvent(
        seatObject, PoolEventProcessor::PoolEvent([car, seatRef, self](sky::SceneObject*) {
            if (DriverStatus* s = seatRef.Get())
                if (DrivableVehicle* v = car.Get())
                    s->DamageEvent.Remove(v, &DrivableVehicle::OnDriverStatusDamageEvent);
            if (Player* hero = self.Get()) hero->initiatedDriverStatusGO.Reset();
        }));

    seatObject->SetParent(vehicle->sceneObject(), false);
    const VehicleSpecific* model = vehicle->VehicleSpecificModel();
    // The seat is already parented, so these values are relative to the vehicle; without a model
    // it sits at the vehicle's origin.
    seatObject->transform().SetLocalPosition(model ? model->PlayerDriverStatusPosition : Vec3::zero);
    seatObject->transform().SetLocalRotation(
        sky::Quat::Euler(model ? model->PlayerDriverStatusRotation : Vec3::zero));
    InitiatedDriverStatus = seat;
    // Paired with the Remove in the pool event above; without that, a reused seat would still
    // report damage to its former vehicle.
    seat->DamageEvent.Add(vehicle, &DrivableVehicle::OnDriverStatusDamageEvent);
    seat->Init(sceneObject(), vehicle->DriverIsVulnerable());
    vehicle->CurrentDriver = seat;
    // The seat is fully set up before it is hidden, so the delayed call only has to show it. A
    // delay of zero or less skips the hiding.
    if (delayedActivateTime > 0.0f) {
        seatObject->SetActive(false);
        Invoke("DelayedDriverStatusActivator", delayedActivateTime,
               [this] { DelayedDriverStatusActivator(); });
    }
}

void Player::DelayedDriverStatusActivator() {
    // The pool event clears this reference, so a call that comes after the seat was returned does
    // nothing.
    if (sky::SceneObject* seat = initiatedDriverStatusGO.Get()) seat->SetActive(true);
}

/*
 * Turns a pilot's inputs into animator parameters for a mech. Awake hashes the parameter names and
 * finds the components the other methods use. StandUp enables the animator for a ride and Down
 * switches it off again after a delay; Move sets the walking values, the one-shot turns and the
 * shooting flag from the inputs it is given.
 */
#include "vehicles/MechAnimationController.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechGunController.h"

#include <cmath>

using sky::Animator;

void MechAnimationController::Awake() {
    forwardHash = Animator::StringToHash(ForwardName);
    turnHash = Animator::StringToHash(TurnName);
    upHash = Animator::StringToHash(UpName);
    downHash = Animator::StringToHash(DownName);
    right90Hash = Animator::StringToHash(Right90Name);
    left90Hash = Animator::StringToHash(Left90Name);
    turn180Hash = Animator::StringToHash(Turn180Name);
    makeShootHash = Animator::StringToHash(MakeShootName);
    if (!animator) animator = GetComponent<Animator>();
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    if (!drivableMech) drivableMech = GetComponent<DrivableMech>();
}

void MechAnimationController::StandUp() {
    // A pilot back before the sit-down ended keeps his animator.
    CancelInvoke(SwitchOffInvoke);
    transform().SetRotation(sky::Quat::Identity());
    Animator* a = animator.Get();
    if (!a) return;
    a->SetEnabled(true);
    a->SetTrigger(upHash);
}

void MechAnimationController::Down() {
    if (Animator* a = animator.Get()) a->SetTrigger(downHash);
    // The delayed call holds its own reference and checks it, so an animator gone by then is
    // skipped. The delay lets the sit-down play before the animator stops.
    sky::Ref<Animator> target = animator;
    Invoke(SwitchOffInvoke, SitDownTime, [target] {
        if (Animator* a = target.Get()) a->SetEnabled(false);
    });
}

void MechAnimationController::Move(const MechInputs& inputs) {
    Animator* a = animator.Get();
    if (!a) return;
    a->SetFloat(forwardHash, inputs.move.y);
    a->SetFloat(turnHash, inputs.move.x);
    if (isSpider) return;

    makeShoot = false;
    // One press gives one turn: the first call with right90 held sets the trigger and closes the
    // latch, and later calls set none until both buttons are up and the stick is no longer pulled
    // back. Right wins over left, and both win over turning round.
    if (buttonsAvailableForUse) {
        if (inputs.right90) {
            a->SetTrigger(right90Hash);
            buttonsAvailableForUse = false;
        } else if (inputs.left90) {
            a->SetTrigger(left90Hash);
            buttonsAvailableForUse = false;
        } else if (inputs.move.y <= turnBackInputValue) {
            a->SetTrigger(turn180Hash);
            buttonsAvailableForUse = false;
        }
    }
    if (!inputs.right90 && !inputs.left90 && inputs.move.y >= turnBackInputValue)
        buttonsAvailableForUse = true;

    const bool standing = inputs.move.y < StandingInput && std::fabs(inputs.move.x) < StandingInput;
    if (standing && inputs.fire) {
        const DrivableMech* mech = drivableMech.Get();
        const MechGunController* guns = mech ? mech->GunController() : nullptr;
        const sky::Camera* view = sky::Camera::main();
        if (guns && view && guns->DirectionPermittedForShooting(view->transform().forward()))
            makeShoot = true;
    }
    // Written on each call that gets this far, so the flag falls as soon as one condition fails.
    a->SetBool(makeShootHash, makeShoot);
}

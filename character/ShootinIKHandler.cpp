/*
 * Three pieces cooperate here across frames. When a grip is enabled it finds the handler, switches
 * its IK on and copies the references to the hero's hand target and elbow hint. Its Update then
 * moves those two objects onto the gun, and the handler's IK pass reads their positions back and
 * hands them to the Animator as goals. Disabling the grip only clears the flag, so the targets
 * stay where they last were.
 */
#include "character/ShootinIKHandler.h"

#include "character/AnimationController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

void ShootinIKHandler::Start() {
    if (!anim) anim = GetComponent<sky::Animator>();
    if (!animationController) animationController = GetComponent<AnimationController>();
}

void LeftHandGrip::PullLeftHand(sky::Animator& animator) const {
    if (const sky::SceneObject* target = leftIKHandTarget.Get()) {
        animator.SetIKPositionWeight(sky::IKGoal::LeftHand, ikWeightHand);
        animator.SetIKPosition(sky::IKGoal::LeftHand, target->transform().position());
        animator.SetIKRotation(sky::IKGoal::LeftHand, target->transform().rotation());
    }
    if (const sky::SceneObject* hint = leftIKHandHint.Get()) {
        animator.SetIKHintPositionWeight(sky::IKHint::LeftElbow, ikWeightElbow);
        animator.SetIKHintPosition(sky::IKHint::LeftElbow, hint->transform().position());
    }
}

void ShootinIKHandler::OnIKPass(sky::Animator& animator, int) {
    const AnimationController* motor = animationController.Get();
    // The flag says a grip is out and the motor says the hero is aiming; both are needed, so a
    // lowered gun leaves the hand to its normal animation.
    if (!DoIKAnimation || !motor || !motor->IsAming()) return;
    PullLeftHand(animator);
}

void IKPointOnGun::OnEnable() {
    IKHandler = sky::FindObjectOfType<ShootinIKHandler>();
    ShootinIKHandler* handler = IKHandler.Get();
    if (!handler) return;
    handler->DoIKAnimation = true;
    // Copied once per enable: a target assigned to the handler later is not followed until the
    // grip is enabled again.
    LeftHandTargetOnPlayer = handler->leftIKHandTarget.Get();
    LeftHandHintOnPlayer = handler->leftIKHandHint.Get();
}

void IKPointOnGun::OnDisable() {
    if (ShootinIKHandler* handler = IKHandler.Get()) handler->DoIKAnimation = false;
}

void IKPointOnGun::Update() {
    if (sky::SceneObject* target = LeftHandTargetOnPlayer.Get()) {
        target->transform().SetPosition(transform().position());
        target->transform().SetRotation(transform().rotation());
    }
    const sky::SceneObject* gunHint = LeftHandHintOnWeapon.Get();
    sky::SceneObject* hint = LeftHandHintOnPlayer.Get();
    if (gunHint && hint) hint->transform().SetPosition(gunHint->transform().position());
}

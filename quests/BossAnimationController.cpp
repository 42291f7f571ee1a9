/*
 * Feeds a boss's animator from a few plain fields and runs one action clip at a time. PlayAction
 * puts the clip in the override controller and stores a release callback; Update passes the
 * request to the animator; the clip's events then come back by name, Action running the callback
 * and EndAction dropping the request. A clip has to raise both events, or ActionBusy stays true
 * and blocks the next attack.
 */
#include "quests/BossAnimationController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"

namespace Game::Mission::Boss {

void BossAnimationController::Awake() {
    moveSpeedHash = sky::Animator::StringToHash("Velocity");
    dieHash = sky::Animator::StringToHash("Die");
    actionHash = sky::Animator::StringToHash("DoAction");
    if (!m_MainAnimator) m_MainAnimator = GetComponentInChildren<sky::Animator>(true);
    if (sky::Animator* animator = m_MainAnimator.Get(); animator && animator->controller()) {
        // The override wraps the animator's own controller, so PlayAction can exchange the clip in
        // one slot while the states stay as authored. Without an animator or controller it stays
        // null and PlayAction skips the exchange.
        animatorOverrideController =
            sky::AnimatorController::CreateOverride(animator->controller(), OverrideName);
        animator->SetController(animatorOverrideController);
    }
    SetHandler("StartAction", [this] { StartAction(); });
    SetHandler("Action", [this] { Action(); });
    SetHandler("EndAction", [this] { EndAction(); });
}

void BossAnimationController::Update() {
    sky::Animator* animator = m_MainAnimator.Get();
    if (!animator || !animator->controller()) return;
    animator->SetFloat(moveSpeedHash, m_Speed);
    animator->SetBool(actionHash, m_Action);
    animator->SetBool(dieHash, m_Die);
}

bool BossAnimationController::AnimatorIsPlaying() const {
    const sky::Animator* animator = m_MainAnimator.Get();
    return animator && animator->controller() && animator->GetCurrentStateInfo(0).normalizedTime < 1.0f;
}

bool BossAnimationController::AnimatorIsPlaying(const std::string& stateName) const {
    // The first overload must succeed before m_MainAnimator is dereferenced; the short circuit
    // covers a missing animator.
    return AnimatorIsPlaying() && m_MainAnimator->GetCurrentStateInfo(0).IsName(stateName);
}

bool BossAnimationController::ActionIsPlaying() const {
    return AnimatorIsPlaying(ActionStateName);
}

// The three tests cover different moments: m_Action holds from the request, before the animator
// has entered the state; the delegate holds until the release event; the state test holds while
// the clip plays out after EndAction.
bool BossAnimationController::ActionBusy() const {
    return ActionIsPlaying() || m_Action || static_cast<bool>(ActionDelegate);
}

void BossAnimationController::PlayAction(std::shared_ptr<const sky::AnimationClip> clip,
                                         DoAction actionDelegate) {
    m_Action = true;
    if (animatorOverrideController)
        animatorOverrideController->SetOverrideClip(ActionAnimationClipName, clip);
    ActionDelegate = std::move(actionDelegate);
}

void BossAnimationController::StartAction() {
    sky::Log::Info("StartAction");
}

void BossAnimationController::Action() {
    sky::Log::Info("Action");
    if (ActionDelegate) {
        // The delegate is moved out and cleared before the call, so it runs once per request, and
        // a new action requested from inside the callback is not wiped afterwards.
        DoAction release = std::move(ActionDelegate);
        ActionDelegate = nullptr;
        release();
    }
}

void BossAnimationController::EndAction() {
    m_Action = false;
    sky::Log::Info("EndAction");
}

} // namespace Game::Mission::Boss

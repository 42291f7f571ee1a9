/*
 * Makes a canvas group follow an animator's open or closed state. Each LateUpdate asks isOpening
 * for the target and moves m_visibility towards it, then Apply copies the result to the group.
 * Opacity changes gradually, while interaction switches as soon as the target state does.
 */
#include "platform/ui/PanelAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace sky {

std::shared_ptr<AnimatorController> PanelAnimation::Controller(float transitionSeconds) {
    return AnimatorControllerBuilder("Panel")
        .Bool(OpenParameter)
        .Layer("Base")
        .State(ClosedState)
        .State(OpenState)
        .Transition(ClosedState, OpenState)
        .If(OpenParameter)
        .Duration(transitionSeconds)
        .Transition(OpenState, ClosedState)
        .IfNot(OpenParameter)
        .Duration(transitionSeconds)
        .Build();
}

PanelAnimation* PanelAnimation::AddTo(SceneObject* panel) {
    auto* animator = panel->GetComponent<Animator>();
    // An animator already present keeps its own controller; its update mode is still changed.
    if (!animator) animator = panel->AddComponent<Animator>(Controller());
    animator->updateMode = Animator::UpdateMode::Unscaled;
    if (!panel->GetComponent<CanvasGroup>()) panel->AddComponent<CanvasGroup>();
    return panel->AddComponent<PanelAnimation>();
}

bool PanelAnimation::isOpening() const {
    if (!m_animator || !m_animator->isInitialized()) return false;
    // During a blend the state being entered decides, so a closing panel stops counting as open
    // when the blend begins.
    const AnimStateInfo state =
        m_animator->IsInTransition(0) ? m_animator->GetNextStateInfo(0) : m_animator->GetCurrentStateInfo(0);
    return state.IsName(OpenState);
}

void PanelAnimation::Awake() {
    m_animator = GetComponent<Animator>();
    m_group = GetComponent<CanvasGroup>();
    // Starts at the end value, without a fade.
    m_visibility = isOpening() ? 1.0f : 0.0f;
    Apply();
}

void PanelAnimation::LateUpdate() {
    if (!m_animator) m_animator = GetComponent<Animator>();
    if (!m_group) m_group = GetComponent<CanvasGroup>();
    float target = isOpening() ? 1.0f : 0.0f;
    // A 0.05 s frame with a 0.25 s fade moves 0.2, so five frames complete it; a duration of zero
    // jumps at once.
    float step = fadeDuration > 0.0f ? Time::unscaledDeltaTime() / fadeDuration : 1.0f;
    m_visibility = Mathf::MoveTowards(m_visibility, target, step);
    Apply();
}

void PanelAnimation::Apply() {
    if (!m_group) return;
    bool open = isOpening();
    m_group->SetAlpha(m_visibility);
    m_group->interactable = open;
    m_group->blocksRaycasts = open;
}

} // namespace sky

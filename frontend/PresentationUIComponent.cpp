/*
 * Fades a widget in and slides it to its local origin, both driven by one progress value. Enabling
 * restarts the entrance and clears the delay, so SetActivationDelay has to be called after that.
 */
#include "frontend/PresentationUIComponent.h"

#include "platform/core/Time.h"

void PresentationUIComponent::Awake() {
    if (m_AnimationTarget) return;
    m_AnimationTarget = GetComponent<sky::CanvasGroup>();
    if (!m_AnimationTarget) m_AnimationTarget = sceneObject()->AddComponent<sky::CanvasGroup>();
}

void PresentationUIComponent::OnEnable() {
    if (m_AnimationTarget) m_AnimationTarget->SetAlpha(0.0f);
    m_AnimationProgress = 0.0f;
    m_Delay = 0.0f;
}

void PresentationUIComponent::Update() {
    sky::CanvasGroup* target = m_AnimationTarget.Get();
    if (!target || !m_Config) return;
    const float dt = sky::Time::unscaledDeltaTime();
    if (m_Delay > 0.0f) {
        m_Delay -= dt;
        target->SetAlpha(0.0f);
        return;
    }
    // Progress stops growing once past 1, leaving the curve to hold the final look.
    if (m_AnimationProgress <= 1.0f) m_Config->IncreaseAnimationProgress(m_AnimationProgress, dt);
    const float v = m_Config->EvaluateAnimation(m_AnimationProgress);
    target->SetAlpha(v);
    // At opacity 0.25 and a slide of 40 the widget is still 30 units away.
    const float offset = (1.0f - v) * m_Config->DeltaPosition();
    target->transform().SetLocalPosition(m_Config->Axis() == MoveAxis::X ? sky::Vector3(offset, 0.0f, 0.0f)
                                                                         : sky::Vector3(0.0f, offset, 0.0f));
}

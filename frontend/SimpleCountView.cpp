/*
 * Polls a counter at the counter's own interval for a visible flag and a label, while each frame
 * moves the progress toward that flag and turns it into alpha and offset.
 */
#include "frontend/SimpleCountView.h"

#include "platform/core/Time.h"

namespace {
// How far the badge slides in from the side.
constexpr float SlideDistance = 50.0f;
} // namespace

void SimpleCountView::OnEnable() {
    m_AnimaitonProgress = 0.0f;
    // The first poll waits a full delay, and the badge stays hidden until then.
    lastUpdate = sky::Time::unscaledTime() + UpdateDelay();
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(0.0f);
    visible = false;
}

void SimpleCountView::Update() {
    const float now = sky::Time::unscaledTime();
    if (m_Counter && lastUpdate < now) {
        lastUpdate = now + UpdateDelay();
        visible = m_Counter->NeedShow();
        if (m_CountLabel) m_CountLabel->text = m_Counter->GetValue();
    }
    const float step = m_AnimationSpeed * sky::Time::unscaledDeltaTime();
    // Progress can pass 0 or 1 by up to one step before it stops.
    if (visible && m_AnimaitonProgress <= 1.0f)
        m_AnimaitonProgress += step;
    else if (!visible && m_AnimaitonProgress >= 0.0f)
        m_AnimaitonProgress -= step;
    Apply(m_AlphaCurve.Evaluate(m_AnimaitonProgress));
}

void SimpleCountView::Apply(float alpha) {
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(alpha);
    // An alpha of 0.2 leaves the holder 40 units to the side; 1 brings it to zero.
    if (m_ViewHolder)
        m_ViewHolder->transform().SetLocalPosition({(1.0f - alpha) * SlideDistance, 0.0f, 0.0f});
}

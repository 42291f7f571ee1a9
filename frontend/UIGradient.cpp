/*
 * Each enable restarts the clock at zero and looks the graphic up again, replacing any assigned
 * one.
 */
#include "frontend/UIGradient.h"

#include "platform/core/Time.h"

void UIGradient::OnEnable() {
    t = 0.0f;
    m_Graphic = GetComponent<sky::Graphic>();
}

void UIGradient::Update() {
    t += speed * sky::Time::unscaledDeltaTime();
    if (sky::Graphic* graphic = m_Graphic.Get()) graphic->color = m_Gradient.Evaluate(animCurve.Evaluate(t));
}

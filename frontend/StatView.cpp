/*
 * Prepares a slider's range and moves its value by a share of the remaining distance on each
 * frame.
 */
#include "frontend/StatView.h"

#include "platform/core/Time.h"

void StatView::SetSlider(float min, float max) {
    if (!m_Slider) return;
    m_Slider->SetMinValue(min);
    m_Slider->SetMaxValue(max);
    m_Slider->SetValue(min);
}

void StatView::Update() {
    if (!m_Slider) return;
    // The clamp keeps a long frame from overshooting: 0.6 seconds at speed 2 gives 1, which lands
    // on the target.
    const float t = sky::Mathf::Clamp01(sky::Time::unscaledDeltaTime() * m_SliderFillSpeed);
    m_Slider->SetValue(sky::Mathf::Lerp(m_Slider->value(), sliderValue, t));
}

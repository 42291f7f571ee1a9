/*
 * Applies look and opacity to a marker's parts, skipping a part that isn't assigned, and animates
 * the tint in real time.
 */
#include "frontend/UIMarkView.h"

#include "platform/core/Time.h"

#include <cmath>

sky::RectTransform* UIMarkViewBase::Rect() {
    if (!m_Rect) m_Rect = GetComponent<sky::RectTransform>();
    return m_Rect.Get();
}

void UIMarkViewBase::Hide(bool hide) {
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(hide ? 0.0f : 1.0f);
}

sky::Color UIMarkViewBase::IconColor() const {
    return m_Image ? m_Image->color : sky::Color::White();
}

void UIMarkViewBase::SetIconColor(const sky::Color& color) {
    if (m_Image) m_Image->color = color;
}

void UIMarkViewBase::SetIconSprite(const std::string& sprite) {
    if (m_Image) m_Image->sprite = sprite;
}

void UIMarkView::UpdateDistanceLabel(float distance) {
    // The fraction is cut off, so moving from 12.9 to 12.3 keeps "12 M" and builds no new string.
    const int metres = static_cast<int>(std::trunc(distance));
    if (metres == lastDistance) return;
    lastDistance = metres;
    if (m_DistanceLabel) m_DistanceLabel->text = std::to_string(metres) + " M";
}

void UIMarkView::Update() {
    const float t = sky::Mathf::Clamp01(m_Curve.Evaluate(sky::Time::unscaledTime()));
    // Blends from A at 0 to B at 1, replacing on each update any colour set through SetIconColor.
    SetIconColor(m_ColorA + (m_ColorB + m_ColorA * -1.0f) * t);
}

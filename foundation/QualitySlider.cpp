/*
 * Keeps slider and stored far clip plane in step: moves go to QualityManager, and quality changes
 * come back through its event.
 */
#include "foundation/QualitySlider.h"

#include "foundation/QualityManager.h"

void QualitySlider::ChangeValue(float value) {
    if (ApplyNow)
        QualityManager::Instance().ChangeCameraCliping(value);
    else
        QualityManager::StoreFarClipPlane(static_cast<int>(value));
}

void QualitySlider::UpdateSlider() {
    // Without notifying: showing the stored value is not a move of the player's.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(QualityManager::FarClipPlane()));
}

void QualitySlider::Awake() {
    slider = GetComponentInChildren<sky::Slider>(true);
    if (!slider) return;
    slider->SetMaxValue(static_cast<float>(QualityManager::MaxFarClipPlane));
    slider->SetMinValue(static_cast<float>(QualityManager::MinFarClipPlane));
    UpdateSlider();
    // Added after range and value are set, so that this setup is not stored as a move.
    slider->onValueChanged.AddListener(this, &QualitySlider::ChangeValue);
    QualityManager::updateQuality.Add(this, &QualitySlider::UpdateSlider);
}

void QualitySlider::OnEnable() {
    UpdateSlider();
}

void QualitySlider::OnDestroy() {
    QualityManager::updateQuality.Remove(this, &QualitySlider::UpdateSlider);
}

/*
 * Ties the slider on its own object to the quality settings: Awake finds it and listens for
 * changes, and Start then shows the stored limit.
 */
#include "city/TrafficSlider.h"

#include "foundation/QualityManager.h"

void TrafficSlider::ChangeDensity(float density) {
    const int count = static_cast<int>(density);
    QualityManager::SetCountPedestrians(count);
    QualityManager::SetCountVehicles(count);
}

void TrafficSlider::UpdteValue() {
    if (sky::Slider* slider = DensitySlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(QualityManager::CountPedestrians()));
}

void TrafficSlider::Awake() {
    DensitySlider = GetComponent<sky::Slider>();
    if (sky::Slider* slider = DensitySlider.Get())
        slider->onValueChanged.AddListener(this, &TrafficSlider::ChangeDensity);
}

void TrafficSlider::Start() {
    UpdteValue();
}

void TrafficSlider::OnDestroy() {
    // The reference is static, so a slider registered since by another instance is left in place.
    if (DensitySlider.Get() == GetComponent<sky::Slider>()) DensitySlider.Reset();
}

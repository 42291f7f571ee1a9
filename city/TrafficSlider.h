#pragma once
// The settings screen's traffic density slider: one value for both traffic limits of the quality settings.

#include "platform/core/Component.h"
#include "platform/ui/Selectable.h"

class TrafficSlider : public sky::Component {
public:
    // The slider of the live traffic slider (none while no settings screen is up).
    static inline sky::Ref<sky::Slider> DensitySlider;

    // Stores the integer part of `density` as both the pedestrian and the vehicle limit.
    void ChangeDensity(float density);
    // Shows the stored pedestrian limit on the slider, without reporting it back as a change.
    static void UpdteValue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

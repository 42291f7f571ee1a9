#pragma once
// One stat row of the item info panels: icon, name and a bar that eases toward its target in real time.

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <string>

class StatView : public sky::Component {
public:
    sky::Ref<sky::Image> m_Icon;
    sky::Ref<sky::Text> m_StatName;
    sky::Ref<sky::Slider> m_Slider;
    float m_SliderFillSpeed = 2.0f;
    float sliderValue = 0.0f;

    void SetIcon(const std::string& sprite) {
        if (m_Icon) m_Icon->sprite = sprite;
    }
    void SetName(const std::string& name) {
        if (m_StatName) m_StatName->text = name;
    }
    // The bar's range, with the bar at its start.
    void SetSlider(float min, float max);
    // The value the bar eases toward.
    void SetValue(float value) { sliderValue = value; }

    void Update() override;
};

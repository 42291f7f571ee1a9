#pragma once
// The look pad: while a finger is down on it, writes each frame how that finger moved (by its control
// style) times the sensitivity.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

#include <string>

class TouchPad : public sky::Component, public sky::IPointerDownHandler, public sky::IPointerUpHandler {
public:
    AxisOption AxesToUse = AxisOption::Both;
    float Sensitivity = 1.0f;
    ControlStyle ControlType = ControlStyle::Look;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";

    bool dragging = false;
    int pointerData = 0; // id of the tracked pointer
    sky::Vector2 onDownPosition{0.0f};
    sky::Vector2 previousTouchPos{0.0f};
    sky::Vector2 pointerDelta{0.0f};
    float maxScreenSide = 0.0f;
    sky::Vector2 lastInput{0.0f};

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    AxisPair axes;
};

#pragma once
// Small button-driven widgets: an axis set by interface buttons, a button that pushes an axis towards a
// value while pressed, and an interface button clicked by a named virtual button.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace sky {
class Button;
}

class ControlButtonManager : public sky::Component {
public:
    std::string AxisName = "Vertical";

    ControlButtonManager();
    // Reached by interface button events through the "SetAxis" handler (a float argument).
    void SetAxis(float value);
    float GetAxis() const { return axis.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    WidgetAxis axis;
};

class AxisTouchButton : public sky::Component,
                        public sky::IPointerDownHandler,
                        public sky::IPointerUpHandler {
public:
    std::string axisName = "Horizontal";
    float axisValue = 1.0f;
    float responseSpeed = 3.0f;
    float returnToCentreSpeed = 3.0f; // kept for the layout; not used
    sky::Ref<AxisTouchButton> pairedWith;

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void FindPairedButton();
    void MoveAxisTowards(float target);
    WidgetAxis axis;
};

class InputButton : public sky::Component {
public:
    std::string InputButtonName;

    void Update() override;

private:
    sky::Ref<sky::Button> button;
};

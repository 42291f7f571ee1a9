#pragma once
// The aim-and-fire area: while a finger is on it, its buttons ("Aim", "Fire") are held and the look is
// handed from the rotate pad to the area's floating stick.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

#include <string>
#include <vector>

class TouchPad;
class JoyPad;
namespace sky {
class ButtonHandler;
}

class LookControlsSwitcher : public sky::Component,
                             public sky::IPointerDownHandler,
                             public sky::IPointerUpHandler {
public:
    sky::Ref<::TouchPad> TouchPad;
    sky::Ref<::JoyPad> JoyPad;
    sky::Ref<sky::ButtonHandler> ButtonHandler;
    std::vector<std::string> InputButtons{"Aim", "Fire"};

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
    // Look back to the rotate pad, buttons released.
    void ResertLookControlsSwitcher();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    FocusWatch focus;
};

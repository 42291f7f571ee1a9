#pragma once
// A floating stick with a pad mode, for looking while aiming: stick and base appear under the finger and
// the base trails the thumb. With the pad on, each frame writes the finger's movement (by its style);
// when that is zero and the stick is on, the stick's offset with a dead zone is written instead.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

#include <string>

class JoyPad : public sky::Component, public sky::IPointerDownHandler, public sky::IPointerUpHandler {
public:
    int MovementRange = 100;
    sky::Ref<sky::SceneObject> Thumb;
    sky::Ref<sky::SceneObject> Base;
    AxisOption AxesToUse = AxisOption::Both;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    ControlStyle PadControlStyle = ControlStyle::Swipe;
    bool UseJoy = true;
    float JoySensitivity = 1.0f;
    float JoySensitivityLimit = 0.0f; // dead zone, as a fraction of the range
    float Multipler = 1.0f;
    bool UsePad = true;

    sky::Vector2 onDownPosition{0.0f};
    sky::Vector2 pointerDelta{0.0f};
    sky::Vector2 previousTouchPos{0.0f};
    bool dragging = false;
    int pointerData = 0; // id of the tracked pointer
    float maxScreenSide = 0.0f;

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
    // Thumb and base back to rest, tracking off, axes at zero.
    void ResetPad();
    void ResetPositions();

    void Awake() override;
    // Also run by the look switcher, since the pad usually starts switched off.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(const sky::Vector2& p);

    AxisPair axes;
    WidgetPart thumb, base;
    FocusWatch focus;
    sky::Vector2 m_lastPosition{0.0f};
};

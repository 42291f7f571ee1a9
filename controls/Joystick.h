#pragma once
// The move stick: the thumb follows the finger within a circle around the base and writes the offset,
// per axis, as a fraction of the range through a response curve. A floating stick shows up under the
// finger on the press and writes from the first drag.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

#include <string>

class Joystick : public sky::Component,
                 public sky::IPointerDownHandler,
                 public sky::IPointerUpHandler,
                 public sky::IDragHandler,
                 public sky::IEndDragHandler {
public:
    bool DebugLog = false;
    int MovementRange = 100;
    sky::Ref<sky::SceneObject> Thumb;
    sky::Ref<sky::SceneObject> Base;
    bool StaticPosition = false;
    sky::AnimationCurve InputModefaer = sky::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // The last value written (x horizontal, y vertical).
    sky::Vector2 value() const { return m_value; }

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
    void OnDrag(sky::PointerEventData& eventData) override;
    void OnEndDrag(sky::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Drag(const sky::Vector2& screenPoint);
    void UpdateVirtualAxes(const sky::Vector2& offset);
    void Release();

    AxisPair axes;
    WidgetPart thumb, base;
    FocusWatch focus;
    sky::Vector2 m_value{0.0f};
};

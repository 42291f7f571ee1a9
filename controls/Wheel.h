#pragma once
// The steering wheel: the finger turns the wheel about the point where it landed on the rim; the turned
// angle over the full range (one and a half turns by default) is the axis. Released, it winds back to
// the centre over time.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

#include <string>

class Wheel : public sky::Component,
              public sky::IPointerDownHandler,
              public sky::IPointerUpHandler,
              public sky::IDragHandler {
public:
    int MovementRange = 100; // kept for the layout; the wheel doesn't use it
    sky::Ref<sky::SceneObject> WheelImage;
    float MaxMinRotationAngle = 540.0f;
    float WheelMoveSmoothness = 1.0f;
    std::string horizontalAxisName = "Horizontal";

    float currentAngle() const { return _currWheelAngle; }

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
    void OnDrag(sky::PointerEventData& eventData) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Steer(const sky::Vector2& screenPoint);
    void WriteAxis();

    sky::Vector2 _startPos{0.0f};
    sky::Vector2 _tempWheelPos{0.0f};
    WidgetPart wheelTransform;
    WidgetAxis axis;
    float _wheelRadius = 0.0f;
    bool _isSteering = false;
    float _currWheelAngle = 0.0f;
    float _angleOld = 0.0f;
    float _angleNew = 0.0f;
};

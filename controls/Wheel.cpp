#include "controls/Wheel.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// Closer than this to the centre the finger gives no direction.
constexpr float CentreTolerance = 0.00001f;
} // namespace

void Wheel::Start() {
    wheelTransform.object = WheelImage;
    wheelTransform.Remember();
    _startPos = wheelTransform.world();
    if (auto* image = WheelImage.Get()) {
        auto* rt = image->GetComponent<sky::RectTransform>();
        float height = rt ? rt->rect().height : 0.0f;
        _wheelRadius = height * 0.5f * std::fabs(image->transform().lossyScale().y);
    }
}

void Wheel::OnEnable() {
    axis.Create(horizontalAxisName);
    _isSteering = false;
}

void Wheel::OnDisable() {
    axis.Remove();
}

void Wheel::OnPointerDown(sky::PointerEventData& eventData) {
    const sky::Vector2 touch = eventData.position;
    const sky::Vector2 fromStart = touch - _startPos;
    const float length = glm::length(fromStart);
    // The finger lands on the rim: the wheel's centre moves to one radius behind it.
    const sky::Vector2 u = length > CentreTolerance ? fromStart / length : sky::Vector2(0.0f);
    _tempWheelPos = touch - u * _wheelRadius;
    wheelTransform.SetWorld(_tempWheelPos);
    Steer(touch);
}

void Wheel::OnDrag(sky::PointerEventData& eventData) {
    Steer(eventData.position);
}

void Wheel::Steer(const sky::Vector2& screenPoint) {
    const sky::Vector2 fromCentre = screenPoint - _tempWheelPos;
    const float length = glm::length(fromCentre);
    // A finger on the centre has no angle (0 / 0); it leaves the wheel as it is.
    if (length <= CentreTolerance) return;
    const sky::Vector2 u = fromCentre / length;
    // The one-argument arc tangent: ±90° at the vertical, where the finger's crossing jumps by 180°.
    const float a = std::atan(u.y / u.x) * sky::Mathf::Rad2Deg;
    if (!_isSteering) {
        _isSteering = true;
        _angleOld = _angleNew = a;
    }
    _angleOld = _angleNew;
    _angleNew = a;
    float step = a - _angleOld;
    if (std::fabs(step) > 90.0f) step = 0.0f;
    _currWheelAngle = std::clamp(_currWheelAngle + step, -MaxMinRotationAngle, MaxMinRotationAngle);
    WriteAxis();
}

void Wheel::OnPointerUp(sky::PointerEventData&) {
    _isSteering = false;
    wheelTransform.Restore();
}

void Wheel::FixedUpdate() {
    if (!_isSteering && _currWheelAngle != 0.0f) {
        _currWheelAngle -=
            _currWheelAngle * std::clamp(sky::Time::fixedDeltaTime() * WheelMoveSmoothness, 0.0f, 1.0f);
        WriteAxis();
    }
    if (auto* image = WheelImage.Get())
        image->transform().SetLocalRotation(sky::Quat::Euler(sky::Vector3(0.0f, 0.0f, _currWheelAngle)));
}

void Wheel::WriteAxis() {
    axis.Set(MaxMinRotationAngle > 0.0f ? _currWheelAngle / MaxMinRotationAngle : 0.0f);
}

/*
 * Turns pointer events into a thumb position and two axis values. Drag measures the offset from
 * the base and places the thumb; UpdateVirtualAxes scales the offset, applies the curve and writes
 * the result. Releasing sends zero along the same route. Nothing is polled, so between events no
 * new value is written.
 */
#include "controls/Joystick.h"

#include "foundation/GameManager.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void Joystick::Awake() {
    thumb.object = Thumb;
    base.object = Base;
    thumb.Remember();
    base.Remember();
}

void Joystick::OnEnable() {
    axes.Create(axesToUse, horizontalAxisName, verticalAxisName);
    thumb.Restore();
    base.Restore();
    focus.Watch(this, [this] { Release(); });
}

void Joystick::OnDisable() {
    focus.Stop();
    // Zero is written while the axes still exist; they are removed last.
    UpdateVirtualAxes(sky::Vector2(0.0f));
    thumb.Restore();
    base.Restore();
    axes.Remove();
}

void Joystick::OnPointerDown(sky::PointerEventData& eventData) {
    if (StaticPosition) {
        // The base stays where it is, so the press itself is already a deflection and is written
        // at once.
        Drag(eventData.position);
        return;
    }
    thumb.SetWorld(eventData.position);
    base.SetWorld(eventData.position);
}

void Joystick::OnDrag(sky::PointerEventData& eventData) {
    Drag(eventData.position);
}

void Joystick::OnPointerUp(sky::PointerEventData&) {
    Release();
}

void Joystick::OnEndDrag(sky::PointerEventData&) {
    // A gesture can end in both a pointer-up and an end-drag; a second Release gives the same rest
    // state.
    Release();
}

void Joystick::Drag(const sky::Vector2& screenPoint) {
    thumb.SetWorld(screenPoint);
    const sky::Vector2 baseLocal = base.local();
    sky::Vector2 thumbLocal = thumb.local();
    if (!axes.useX) thumbLocal.x = baseLocal.x;
    if (!axes.useY) thumbLocal.y = baseLocal.y;
    const sky::Vector2 d = thumbLocal - baseLocal;
    const float range = static_cast<float>(MovementRange);
    // The output is clamped to a square and the thumb to a circle, so a diagonal push reaches (1, 1).
    const sky::Vector2 offset(std::clamp(d.x, -range, range), std::clamp(d.y, -range, range));
    // For a range of 100 and a push of (100, 100), the thumb stops at about (70.7, 70.7) while the
    // written offset stays (100, 100).
    thumb.SetLocal(baseLocal + sky::Vec2::ClampMagnitude(d, range));
    UpdateVirtualAxes(offset);
}

void Joystick::UpdateVirtualAxes(const sky::Vector2& offset) {
    const float range = static_cast<float>(MovementRange);
    // A range of zero or less gives a zero value instead of a division by it.
    const sky::Vector2 n = range > 0.0f ? offset / range : sky::Vector2(0.0f);
    // The curve sees only the magnitude, 0 to 1, and the sign is put back afterwards. Zero counts
    // as positive, so a curve that does not start at 0 would give a non-zero value at rest.
    auto shape = [&](float v) { return (v < 0.0f ? -1.0f : 1.0f) * InputModefaer.Evaluate(std::fabs(v)); };
    m_value = sky::Vector2(shape(n.x), shape(n.y));
    axes.Write(m_value);
    if (DebugLog && GameManager::ShowDebugs) {
        char line[96];
        std::snprintf(line, sizeof line, "(%.3f, %.3f) -> (%.3f, %.3f)", n.x, n.y, m_value.x, m_value.y);
        sky::Log::Info(line);
    }
}

void Joystick::Release() {
    thumb.Restore();
    base.Restore();
    UpdateVirtualAxes(sky::Vector2(0.0f));
}

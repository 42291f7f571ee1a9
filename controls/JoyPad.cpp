/*
 * Turns one tracked finger into a pair of virtual axes. A press stores the pointer's id and puts
 * both parts under it; Update then polls that pointer each frame, and Step places the parts and
 * writes the axes. Release, the focus callback and disabling all end in ResetPad. The axes are
 * created in OnEnable and removed in OnDisable.
 */
#include "controls/JoyPad.h"

#include "platform/graphics/Screen.h"

#include <algorithm>

void JoyPad::Awake() {
    thumb.object = Thumb;
    base.object = Base;
    thumb.Remember();
    base.Remember();
}

void JoyPad::Start() {
    // Zero stands for "not set yet", so running Start again, or after a press, keeps the position
    // already recorded.
    if (onDownPosition == sky::Vector2(0.0f)) onDownPosition = previousTouchPos = thumb.world();
}

void JoyPad::OnEnable() {
    axes.Create(AxesToUse, HorizontalAxisName, VerticalAxisName);
    maxScreenSide = MaxScreenSide();
    focus.Watch(this, [this] { ResetPad(); });
}

void JoyPad::OnDisable() {
    focus.Stop();
    // Has to come before the axes are removed, since it writes zero to them.
    ResetPad();
    axes.Remove();
}

void JoyPad::ResetPositions() {
    thumb.Restore();
    base.Restore();
}

void JoyPad::ResetPad() {
    ResetPositions();
    dragging = false;
    axes.Write(sky::Vector2(0.0f));
}

void JoyPad::OnPointerDown(sky::PointerEventData& eventData) {
    dragging = true;
    pointerData = eventData.pointerId;
    m_lastPosition = eventData.position;
    thumb.SetWorld(eventData.position);
    base.SetWorld(eventData.position);
    // The Absolute style keeps the reference point taken in Start; the other styles begin again
    // from each press.
    if (PadControlStyle != ControlStyle::Absolute) onDownPosition = previousTouchPos = eventData.position;
}

void JoyPad::OnPointerUp(sky::PointerEventData& eventData) {
    // The release of another finger is ignored, so it cannot end this drag.
    if (dragging && eventData.pointerId == pointerData) ResetPad();
}

void JoyPad::Update() {
    if (!dragging || !(UseJoy || UsePad)) return;
    m_lastPosition = PointerPosition(pointerData, m_lastPosition);
    Step(m_lastPosition);
}

void JoyPad::Step(const sky::Vector2& p) {
    thumb.SetWorld(p);
    sky::Vector2 baseLocal = base.local();
    sky::Vector2 thumbLocal = thumb.local();
    // An unused axis takes the base's coordinate, so its offset is 0 and the thumb moves along a
    // line.
    if (!axes.useX) thumbLocal.x = baseLocal.x;
    if (!axes.useY) thumbLocal.y = baseLocal.y;
    thumb.SetLocal(thumbLocal);
    const sky::Vector2 d = thumbLocal - baseLocal;
    const float range = static_cast<float>(MovementRange);
    const sky::Vector2 c = sky::Vec2::ClampMagnitude(d, range);
    // The base trails the thumb and stays on screen; the pad's origin is the screen's bottom-right corner.
    const float w = static_cast<float>(sky::Screen::width()), h = static_cast<float>(sky::Screen::height());
    // With a range of 100 and the thumb 150 to the right, c is 100 and the base's target moves 50
    // after the thumb.
    const sky::Vector2 trailing = thumbLocal - c;
    // On a 1920 by 1080 screen with a range of 100, x stays in -1820 to -100 and y in 100 to 980.
    // The inner min and max keep the bounds in order on a screen narrower or lower than twice the
    // range, as std::clamp requires.
    base.SetLocal(sky::Vector2(std::clamp(trailing.x, std::min(-(w - range), -range), -range),
                               std::clamp(trailing.y, range, std::max(range, h - range))));

    if (UsePad) {
        const sky::Vector2 delta =
            PadDelta(PadControlStyle, p, onDownPosition, previousTouchPos, maxScreenSide);
        pointerDelta = delta;
        previousTouchPos = p;
        // With the stick off a zero movement is written too, so a resting finger brings the axes
        // to 0; with it on, zero falls through to the stick.
        if (!UseJoy || delta != sky::Vector2(0.0f)) {
            axes.Write(pointerDelta * Multipler);
            return;
        }
    }
    const sky::Vector2 stick(ClampTwoSided(d.x, range, JoySensitivityLimit),
                             ClampTwoSided(d.y, range, JoySensitivityLimit));
    pointerDelta = stick * JoySensitivity;
    axes.Write(pointerDelta * Multipler);
}

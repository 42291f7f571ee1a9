/*
 * Turns one tracked finger into axis values. The press stores its id and position; each Update has
 * PadDelta compare the finger's current place with those stored and writes the scaled result. The
 * release writes zero, because Update then stops writing.
 */
#include "controls/TouchPad.h"

void TouchPad::OnEnable() {
    axes.Create(AxesToUse, HorizontalAxisName, VerticalAxisName);
    maxScreenSide = MaxScreenSide();
}

void TouchPad::OnDisable() {
    axes.Remove();
}

void TouchPad::OnPointerDown(sky::PointerEventData& eventData) {
    dragging = true;
    pointerData = eventData.pointerId;
    lastInput = eventData.position;
    if (ControlType != ControlStyle::Absolute) onDownPosition = previousTouchPos = eventData.position;
}

void TouchPad::OnPointerUp(sky::PointerEventData& eventData) {
    // A second finger lifting from the pad leaves the tracked one in charge.
    if (!dragging || eventData.pointerId != pointerData) return;
    dragging = false;
    axes.Write(sky::Vector2(0.0f));
}

void TouchPad::Update() {
    if (!dragging) return;
    const sky::Vector2 p = lastInput = PointerPosition(pointerData, lastInput);
    pointerDelta = PadDelta(ControlType, p, onDownPosition, previousTouchPos, maxScreenSide);
    // Stored only after PadDelta has used last frame's position.
    previousTouchPos = p;
    axes.Write(pointerDelta * Sensitivity);
}

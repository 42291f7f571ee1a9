/*
 * Lets interface controls and virtual input drive each other. Two components hold an axis from
 * OnEnable to OnDisable and write to it on events; the third polls a virtual button every update
 * and fires an interface button's click.
 */
#include "controls/ButtonWidgets.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Selectable.h"

#include <any>

ControlButtonManager::ControlButtonManager() {
    SetHandler("SetAxis", [this](const std::any& value) {
        // The pointer form of any_cast gives null on a type mismatch, so an int or double argument
        // is logged and the axis keeps its value.
        if (auto* f = std::any_cast<float>(&value))
            SetAxis(*f);
        else
            sky::Log::Error("SetAxis on " + AxisName + " needs a float value");
    });
}

void ControlButtonManager::OnEnable() {
    axis.Create(AxisName);
}

void ControlButtonManager::OnDisable() {
    axis.Remove();
}

void ControlButtonManager::SetAxis(float value) {
    axis.Set(value);
}

void AxisTouchButton::OnEnable() {
    axis.UseOrCreate(axisName);
    FindPairedButton();
}

void AxisTouchButton::OnDisable() {
    axis.Remove();
}

void AxisTouchButton::FindPairedButton() {
    pairedWith = nullptr;
    for (auto* other : sky::FindObjectsOfType<AxisTouchButton>())
        if (other != this && other->axisName == axisName) pairedWith = other;
}

void AxisTouchButton::MoveAxisTowards(float target) {
    axis.Set(sky::Mathf::MoveTowards(axis.Get(), target, responseSpeed * sky::Time::deltaTime()));
}

void AxisTouchButton::OnPointerDown(sky::PointerEventData&) {
    // The partner may not have existed when this button was enabled, so an empty pairing is
    // searched for again here.
    if (!pairedWith) FindPairedButton();
    MoveAxisTowards(axisValue);
}

void AxisTouchButton::OnPointerUp(sky::PointerEventData&) {
    MoveAxisTowards(0.0f);
}

void InputButton::Update() {
    if (!sky::VirtualInput::GetButtonDown(InputButtonName)) return;
    if (!button) button = GetComponent<sky::Button>();
    if (auto* b = button.Get()) b->onClick.Invoke();
}

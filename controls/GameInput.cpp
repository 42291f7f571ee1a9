/*
 * Turns on slot clearing when a preset wakes, and guards each write to a slot.
 */
#include "controls/GameInput.h"

void GameInput::Awake() {
    m_resetInputArray = true;
}

void GameInput::SetInput(InputArray& inputs, InputType type, InputValue value) {
    Input& slot = inputs.at(static_cast<size_t>(type));
    if (!slot.Enabled) return;
    slot.Value = std::move(value);
    slot.Valid = true;
}

/*
 * Holds a current value and a maximum, and has the subclass redraw when Setup or SetCurrent stores
 * a new value.
 */
#include "character/CharacterStatDisplay.h"

#include <algorithm>

void CharacterStatDisplay::Awake() {
    // Delayed calls outlive deactivation, so the display keeps refreshing until it is destroyed.
    if (DoSlowUpdate) InvokeRepeating("SlowUpdate", SlowUpdateRate, SlowUpdateRate, [this] { SlowUpdate(); });
}

void CharacterStatDisplay::StoreClamped(float value) {
    current = max > 0.0f ? std::clamp(value, 0.0f, max) : value;
}

void CharacterStatDisplay::Setup(float maxValue, float currentValue) {
    if (maxValue > 0.0f) max = maxValue;
    StoreClamped(currentValue);
    UpdateDisplayValue();
}

void CharacterStatDisplay::SetCurrent(float value) {
    StoreClamped(value);
    UpdateDisplayValue();
}

void CharacterStatDisplay::SetMax(float value) {
    // Changes only the limit; current stays as it is, even above the new maximum, until a value is
    // stored again.
    if (value > 0.0f) max = value;
}

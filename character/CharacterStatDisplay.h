#pragma once
// The on-screen display a CharacterStat pushes its value to.

#include "platform/core/Component.h"

class CharacterStatDisplay : public sky::Component {
public:
    float current = 0.0f;
    float max = 100.0f;
    bool DoSlowUpdate = false;
    float SlowUpdateRate = 0.5f;

    void Awake() override;
    virtual void UpdateDisplayValue() = 0;
    virtual void OnChanged(float amount) = 0;

    void Setup(float maxValue, float currentValue);
    void SetCurrent(float value);
    void SetMax(float value);
    void SlowUpdate() { UpdateDisplayValue(); }
    // Stores a value clamped to 0..max (unclamped while max is not positive).
    void StoreClamped(float value);
};

#pragma once
// A bounded, regenerating quantity (health of every damageable entity, the hero's stamina), optionally
// bound to one on-screen display.

#include "foundation/SlowUpdateProc.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

class CharacterStatDisplay;

class CharacterStat {
public:
    static constexpr float SlowUpdatePeriod = 1.0f;

    std::string Name;
    float Max = 100.0f;
    float Current = 100.0f;
    sky::Ref<CharacterStatDisplay> StatDisplay; // reads empty once the display is destroyed

    CharacterStat() = default;
    CharacterStat(std::string name, float max, float current, float regenPerSecond)
        : Name(std::move(name)), Max(max), Current(current) {
        SetRegenPerSecond(regenPerSecond);
    }
    // The throttle calls back into this stat, so it stays where it was made.
    CharacterStat(const CharacterStat&) = delete;
    CharacterStat& operator=(const CharacterStat&) = delete;

    float RegenPerSecond() const { return m_regenPerSecond; }
    void SetRegenPerSecond(float value);
    // Regeneration per physics step.
    float RegenModifier() const { return m_regenStore; }

    void Setup() { Setup(Max, Max); }
    void Setup(float current, float max);
    void Change(float amount);
    // Adds like Change but without the display's change reaction (no blink).
    void SetAmount(float amount);
    void Set(float value);
    void DoFixedUpdate();
    void SlowUpdate();

private:
    void PushToDisplay();
    float m_regenPerSecond = 0.0f;
    float m_regenStore = 0.0f;
    std::unique_ptr<SlowUpdateProc> m_slowUpdateProc;
};

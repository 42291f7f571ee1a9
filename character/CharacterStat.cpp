/*
 * Holds a value with its maximum and mirrors it to a display when one is set. The setters push to
 * the display directly, while regeneration raises the value on each fixed step and leaves the
 * pushing to a slower timer. DoFixedUpdate must therefore be called once per fixed step.
 */
#include "character/CharacterStat.h"

#include "character/CharacterStatDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
float StepLength() {
    // Without a running engine a step of 0.02 is assumed.
    return sky::Engine::Current() ? sky::Time::fixedDeltaTime() : 0.02f;
}
} // namespace

void CharacterStat::SetRegenPerSecond(float value) {
    m_regenPerSecond = value;
    m_regenStore = value * StepLength();
}

void CharacterStat::PushToDisplay() {
    CharacterStatDisplay* display = StatDisplay.Get();
    if (!display) return;
    display->StoreClamped(Current);
    display->UpdateDisplayValue();
}

void CharacterStat::Setup(float current, float max) {
    if (max > 0.0f && max != Max) Max = max;
    Current = std::min(current, Max);
    if (CharacterStatDisplay* display = StatDisplay.Get()) {
        if (Max > 0.0f) display->max = Max;
        PushToDisplay();
    }
}

void CharacterStat::Change(float amount) {
    // The inner max keeps the bounds in order, as clamp is undefined when the upper one is below
    // the lower.
    Current = std::clamp(Current + amount, 0.0f, std::max(0.0f, Max));
    if (!StatDisplay) return;
    PushToDisplay();
    // The display hears the requested amount, even if clamping cut it.
    if (CharacterStatDisplay* display = StatDisplay.Get()) display->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
    Current = std::clamp(Current + amount, 0.0f, std::max(0.0f, Max));
    PushToDisplay();
}

void CharacterStat::Set(float value) {
    Current = std::clamp(value, 0.0f, std::max(0.0f, Max));
    PushToDisplay();
}

void CharacterStat::DoFixedUpdate() {
    m_regenStore = m_regenPerSecond * StepLength();
    if (m_regenStore == 0.0f) return;
    // The callback captures this, so the stat must stay at its address once the timer exists.
    if (!m_slowUpdateProc)
        m_slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
    if (Current >= Max) {
        Current = Max;
        return;
    }
    Current += m_regenStore; // may pass Max by less than a step; the next step pins it
    m_slowUpdateProc->ProceedOnFixedUpdate();
}

void CharacterStat::SlowUpdate() {
    PushToDisplay();
}

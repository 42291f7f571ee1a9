/*
 * Runs a buff on one clock value, timeToStop, where 0 means no run is pending; starting moves it,
 * and the fixed update ends the buff once it has passed.
 */
#include "combat/BaseBuff.h"

#include "combat/BaseFX.h"
#include "platform/core/Time.h"

// The visual effect takes the buff's timing, so both run for the same time.
void BaseBuff::Start() {
    if (BaseFX* fx = VFX.Get()) {
        fx->EffectDuration = EffectDuration;
        fx->StackableDuration = StackableDuration;
    }
}

void BaseBuff::FixedUpdate() {
    if (effectIsActive && EffectDuration != 0.0f && timeToStop != 0.0f && sky::Time::time() >= timeToStop)
        StopEffect();
}

void BaseBuff::StartEffect() {
    if (currStacks < MaxStacks) {
        ++currStacks;
        AddStackEffect();
    }
    const float now = sky::Time::time();
    effectIsActive = true;
    if (timeToStop == 0.0f) timeToStop = now;
    // With a duration of 5, starts at times 10 and 12 end at 20 when the duration stacks and at 17
    // when it doesn't. A start at the stack limit still moves the end.
    timeToStop = (StackableDuration ? timeToStop : now) + EffectDuration;
    if (BaseFX* fx = VFX.Get()) fx->StartEffect();
}

void BaseBuff::StopEffect() {
    currStacks = 0;
    ClearStacksEffects();
    effectIsActive = false;
    timeToStop = 0.0f;
    if (BaseFX* fx = VFX.Get()) fx->StopEffect();
}

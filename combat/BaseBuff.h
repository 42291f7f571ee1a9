#pragma once
// A timed, stackable effect with an optional visual effect: each start adds a stack (up to the limit) and
// sets or extends its end time; it ends by itself once that time is up.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BaseFX;

class BaseBuff : public sky::Component {
public:
    bool DebugLog = false;
    int MaxStacks = 1;
    float EffectDuration = 5.0f; // 0: no automatic end
    bool StackableDuration = false;
    sky::Ref<BaseFX> VFX;

    bool IsActive() const { return effectIsActive; }
    int CurrStacks() const { return currStacks; }
    float TimeToStop() const { return timeToStop; }

    void Start() override;
    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    virtual void AddStackEffect() {}
    virtual void ClearStacksEffects() {}

protected:
    float activationTime = 0.0f; // not used
    bool effectIsActive = false;
    float timeToStop = 0.0f;
    int currStacks = 0;
};

#pragma once
// Switches its object off once `Delay` seconds of game time have run out after activation (with 0, in
// the first frame).

#include "platform/core/Component.h"

class DelayedDisableObject : public sky::Component {
public:
    float Delay = 0.0f;
    float delayTimer = 0.0f;

    void OnEnable() override;
    void Update() override;
};

#pragma once
// Switches its object off `timeDelay` seconds of game time after each activation (5 s by default).

#include "platform/core/Component.h"

class TurnOffIn10sec : public sky::Component {
public:
    float timeDelay = 5.0f;
    float timer = 0.0f;
    bool isTimerOn = false;

    void OnEnable() override;
    void Update() override;
};

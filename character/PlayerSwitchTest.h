#pragma once
// Test-scene buttons that put the hero into another body and bring the default one back.

#include "platform/core/Component.h"

#include <string>

class PlayerSwitchTest : public sky::Component {
public:
    std::string NewPlayerPref; // template of the body to switch to

    void Awake() override;
    void StartTest();
    void StopTest();
};

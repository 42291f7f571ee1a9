#pragma once
// A button that plays a rewarded video and grants nothing for it.

#include "platform/core/Component.h"

class RewardedAds : public sky::Component {
public:
    void Awake() override;
    void Click();
};

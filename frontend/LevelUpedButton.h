#pragma once
// A button that shows only while the player has unspent upgrade points.

#include "frontend/PlayerInfoDisplay.h"
#include "platform/core/Component.h"

class LevelUpedButton : public sky::Component {
public:
    // Shows the button's object for a positive number of points, hides it otherwise.
    void Activator(int upgradePoints);

    void Awake() override;
    void OnDestroy() override;

private:
    PlayerInfoSubscription m_subscription;
};

// The on-foot controls as the player finds them: each one shown lies on the screen and a finger on it
// lands on it, not on the HUD or another control.

#include "character/SuperKick.h"
#include "platform/graphics/Screen.h"

#include "PlayFixture.h"

namespace {

TEST_F(PlayTest, EveryShownControlIsOnTheScreenAndTakesTheFingerOnIt) {
    EnableAbilities();
    for (const char* name : {"Jump", "Sprint", "Crouch", "Walk", "ShootRope", "Fly", "Action", "Jab", "Cross",
                             SuperKick::SuperKickAxisName, "Reset", "MoveJoystick", "AimButton", "RotatePad",
                             "WeaponButton", "PauseButton", "Transformation"}) {
        SCOPED_TRACE(name);
        sky::SceneObject* widget = Widget(name);
        if (!widget) continue; // hidden for this hero (the kick shows only with a target in reach)
        const sky::Rect r = widget->GetComponent<sky::RectTransform>()->screenRect();
        EXPECT_GE(r.xMin(), 0.0f);
        EXPECT_GE(r.yMin(), 0.0f);
        EXPECT_LE(r.xMax(), static_cast<float>(sky::Screen::width()));
        EXPECT_LE(r.yMax(), static_cast<float>(sky::Screen::height()));
        EXPECT_TRUE(Touchable(widget));
    }
}

} // namespace

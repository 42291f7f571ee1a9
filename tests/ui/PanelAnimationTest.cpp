/*
 * Checks that a panel follows its animator's open parameter: the parameter drives the state, and
 * the state drives the fade and whether the panel takes pointers. A button on the panel itself
 * counts the taps that get through.
 */
#include "UITestSupport.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PanelAnimation.h"
#include "platform/ui/Selectable.h"

using namespace sky;
using namespace uitest;

namespace {

class PanelAnimationTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The image fills the canvas, so a tap at the screen's centre lands on the panel.
        auto* rt = PlaceImage("panel", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // This has to come before the lookups below, which expect the object to carry an animator
        // and a canvas group.
        panel = PanelAnimation::AddTo(rt->sceneObject());
        button = rt->sceneObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        animator = rt->sceneObject()->GetComponent<Animator>();
        group = rt->sceneObject()->GetComponent<CanvasGroup>();
    }
    PanelAnimation* panel = nullptr;
    Button* button = nullptr;
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
    int clicks = 0;
};

TEST_F(PanelAnimationTest, OpenDrivesTheAnimatorAndTheFadeEvenWhilePaused) {
    Frames();
    EXPECT_FALSE(panel->isOpening());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Tap(Vector2(800, 600));
    EXPECT_EQ(clicks, 0) << "a closed panel takes no taps";

    // With time stopped, the transition and the fade can finish only if they run on unscaled time.
    Time::SetTimeScale(0.0f);
    animator->SetBool(PanelAnimation::OpenParameter, true);
    Frames(30);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(PanelAnimation::OpenState));
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Tap(Vector2(800, 600));
    EXPECT_EQ(clicks, 1);

    animator->SetBool(PanelAnimation::OpenParameter, false);
    // Three frames are enough for closing to begin but not for the fade to end, so the two can be
    // told apart.
    Frames(3);
    EXPECT_FALSE(panel->isOpening());
    EXPECT_FALSE(group->blocksRaycasts) << "stops taking pointers as soon as it starts closing";
    EXPECT_GT(group->alpha(), 0.0f) << "while still fading out";
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

} // namespace

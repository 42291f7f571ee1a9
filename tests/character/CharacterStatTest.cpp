/*
 * Pins down how a stat and its attached display work together. The stat clamps and regenerates its
 * value and passes it on to a display, which may be destroyed before the stat is. A recording
 * display counts redraws and change notices, so a test can tell which stat calls cause which
 * reaction. The second group runs the bar and text displays with and without the widgets they
 * need.
 */
#include "character/CharacterStat.h"
#include "character/CharacterStatDisplay.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

struct RecordingDisplay : CharacterStatDisplay {
    int draws = 0;
    std::vector<float> changes;
    void UpdateDisplayValue() override { ++draws; }
    void OnChanged(float amount) override { changes.push_back(amount); }
};

class CharacterStatTest : public ::testing::Test {
protected:
    sky::Engine engine;
    // Declared after the engine, since members are initialised in order and this object is created
    // in that engine.
    RecordingDisplay* display = sky::SceneObject::Create("bar")->AddComponent<RecordingDisplay>();
};

TEST_F(CharacterStatTest, ChangeClampsAndReportsTheAmountAsAsked) {
    CharacterStat s("Health", 100, 20, 0);
    s.StatDisplay = display;
    s.Change(-30);
    EXPECT_EQ(s.Current, 0);
    s.Change(500);
    EXPECT_EQ(s.Current, 100);
    // The notice carries the amount asked for, not the amount applied: -30 although only 20 was
    // left, and 500 although the stat rose by 100.
    EXPECT_EQ(display->changes, (std::vector<float>{-30, 500}));
    EXPECT_EQ(display->current, 100);
}

TEST_F(CharacterStatTest, SetAmountAndSetRefreshWithoutAChangeReaction) {
    CharacterStat s("Stamina", 100, 80, 0);
    s.StatDisplay = display;
    // SetAmount adds, 80 - 50 = 30, while Set takes an absolute value and caps 250 at 100. Each
    // redraws once, hence two draws.
    s.SetAmount(-50);
    EXPECT_EQ(s.Current, 30);
    s.Set(250);
    EXPECT_EQ(s.Current, 100);
    EXPECT_TRUE(display->changes.empty());
    EXPECT_EQ(display->draws, 2);
}

TEST_F(CharacterStatTest, ADestroyedDisplayIsLeftAloneWhileTheStatGoesOn) {
    CharacterStat s("Health", 100, 100, 25);
    s.StatDisplay = display;
    sky::Destroy(display->sceneObject());
    engine.Frame(0.02f);
    s.Change(-10);
    s.SetAmount(-10);
    s.Set(40);
    s.Setup(60, 120);
    s.DoFixedUpdate();
    s.SlowUpdate();
    EXPECT_FALSE(s.StatDisplay);
    EXPECT_EQ(s.Max, 120);
    // The value goes 100, 90, 80, 40, then 60 by Setup; one fixed step adds 25 * 0.02 = 0.5.
    EXPECT_NEAR(s.Current, 60.5f, 1e-4f);
}

TEST_F(CharacterStatTest, SetupTakesAPositiveMaximumAndCapsCurrent) {
    CharacterStat s("Health", 100, 100, 0);
    // The new maximum counts before the cap, so 150 ends at 120 and not at the old 100.
    s.Setup(150, 120);
    EXPECT_EQ(s.Max, 120);
    EXPECT_EQ(s.Current, 120);
    s.Setup(50, 0);
    EXPECT_EQ(s.Max, 120);
    EXPECT_EQ(s.Current, 50);
    // Without arguments the stat is refilled: 50 goes up to the kept maximum of 120.
    s.Setup();
    EXPECT_EQ(s.Current, 120);
}

TEST_F(CharacterStatTest, RegenerationStepsFollowTheRateAndPinAtTheMaximum) {
    CharacterStat still("A", 100, 150, 0);
    still.DoFixedUpdate();
    EXPECT_EQ(still.Current, 150); // no regeneration: not even pinned

    CharacterStat s("B", 100, 99.9f, 25); // 0.5 per 0.02 s step
    s.StatDisplay = display;
    // The step adds without capping, so the stat itself may stand above its maximum until the next
    // step sets it to exactly 100.
    s.DoFixedUpdate();
    EXPECT_NEAR(s.Current, 100.4f, 1e-4f);
    EXPECT_EQ(display->current, 100); // the display never shows more than its max
    s.DoFixedUpdate();
    EXPECT_EQ(s.Current, 100);

    CharacterStat r("C", 100, 0, 1);
    r.DoFixedUpdate();
    float one = r.Current;
    r.SetRegenPerSecond(2);
    r.DoFixedUpdate();
    EXPECT_NEAR(r.Current - one, 2 * one, 1e-6f);
}

TEST_F(CharacterStatTest, DisplayWithoutPositiveMaximumShowsCurrentUnclamped) {
    display->SetMax(0);
    EXPECT_EQ(display->max, 100); // not taken
    // Written directly, because SetMax refuses zero.
    display->max = 0;
    display->SetCurrent(250);
    EXPECT_EQ(display->current, 250);
}

} // namespace

#include "character/StatDisplays.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace {

TEST(StatDisplaysTest, BarDrawsTheClampedFractionAndNeverNaN) {
    sky::Engine engine;
    sky::LogCapture log;
    auto* o = sky::SceneObject::Create("bar");
    o->SetActive(false);
    auto* slider = o->AddComponent<sky::Slider>();
    auto* bar = o->AddComponent<StatBar>();
    o->SetActive(true);
    EXPECT_TRUE(log.Contains(sky::LogLevel::Error, "Can't find blinkingAnimator"));
    bar->fillAmountPercent = 0.8f;
    // The maximum comes first here, unlike in CharacterStat::Setup. The fraction is 50 / 200 =
    // 0.25, and scaled by fillAmountPercent it gives 0.25 * 0.8 = 0.2.
    bar->Setup(200, 50);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    // With a zero maximum a plain division would give NaN for 0 and infinity for 30; dx has to end
    // at 0 or 1 instead.
    bar->max = 0;
    for (float c : {0.0f, 30.0f, -5.0f}) {
        bar->SetCurrent(c);
        EXPECT_FALSE(std::isnan(bar->dx));
        EXPECT_TRUE(bar->dx == 0.0f || bar->dx == 1.0f);
    }
}

TEST(StatDisplaysTest, MissingWidgetsAreReportedAndTheDisplaySwitchesItselfOff) {
    sky::Engine engine;
    sky::LogCapture log;
    auto* text = sky::SceneObject::Create("t")->AddComponent<StatText>();
    text->SetCurrent(3);
    EXPECT_TRUE(log.Contains(sky::LogLevel::Error, "Can't find Text"));
    EXPECT_FALSE(text->enabled());
    auto* label = sky::SceneObject::Create("l")->AddComponent<sky::Text>();
    auto* shown = label->sceneObject()->AddComponent<StatText>();
    shown->SetCurrent(41.5f);
    EXPECT_EQ(label->text, "42");
}

} // namespace

/*
 * Drives the in-game message log through fixed frames of game time and checks its two lists:
 * messageStack() with the queued lines and showedMessage() with the visible ones. A registered
 * message has its text and colour at once, waits hidden in the queue, shows when the spacing
 * allows, and returns to the object pool when it expires, is pushed out or is removed. Tests that
 * depend on timing set StartedShowTime and MessageLifeTime before they register messages.
 */
#include "FrontendFixture.h"

#include "content/ui/GameInterface.h"
#include "frontend/InGameLogManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

#include <map>
#include <vector>

using sky::SceneObject;

namespace {

// Showing and expiry are noticed on a frame, so they can come up to one kFrame late. Run(0.5f)
// computes 0.5 / 0.1 + 0.5 = 5.5 and cuts it to 5 frames; the added half absorbs a quotient that
// lands just below a whole number.
constexpr float kFrame = 0.1f;

class MessageLogTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        log = content::BuildMessageLog(canvasObject);
    }
    // Keeps the order of showedMessage(), oldest first, so back() is the line that appeared last.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& line : log->showedMessage())
            texts.push_back(line->text);
        return texts;
    }
    // Seconds of game time in frames of kFrame.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    // Uses the result of FindPool directly, so the pool for this template must exist by the time
    // of the call.
    int LinesInUse() const {
        return PoolManager::Instance().FindPool(content::LogLineTemplate)->ItemsInUse();
    }

    InGameLogManager* log = nullptr;
};

TEST_F(MessageLogTest, LinesShowOnePerSpacingAndTheFourthPushesTheOldestOut) {
    log->StartedShowTime = 0.5f;
    // Far beyond the 40 frames (4 s) run below, so lines leave by being pushed out and not by
    // expiring.
    log->MessageLifeTime = 100.0f;
    for (const char* amount : {"1", "2", "3", "4", "5"})
        log->RegisterNewMessage(MessageType::Money, amount);
    EXPECT_EQ(log->messageStack().size(), 5u);
    EXPECT_FALSE(log->messageStack().front()->sceneObject()->activeSelf()) << "queued lines wait hidden";

    std::map<std::string, float> shownAt;
    sky::SceneObject* first = log->messageStack().front()->sceneObject();
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1, kFrame);
        auto shown = Shown();
        ASSERT_LE(shown.size(), 3u) << "at " << sky::Time::time();
        // emplace does not overwrite, so shownAt keeps the moment a text first appeared although
        // visible lines are offered again in each frame.
        for (const auto& text : shown)
            shownAt.emplace(text, sky::Time::time());
        // Holds just in the frame where the fourth line appears: its stored time equals the
        // current time only if it was stored in this pass. Exact float comparison works because
        // both are the same clock value.
        if (shownAt.size() == 4 && shownAt.count("4 money") && shown.back() == "4 money" &&
            shownAt["4 money"] == sky::Time::time()) {
            EXPECT_EQ(shown, (std::vector<std::string>{"2 money", "3 money", "4 money"}))
                << "the oldest leaves in the frame the fourth shows";
            EXPECT_FALSE(PoolManager::Instance().IsInUse(first)) << "and goes back to the pool";
        }
    }
    // Checked before the gaps are read, because operator[] would insert 0 for a missing line and
    // yield a meaningless gap.
    ASSERT_EQ(shownAt.size(), 5u);
    for (int i = 2; i <= 5; ++i) {
        const float gap = shownAt[std::to_string(i) + " money"] - shownAt[std::to_string(i - 1) + " money"];
        // A line due 0.5 s after the previous one shows on the first frame at or past that moment,
        // so gaps run from 0.5 to 0.6 s; 1e-4 absorbs float rounding.
        EXPECT_GE(gap, 0.5f - 1e-4f);
        EXPECT_LT(gap, 0.5f + kFrame + 1e-4f);
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3 money", "4 money", "5 money"}));
    EXPECT_EQ(LinesInUse(), 3);
}

TEST_F(MessageLogTest, ShownLinesLeaveAfterTheirLifeTimeOfGameTime) {
    log->StartedShowTime = 0.0f;
    log->MessageLifeTime = 1.0f;
    log->RegisterNewMessage(MessageType::Gems, "5");
    Run(0.1f);
    ASSERT_EQ(Shown(), std::vector<std::string>{"+5 Gems"});
    Run(0.5f);

    // Paused: game time stands, so nothing expires, and after one line due already nothing more shows.
    GameplayUtils::PauseGame();
    log->RegisterNewMessage(MessageType::Experience, "40");
    log->RegisterNewMessage(MessageType::Money, "7");
    // The gem line is about 0.5 s old here and would be long gone after 5 s of running time.
    Run(5.0f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+5 Gems", "+40 EXP"}));
    EXPECT_EQ(log->messageStack().size(), 1u);

    GameplayUtils::ResumeGame();
    Run(0.2f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+5 Gems", "+40 EXP", "7 money"}));
    // Game time reaches about 1.1 s: the gem line, shown at 0.1 s, has used up its second, while
    // the other two, shown at about 0.6 and 0.7 s, stay.
    Run(0.3f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+40 EXP", "7 money"}));
    Run(1.0f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(LinesInUse(), 0);
}

TEST_F(MessageLogTest, ALineTakenOutEarlyLeavesNoTimerBehindForTheNextUserOfItsObject) {
    log->StartedShowTime = 0.0f;
    log->MessageLifeTime = 1.0f;
    log->RegisterNewMessage(MessageType::Item, "Katana");
    Run(0.1f);
    ASSERT_EQ(Shown().size(), 1u);
    // The pointer is still used after the removal; that works because the object goes back to the
    // pool instead of being destroyed.
    sky::Text* line = log->showedMessage().front().Get();
    log->RemoveMessageImmediate(line);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(PoolManager::Instance().IsInUse(line->sceneObject()));

    Run(0.5f);
    log->RegisterNewMessage(MessageType::Item, "Bat");
    ASSERT_EQ(log->messageStack().front().Get(), line) << "the pool hands the same line out again";
    // Katana showed at about 0.1 s, so its deadline was 1.1 s. Bat shows at about 0.7 s and is due
    // to leave at 1.7 s: a leftover timer would have cleared it by now, at 1.4 s, and the next run
    // to 1.9 s ends its own time.
    Run(0.8f); // past the first line's old deadline
    EXPECT_EQ(Shown(), std::vector<std::string>{"Bat"});
    Run(0.5f);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MessageLogTest, AHiddenStartPositionHoldsTheLog) {
    log->StartedShowTime = 0.0f;
    log->StartTextPosition->sceneObject()->SetActive(false);
    log->RegisterNewMessage(MessageType::QuestStart, "Rescue");
    // With a spacing of 0 a single frame would be enough to show the line, so 20 frames without it
    // prove the hold.
    Run(2.0f);
    EXPECT_TRUE(Shown().empty());
    log->StartTextPosition->sceneObject()->SetActive(true);
    Run(0.1f);
    ASSERT_EQ(Shown(), std::vector<std::string>{"'Rescue' starting."});
    const auto* rect = log->showedMessage().front()->GetComponent<sky::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), log->StartTextPosition->anchoredPosition());
    EXPECT_EQ(log->showedMessage().front()->sceneObject()->parent(), log->InGameLogPanel.Get());
}

TEST_F(MessageLogTest, EveryKindHasItsFormatAndColour) {
    struct Case {
        MessageType type;
        const char* given;
        const char* text;
        sky::Color color;
    };
    // The last row passes braces as the message itself: they must come out unchanged, not be read
    // as format placeholders.
    const Case cases[] = {
        {MessageType::Money, "120", "120 money", {0.8f, 1, 0.8f, 1}},
        {MessageType::HealthPack, "25", "+25HP", {1, 0.8f, 0.8f, 1}},
        {MessageType::Item, "Katana", "Katana", {0.7f, 0.4f, 0.7f, 1}},
        {MessageType::Bullets, "30", "30 ammo", {0.8f, 0.8f, 0.8f, 1}},
        {MessageType::QuestItem, "Key", "Key", {0.8f, 0.8f, 1, 1}},
        {MessageType::QuestStart, "Rescue", "'Rescue' starting.", {1, 1, 0.8f, 1}},
        {MessageType::QuestFinished, "Rescue", "'Rescue' complete!", {1, 1, 0.8f, 1}},
        {MessageType::QuestFailed, "Rescue", "'Rescue' failed!", {1, 0, 0, 1}},
        {MessageType::SitInCar, "Car", "Car", {1, 0.8f, 0.1f, 1}},
        {MessageType::AddQuestTime, "15", "+15 seconds", {1, 0.5f, 0.5f, 1}},
        {MessageType::RadioName, "Skyline FM", "Skyline FM", {0, 0.5f, 1, 1}},
        {MessageType::Enegry, "10", "+10 enegry", {1, 0.5f, 1, 1}},
        {MessageType::Experience, "40", "+40 EXP", {0, 0.8f, 0, 1}},
        {MessageType::Gems, "3", "+3 Gems", {1, 1, 1, 1}},
        {MessageType::Collect, "2/10", "+2/10", {1, 1, 1, 1}},
        // The death screen passes the revival cost negated.
        {MessageType::NegativeMoney, "-500", "-500 money", {1, 0, 0, 1}},
        {MessageType::Item, "{0} {1}", "{0} {1}", {0.7f, 0.4f, 0.7f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sky::EnumName(c.type));
        // No frame runs inside this loop, so the lines stay queued and back() is the one just
        // registered.
        log->RegisterNewMessage(c.type, c.given);
        const sky::Text* line = log->messageStack().back().Get();
        EXPECT_EQ(line->text, c.text);
        EXPECT_EQ(line->color, c.color);
    }
}

TEST_F(MessageLogTest, WithoutALogProducersGetAnErrorInsteadOfAThrow) {
    sky::Destroy(log->sceneObject());
    // Lets the destruction take effect before the calls below; log must not be used from here on.
    Frames();
    sky::LogCapture capture;
    EXPECT_FALSE(InGameLogManager::TryRegisterNewMessage(MessageType::Money, "5"));
    EXPECT_TRUE(capture.Contains(sky::LogLevel::Error, "InGameLogManager is not initialized"));
    try {
        InGameLogManager::Instance();
        // Reached if Instance() returns; without it a call that fails to throw would pass
        // unnoticed.
        ADD_FAILURE() << "Instance() without a log must throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "InGameLogManager is not initialized");
    }
}

} // namespace

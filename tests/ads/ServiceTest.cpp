/*
 * Plays out loading, showing and destroying adverts against a scriptable ads service, then
 * receiving and opening push notifications. Requests are made on the test's thread, while answers
 * and notifications arrive through callbacks on another one, so recorded data is locked or atomic.
 * Time passes for the service only as the tests step it. Work that needs no time to pass is
 * awaited with WaitIdle instead. Settings, load scripts and the push state are reached through
 * static calls, so what one line sets governs the calls after it.
 */
#include "AdsFixture.h"

#include "platform/push/Push.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Records notifications as the service's thread delivers them.
struct Recorder {
    // Guards both vectors, which are filled on the delivering thread while the test owns the
    // recorder.
    std::mutex mutex;
    std::vector<std::string> events;
    // Runs parallel to events: threads[i] is the thread that delivered events[i].
    std::vector<std::thread::id> threads;
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    // Each callback captures this recorder by pointer, so the recorder must still exist whenever a
    // notification is delivered. Values are folded into the text, so a payment of 1500 micros is
    // recorded as "paid:1500" and one comparison checks both order and content.
    sky::FullscreenAdListener Listener() {
        sky::FullscreenAdListener l;
        l.opened = [this] { Add("opened"); };
        l.closed = [this] { Add("closed"); };
        l.impression = [this] { Add("impression"); };
        l.clicked = [this] { Add("clicked"); };
        l.showFailed = [this](const sky::AdError& e) { Add("showFailed:" + e.message); };
        l.paid = [this](const sky::AdValue& v) { Add("paid:" + std::to_string(v.valueMicros)); };
        l.rewardEarned = [this](const sky::AdReward& r) { Add("reward:" + std::to_string(r.amount)); };
        return l;
    }
};

class ServiceTest : public AdsTest {
protected:
    // Loads one advert and steps until it has been answered.
    std::shared_ptr<sky::FullscreenAd> Loaded(sky::AdFormat format) {
        // Stays null if the load yields no advert, so callers that need one have to check.
        std::shared_ptr<sky::FullscreenAd> out;
        sky::FullscreenAd::Load(format, "unit",
                                [&](std::shared_ptr<sky::FullscreenAd> ad, auto) { out = ad; });
        // The callback writes to a local by reference, so the answer has to arrive within these
        // steps, before the function returns.
        Step(2);
        return out;
    }
};

TEST_F(ServiceTest, LoadsAreAnsweredOnTheServiceThreadAfterTheDelayAsScriptedOrByFillRate) {
    // Each load takes the next outcome from the script, in the order the loads are made.
    sky::Ads::ScriptLoads(sky::AdFormat::Rewarded,
                          {sky::AdLoadOutcome::Error, sky::AdLoadOutcome::Empty, sky::AdLoadOutcome::Filled});
    sky::Ads::settings().loadDelay = 1.0f;
    std::mutex mutex;
    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 3; ++i)
        sky::FullscreenAd::Load(
            sky::AdFormat::Rewarded, "unit-r",
            [&](std::shared_ptr<sky::FullscreenAd> ad, std::optional<sky::AdError> error) {
                std::lock_guard lock(mutex);
                // Tells the three outcomes apart: an advert, an error with its message, or neither
                // of the two, which is what an Empty outcome gives.
                answers.push_back(ad ? "ad:" + ad->unitId() : error ? error->message : "none");
                threads.push_back(std::this_thread::get_id());
            });
    // Three steps stay short of the 1 second delay, and the fourth one below reaches it.
    Step(3);
    EXPECT_TRUE(answers.empty());
    Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"No fill.", "none", "ad:unit-r"}));
    for (auto& t : threads)
        EXPECT_NE(t, std::this_thread::get_id());

    // Past the script the fill rate decides; none at 0.
    sky::Ads::settings().fillRate = 0.0f;
    sky::FullscreenAd::Load(sky::AdFormat::Rewarded, "unit-r", [&](auto ad, auto error) {
        std::lock_guard lock(mutex);
        // A load refused by the fill rate has to carry an error, unlike the scripted Empty
        // outcome, which comes with neither advert nor error.
        answers.push_back(!ad && error ? "error" : "other");
    });
    Step(4);
    EXPECT_EQ(answers.back(), "error");
    // Three scripted loads and one decided by the fill rate; those that brought no advert count as
    // requests too.
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Rewarded), 4);
}

// Two adverts are loaded up front so that one can be shown while the other holds the screen. Each
// has its own recorder, which proves that a refused show is reported to the refused advert alone.
TEST_F(ServiceTest, ShownAdvertReportsItsLifeInOrderAndShowsOnlyOnce) {
    sky::Ads::settings().watchTime = 1.0f;
    auto rewarded = Loaded(sky::AdFormat::Rewarded);
    auto interstitial = Loaded(sky::AdFormat::Interstitial);
    ASSERT_TRUE(rewarded && interstitial);
    Recorder r, other;
    rewarded->SetListener(r.Listener());
    interstitial->SetListener(other.Listener());

    rewarded->Show();
    // The advert is used up as soon as Show is called, before any step has passed.
    EXPECT_FALSE(rewarded->CanShow());
    interstitial->Show(); // one advert on the screen at a time
    EXPECT_TRUE(sky::Ads::ClickShown());
    Step(4);
    // The click is made before the watch time has run out, so it falls between the payment and the
    // reward. The reward comes before the close.
    EXPECT_EQ(r.events, (std::vector<std::string>{"opened", "impression", "paid:1500", "clicked", "reward:1",
                                                  "closed"}));
    for (auto& t : r.threads)
        EXPECT_NE(t, std::this_thread::get_id());
    EXPECT_EQ(other.events, std::vector<std::string>{"showFailed:Another advert is on the screen."});
    EXPECT_FALSE(sky::Ads::shown());

    // The screen is free again by now, so this refusal is due to the advert having been shown
    // before. It needs no time to pass, only the service's thread to catch up.
    rewarded->Show();
    sky::Ads::WaitIdle();
    EXPECT_EQ(r.events.back(), "showFailed:The advert was shown already or is gone.");
}

TEST_F(ServiceTest, DestroyedAdvertAndEndedEngineDeliverNothingMore) {
    sky::Ads::settings().watchTime = 1.0f;
    auto ad = Loaded(sky::AdFormat::Interstitial);
    Recorder r;
    ad->SetListener(r.Listener());
    ad->Show();
    // No step is taken here: the first three notifications do not depend on the clock, while the
    // close waits for the watch time.
    sky::Ads::WaitIdle();
    ASSERT_EQ(r.events.size(), 3u); // opened, impression, paid
    ad->Destroy();
    Step(8); // past its watch time: no close comes
    EXPECT_EQ(r.events.size(), 3u);
    EXPECT_FALSE(sky::Ads::shown());

    // Whatever the ending engine's clock still had due is dropped with it.
    int answered = 0;
    sky::FullscreenAd::Load(sky::AdFormat::Interstitial, "unit", [&](auto, auto) { ++answered; });
    // The old engine has to go first. Assigning the new one directly would construct it while the
    // old one still exists, because make_unique runs before the pointer is replaced.
    engine.reset();
    engine = std::make_unique<sky::Engine>();
    Step(8);
    EXPECT_EQ(answered, 0);
}

TEST_F(ServiceTest, SettingsByName) {
    struct Case {
        const char* name;
        const char* value;
        bool accepted;
    };
    // The cases are applied in order to the same settings, and a rejected value leaves the last
    // accepted one in place. The fill rate takes 0.25, then refuses 1.5 and x, so 0.25 is what
    // remains at the end. A negative watch time is accepted, whereas a negative load delay is not.
    const Case cases[] = {
        {"fill-rate", "0.25", true},     {"fill-rate", "1.5", false},
        {"fill-rate", "x", false},       {"load-delay", "2", true},
        {"load-delay", "-1", false},     {"watch-time", "-1", true},
        {"watch-to-end", "false", true}, {"watch-to-end", "maybe", false},
        {"show-fails", "1", true},       {"seed", "42", true},
        {"seed", "-3", false},           {"colour", "red", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sky::Ads::Override(c.name, c.value), c.accepted) << c.name << "=" << c.value;
    const sky::AdsSettings& s = sky::Ads::settings();
    EXPECT_EQ(s.fillRate, 0.25f);
    EXPECT_EQ(s.loadDelay, 2.0f);
    EXPECT_EQ(s.watchTime, -1.0f);
    EXPECT_FALSE(s.watchToEnd);
    EXPECT_TRUE(s.showFails);
    EXPECT_EQ(s.seed, 42u);
}

TEST_F(ServiceTest, BannerLoadsOrFailsAndIsListedUntilDestroyed) {
    // The banner that loads first gets the advert and the second gets none, so the order of the
    // two Load calls below matters. For a banner, an Empty outcome arrives as loadFailed.
    sky::Ads::ScriptLoads(sky::AdFormat::Banner, {sky::AdLoadOutcome::Filled, sky::AdLoadOutcome::Empty});
    std::atomic<int> loaded{0}, failed{0};
    sky::BannerListener listener;
    listener.loaded = [&] { ++loaded; };
    listener.loadFailed = [&](const sky::AdError&) { ++failed; };
    auto a = sky::AdBanner::Create("b", sky::AdSize::LandscapeAdaptive(960), sky::AdPosition::Bottom);
    auto b = sky::AdBanner::Create("b", sky::AdSize::LandscapeAdaptive(300), sky::AdPosition::Bottom);
    // The height follows from the width asked for and is known before anything is loaded.
    EXPECT_EQ(a->size().height, 58);
    EXPECT_EQ(b->size().height, 32);
    a->SetListener(listener);
    b->SetListener(listener);
    a->Load();
    b->Load();
    Step(2);
    EXPECT_EQ(loaded.load(), 1);
    EXPECT_EQ(failed.load(), 1);
    // A loaded banner is visible without a separate call to show it.
    EXPECT_TRUE(a->loaded() && a->visible());
    b->Destroy();
    EXPECT_EQ(sky::Ads::liveBanners().size(), 1u);
}

// The push state belongs to the process and not to the engine, so it is reset before and after
// each test. Otherwise a start made by one test would make the next test's Start return false.
class PushTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sky::Push::Reset();
    }
    void TearDown() override {
        sky::Push::Reset();
        AdsTest::TearDown();
    }
};

TEST_F(PushTest, StartsOncePerProcessAndHandsOpenedNotificationsToItsOwnThread) {
    std::mutex mutex;
    std::vector<std::string> opened;
    std::vector<std::thread::id> threads;
    sky::Push::Receive({1, "early", ""}); // before the start nothing is listed
    EXPECT_TRUE(sky::Push::Start("app-1", [&](const sky::PushNotification& n) {
        std::lock_guard lock(mutex);
        opened.push_back(n.title);
        threads.push_back(std::this_thread::get_id());
    }));
    // A refused second start changes nothing: the first app id stays.
    EXPECT_FALSE(sky::Push::Start("app-2", {}));
    EXPECT_EQ(sky::Push::appId(), "app-1");

    sky::Push::Receive({2, "shown", ""});
    // From here on, notifications that arrive while the application has focus are not listed.
    // Number 2 came earlier and stays in the list.
    sky::Push::SetForegroundDisplay(sky::PushForegroundDisplay::None);
    sky::Push::Receive({3, "in focus", ""});
    // The foreground setting no longer applies without focus, so number 4 is listed in spite of
    // None. That leaves 2 and 4.
    sky::Application::SetFocus(false);
    sky::Push::Receive({4, "in background", ""});
    ASSERT_EQ(sky::Push::shownNotifications().size(), 2u);

    EXPECT_TRUE(sky::Push::Open(4));
    // Number 3 was never listed, so it cannot be opened and the callback does not run for it.
    EXPECT_FALSE(sky::Push::Open(3));
    sky::Push::WaitIdle();
    EXPECT_EQ(opened, std::vector<std::string>{"in background"});
    EXPECT_NE(threads[0], std::this_thread::get_id());
    sky::Push::ClearShown();
    EXPECT_TRUE(sky::Push::shownNotifications().empty());
}

} // namespace

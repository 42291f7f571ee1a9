/*
 * Drives the adverts controller against a scripted advertising service and checks when an advert
 * may play, what answer the caller gets and on which thread. The fixture builds a controller on a
 * fresh world, frames of a quarter second move real time on, and CloseShown plays the viewer.
 * Notifications from the service only enter the main-thread queue, so a test has to run a frame
 * before it can expect an answer from an advert that was shown. Refused requests are different:
 * they answer inside the call. Exact lists of results are compared, so a missing answer and a
 * doubled one both fail.
 */
#include "AdsFixture.h"

#include "platform/core/Time.h"

#include <thread>

namespace {

using UITemplate::AdsController;

class AdsControllerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The viewer closes adverts only when a test says so.
        sky::Ads::settings().watchTime = -1.0f;
    }
    // Frames until the controller's interstitial and rewarded video have been loaded.
    AdsController* LoadedController() {
        // These three frames count as 0.75 s of the controller's life, which the waits in the
        // tests below add to.
        auto* c = MakeController();
        Step(3);
        return c;
    }
};

// The first show is at 0.75 s. One frame and 5 s later it is 5.25 s old, too young; another 5 s
// makes 10.25 s, and the next show is let through.
TEST_F(AdsControllerTest, InterstitialsAreTenSecondsApartAndARequestInBetweenFailsAtOnce) {
    auto* c = LoadedController();
    ASSERT_TRUE(c->IsFullscreenReady());
    Answers first, second, third;
    c->ShowFullscreenAd(first.Callback());
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), 1);
    ASSERT_TRUE(sky::Ads::CloseShown(true));
    Step();
    EXPECT_EQ(first.results, std::vector<AdsResult>{AdsResult::Skipped});

    // Reloaded 3 s after the close; 5 s after the first show it is still too early.
    StepSeconds(5.0f);
    // The advert itself is loaded and could play, so the refusal on the next line can only come
    // from the spacing.
    EXPECT_TRUE(c->interstitial && c->interstitial->CanShow());
    EXPECT_FALSE(c->IsFullscreenReady());
    c->ShowFullscreenAd(second.Callback());
    EXPECT_EQ(second.results, std::vector<AdsResult>{AdsResult::Failed});
    // The refused request must not reach the service, so the count of shows stays at one.
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), 1);

    StepSeconds(5.0f);
    EXPECT_TRUE(c->IsFullscreenReady());
    c->ShowFullscreenAd(third.Callback());
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), 2);
    // The third advert is still on the screen. With the watch time at -1 nothing closes it, and no
    // answer is due before it ends.
    EXPECT_TRUE(third.results.empty());
}

// Two separate waits are measured here: one from the start of the controller to the first video,
// the other between two videos.
TEST_F(AdsControllerTest, FirstRewardedVideoAfterTenSecondsThenThirtySecondsApart) {
    auto* c = LoadedController();
    StepSeconds(9.0f); // 9.75 s since start
    EXPECT_FALSE(c->IsRewardReady());
    // One more frame makes exactly 10.0 s since the start, so the limit itself already counts as
    // ready.
    Step();
    ASSERT_TRUE(c->IsRewardReady());

    Answers first, early, late;
    c->ShowRewardAd(first.Callback());
    sky::Ads::CloseShown(true);
    Step();
    EXPECT_EQ(first.results, std::vector<AdsResult>{AdsResult::Finished});

    // With the frame after the close, the first show is now 20.25 s old and the request fails. The
    // 11 s below bring it to 31.25 s, past the thirty.
    StepSeconds(20.0f);
    c->ShowRewardAd(early.Callback());
    EXPECT_EQ(early.results, std::vector<AdsResult>{AdsResult::Failed});
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Rewarded), 1);

    StepSeconds(11.0f);
    c->ShowRewardAd(late.Callback());
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Rewarded), 2);
    EXPECT_TRUE(late.results.empty());
}

// How the advert's end comes about. Watches and ClosesEarly are acted out by CloseShown in the
// test body, while WaitsOut and ShowFails work through the service's settings.
enum class Viewer { Watches, ClosesEarly, WaitsOut, ShowFails };

struct ResultCase {
    const char* name;
    sky::AdFormat format;
    Viewer viewer;
    bool watchToEnd; // for adverts that close by themselves
    AdsResult expected;
};

// The fixture already derives from the test base, so the parameter comes in through the interface
// class; TestWithParam would bring in that base a second time.
class AdsResultTest : public AdsControllerTest, public ::testing::WithParamInterface<ResultCase> {};

// The settings are made before the controller, and the ten seconds of waiting let the rewarded
// cases pass the wait before the first video. Interstitial cases share the wait without needing
// it.
TEST_P(AdsResultTest, EachWayAnAdvertEndsGivesOneAnswer) {
    const ResultCase& p = GetParam();
    sky::Ads::settings().showFails = p.viewer == Viewer::ShowFails;
    sky::Ads::settings().watchToEnd = p.watchToEnd;
    // Replaces the -1 of the fixture, so this advert closes by itself after 2 s, inside the 3 s
    // stepped below.
    if (p.viewer == Viewer::WaitsOut) sky::Ads::settings().watchTime = 2.0f;
    auto* c = LoadedController();
    StepSeconds(10.0f);

    Answers answers;
    if (p.format == sky::AdFormat::Rewarded)
        c->ShowRewardAd(answers.Callback());
    else
        c->ShowFullscreenAd(answers.Callback());
    if (p.viewer == Viewer::Watches) sky::Ads::CloseShown(true);
    if (p.viewer == Viewer::ClosesEarly) sky::Ads::CloseShown(false);
    StepSeconds(3.0f);
    // A list of one entry is expected: closing after an earned reward sends two notifications, yet
    // the caller may hear only one result.
    EXPECT_EQ(answers.results, std::vector<AdsResult>{p.expected});
    EXPECT_FALSE(sky::Ads::shown());
}

// An interstitial gives Skipped even when watched to its end; Finished is expected only of
// rewarded videos. The names become part of the test names, so each must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Notifications, AdsResultTest,
                         ::testing::Values(ResultCase{"InterstitialClosed", sky::AdFormat::Interstitial,
                                                      Viewer::Watches, true, AdsResult::Skipped},
                                           ResultCase{"InterstitialShowFails", sky::AdFormat::Interstitial,
                                                      Viewer::ShowFails, true, AdsResult::Failed},
                                           ResultCase{"RewardedWatched", sky::AdFormat::Rewarded,
                                                      Viewer::Watches, true, AdsResult::Finished},
                                           ResultCase{"RewardedClosedEarly", sky::AdFormat::Rewarded,
                                                      Viewer::ClosesEarly, true, AdsResult::Skipped},
                                           ResultCase{"RewardedRunsOut", sky::AdFormat::Rewarded,
                                                      Viewer::WaitsOut, true, AdsResult::Finished},
                                           ResultCase{"RewardedRunsOutUnwatched", sky::AdFormat::Rewarded,
                                                      Viewer::WaitsOut, false, AdsResult::Skipped},
                                           ResultCase{"RewardedShowFails", sky::AdFormat::Rewarded,
                                                      Viewer::ShowFails, true, AdsResult::Failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsControllerTest, RewardedCloseOnTheServiceThreadReachesTheCallerOnTheMainThreadOnce) {
    auto* c = LoadedController();
    StepSeconds(10.0f);
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> callers;
    Answers answers;
    c->ShowRewardAd([&](AdsResult r) {
        callers.push_back(std::this_thread::get_id());
        answers.results.push_back(r);
    });

    // The viewer closes it: the notifications are delivered on the service's thread, and the answer waits
    // for the main thread's queue.
    sky::Ads::CloseShown(true);
    // Waiting without running a frame leaves the jobs queued, which is what separates delivery by
    // the service from the answer to the caller.
    sky::Ads::WaitIdle();
    EXPECT_TRUE(answers.results.empty());
    EXPECT_GE(MainThreadExecuter::Pending(), 2); // reward earned, closed
    Step(3);
    EXPECT_EQ(answers.results, std::vector<AdsResult>{AdsResult::Finished});
    // One entry equal to the main thread proves both the thread and that the callback ran once.
    EXPECT_EQ(callers, std::vector<std::thread::id>{mainThread});
    // The stored callback is emptied with the answer, so a later notification has nobody left to
    // call.
    EXPECT_FALSE(c->rewardedCallback);
}

// The static entry points are tried first while no controller exists, then a controller is asked
// before its first frame. In both states the caller hears Failed inside the call, with no frame
// run.
TEST_F(AdsControllerTest, RequestWithNothingReadyFailsAtOnceWithOrWithoutAController) {
    Answers none;
    AdsManager::ShowRewardAd(none.Callback());
    AdsManager::ShowFullscreenAd(none.Callback());
    EXPECT_EQ(none.results, (std::vector<AdsResult>{AdsResult::Failed, AdsResult::Failed}));

    auto* c = MakeController(); // nothing loaded yet
    Answers early;
    c->ShowRewardAd(early.Callback());
    c->ShowFullscreenAd(early.Callback());
    EXPECT_EQ(early.results, (std::vector<AdsResult>{AdsResult::Failed, AdsResult::Failed}));
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Rewarded) + sky::Ads::showCount(sky::AdFormat::Interstitial),
              0);
}

// The script gives the rewarded format two bad loads and the interstitial one. The loads after
// those use the service's ordinary outcome and succeed.
TEST_F(AdsControllerTest, FailedLoadsAreTriedAgainThreeSecondsLater) {
    sky::Ads::ScriptLoads(sky::AdFormat::Rewarded, {sky::AdLoadOutcome::Error, sky::AdLoadOutcome::Empty});
    sky::Ads::ScriptLoads(sky::AdFormat::Interstitial, {sky::AdLoadOutcome::Error});
    auto* c = MakeController();
    Step(3);
    EXPECT_FALSE(c->rewardedAd);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Rewarded), 1);
    StepSeconds(2.5f);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Rewarded), 1);
    // At 3.25 s no second request has gone out; these two frames reach 3.75 s, by when both
    // formats have asked again.
    Step(2);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Rewarded), 2);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Interstitial), 2);
    Step(3);
    EXPECT_EQ(c->rewardedLoadFails, 2); // the empty answer counts as a failure
    // Long enough for the next three-second wait and for the load after it. That third load
    // succeeds and sets the count of failures back to zero.
    StepSeconds(4.0f);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Rewarded), 3);
    ASSERT_TRUE(c->rewardedAd);
    EXPECT_EQ(c->rewardedLoadFails, 0);
    EXPECT_TRUE(c->rewardedIsOk);
    EXPECT_TRUE(c->IsFullscreenReady());
}

TEST_F(AdsControllerTest, AdsSwitchedOffLoadNoInterstitialOrBannerButRewardedHelpStays) {
    AdsProfiler::SetAdsEnabled(false);
    AdsProfiler::ForgetCache(); // read back from the profile
    auto* c = MakeController();
    // MakeController asked for a banner from the start, but the stored switch wins over that.
    EXPECT_FALSE(AdsManager::BannerEnabled);
    auto* strip = sky::SceneObject::Create("AdsManager")->AddComponent<AdsManager>();
    // The banner is asked for through the strip and through the controller, and neither way may
    // send a load request.
    strip->ToggleBanner(true);
    c->InitBanner();
    // Passes the ten seconds before the first rewarded video, which is still expected to play.
    StepSeconds(11.0f);

    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Interstitial), 0);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Banner), 0);
    EXPECT_TRUE(sky::Ads::liveBanners().empty());
    Answers interstitial, rewarded;
    c->ShowFullscreenAd(interstitial.Callback());
    EXPECT_EQ(interstitial.results, std::vector<AdsResult>{AdsResult::Failed});
    ASSERT_TRUE(AdsManager::IsRewardReady());
    AdsManager::ShowRewardAd(rewarded.Callback());
    sky::Ads::CloseShown(true);
    Step(2);
    EXPECT_EQ(rewarded.results, std::vector<AdsResult>{AdsResult::Finished});
}

TEST_F(AdsControllerTest, PauseByAdsHoldsTimeAndSoundUntilASecondAfterTheEnd) {
    auto* c = LoadedController();
    sky::Time::SetTimeScale(0.5f);
    SoundManager::instance().SetMusicMuted(true); // muted before: stays muted
    c->PauseByAds(true);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());

    sky::Time::SetTimeScale(1.0f); // someone resumes meanwhile: that becomes the scale to restore
    // One frame is enough for the controller to put the scale back to zero while its pause lasts.
    Step();
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    // Lifting the pause only starts the wait: after three frames (0.75 s) time still stands, and
    // the fourth completes the second.
    c->PauseByAds(false);
    Step(3);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    Step();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_FALSE(c->gamePausedByAds);
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
    EXPECT_TRUE(SoundManager::instance().MusicMuted());
}

// No frame is run between SetPaused and the checks, so the banner must go and come back within
// those calls.
TEST_F(AdsControllerTest, BannerGoesWithTheAppInTheBackgroundAndComesBack) {
    auto* c = LoadedController();
    c->ToggleBanner(true);
    Step(3);
    ASSERT_EQ(sky::Ads::liveBanners().size(), 1u);
    EXPECT_TRUE(sky::Ads::liveBanners()[0]->loaded());
    EXPECT_EQ(sky::Ads::liveBanners()[0]->position(), sky::AdPosition::Bottom);

    sky::Application::SetPaused(true);
    EXPECT_TRUE(sky::Ads::liveBanners().empty());
    EXPECT_FALSE(c->bannerView);
    sky::Application::SetPaused(false);
    EXPECT_EQ(sky::Ads::liveBanners().size(), 1u);
    c->ToggleBanner(false);
    // Switching off hides the banner but keeps it alive, so the list still has an entry to look
    // at.
    EXPECT_FALSE(sky::Ads::liveBanners()[0]->visible());
}

TEST_F(AdsControllerTest, SecondControllerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    sky::Engine::RegisterScene("AdsControllerTestEmpty", [] {});
    auto* first = MakeController();
    // Held by Ref, which tests false once the object is gone; a plain pointer could not be asked.
    sky::Ref<sky::SceneObject> second = MakeController()->sceneObject();
    Step();
    EXPECT_FALSE(second);
    engine->LoadScene("AdsControllerTestEmpty");
    Step();
    EXPECT_EQ(AdsController::Instance(), first);
    // Still the first controller's single request: neither the duplicate nor the scene load has
    // caused another.
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Rewarded), 1);
}

} // namespace

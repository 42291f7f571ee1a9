/*
 * Checks how the banner strip shares the screen with the interface and how the game's own adverts
 * behave inside it. A strip is built from two panels, and its height is worked out from the
 * resolution, the density and the state of the controller's banner. Turning the screen is noticed
 * during a frame, which reloads the banner, resizes the panels and swaps the house picture. The
 * later fixture adds a fullscreen house advert under the main panel, shown through the controller,
 * with its own countdown, canvases and pause.
 */
#include "AdsFixture.h"

#include "frontend/OfflineAdsBanner.h"
#include "frontend/OfflineAdsFullscreen.h"
#include "platform/core/Time.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Graphic.h"

namespace {

class BannerStripTest : public AdsTest {
protected:
    // The object stays inactive until both panels are set, so that the strip's start-up code finds
    // them in place.
    AdsManager* MakeStrip() {
        auto* o = sky::RectTransform::Create("AdsManager")->sceneObject();
        o->SetActive(false);
        auto* strip = o->AddComponent<AdsManager>();
        strip->MainPanel = sky::RectTransform::Create("MainPanel", o);
        strip->BannerPanel = sky::RectTransform::Create("BannerPanel", o);
        o->SetActive(true);
        return strip;
    }
};

TEST_F(BannerStripTest, StripHeightFollowsTheScreenAndTheBannerState) {
    struct Case {
        int width, height;
        float dpi;
        float size;
    };
    // The expected size is base * (dpi / 160) / ((width + height) / 3000) + 60. The base is 33, 50
    // or 90 by the logical height, which is height / (dpi / 160). For 800x480 at 240 dpi the ratio
    // is 1.5 and the logical height 320, so the base is 33 and the size about 176.
    const Case cases[] = {
        {1920, 1080, 320.0f, 160.0f}, // 540 logical: base 50
        {1920, 1080, 160.0f, 150.0f}, // base 90
        {1280, 720, 160.0f, 135.0f},  // 720 is not above 720: base 50, scaled by 2000/3000
        {800, 480, 240.0f, 33.0f * 1.5f / (1280.0f / 3000.0f) + 60.0f},
        {1920, 1080, 0.0f, 150.0f}, // no density reported: ratio 1
    };
    auto* c = MakeController();
    for (const Case& k : cases) {
        sky::Screen::SetResolution(k.width, k.height);
        sky::Screen::SetDpi(k.dpi);
        auto* strip = MakeStrip();
        strip->UpdateBannerSize();
        EXPECT_NEAR(strip->BannerPanel->sizeDelta().y, k.size, 1e-3f)
            << k.width << "x" << k.height << "@" << k.dpi;
        // The main panel gives up exactly the height the strip takes, so the two sizes must always
        // be changed together.
        EXPECT_NEAR(strip->MainPanel->sizeDelta().y, -k.size, 1e-3f);
        EXPECT_EQ(strip->MainPanel->sizeDelta().x, 0.0f);
        // The strip is removed before the next case builds its own, so the cases do not share one.
        sky::Destroy(strip->sceneObject());
        Step();
    }
    auto* strip = MakeStrip();
    // The last case's screen is still set and would give 150, so the zero height comes from the
    // banner flag.
    c->bannerIsOk = false;
    Step();
    EXPECT_EQ(strip->BannerPanel->sizeDelta().y, 0.0f);
    // Set back first, so that the missing controller is the one reason left for a zero height.
    c->bannerIsOk = true;
    sky::Destroy(c->sceneObject()); // without a controller there is no strip
    Step();
    EXPECT_EQ(strip->BannerPanel->sizeDelta().y, 0.0f);
}

TEST_F(BannerStripTest, TurningToPortraitReloadsTheBannerOnceAndResizesBothPanels) {
    MakeController();
    auto* strip = MakeStrip();
    Step(3);
    ASSERT_TRUE(AdsManager::BannerEnabled);
    EXPECT_EQ(strip->currentOrientation, ScreenOrientation::Landscape);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Banner), 1);
    // A copy of the list from before the turn, needed to tell a new banner from the old one kept.
    auto before = sky::Ads::liveBanners();

    sky::Screen::SetResolution(1080, 1920); // 400 dpi: 768 logical, base 90
    Step(3);
    EXPECT_EQ(strip->currentOrientation, ScreenOrientation::Portrait);
    EXPECT_EQ(sky::Ads::loadRequests(sky::AdFormat::Banner), 2);
    ASSERT_EQ(sky::Ads::liveBanners().size(), 1u);
    EXPECT_NE(sky::Ads::liveBanners()[0], before[0]);
    // 400 / 160 gives the ratio 2.5, and 1080 + 1920 = 3000 needs no scaling, so the size is 285.
    EXPECT_FLOAT_EQ(strip->BannerPanel->sizeDelta().y, 90.0f * 2.5f + 60.0f);
    EXPECT_FLOAT_EQ(strip->MainPanel->sizeDelta().y, -(90.0f * 2.5f + 60.0f));
}

TEST_F(BannerStripTest, HouseBannerTakesThePictureOfTheOrientation) {
    MakeController();
    auto* strip = MakeStrip();
    auto* o = sky::RectTransform::Create("HouseBanner", strip->BannerPanel->sceneObject())->sceneObject();
    auto* image = o->AddComponent<sky::Image>();
    auto* banner = o->AddComponent<OfflineAdsBanner>();
    banner->Land = "banner_land";
    banner->Port = "banner_port";
    strip->UpdateBannerSize();
    EXPECT_EQ(image->sprite, "banner_land");
    // Nobody calls the house banner here: the frame lets the strip notice the turn and pass the
    // orientation down to its child.
    sky::Screen::SetResolution(1080, 1920);
    Step();
    EXPECT_EQ(image->sprite, "banner_port");
    // An unknown orientation has no picture of its own, and the last one stays.
    banner->SetOrientation(ScreenOrientation::Unknown);
    EXPECT_EQ(image->sprite, "banner_port");
}

// Both the advert and the holder above it start inactive, so showing the advert has to find it
// while hidden and switch on its parent as well.
class HouseAdvertTest : public BannerStripTest {
protected:
    void SetUp() override {
        BannerStripTest::SetUp();
        controller = MakeController();
        strip = MakeStrip();
        gameCanvas = sky::SceneObject::Create("GameCanvas");
        adsCanvas = sky::SceneObject::Create("AdsCanvas");
        adsCanvas->SetActive(false);
        auto* holder = sky::SceneObject::Create("HouseAdverts", strip->MainPanel->sceneObject());
        holder->SetActive(false);
        auto* o = sky::SceneObject::Create("HouseAdvert", holder);
        auto* countdown = sky::SceneObject::Create("Countdown", o);
        advert = o->AddComponent<ExternalLinkFullscreen>();
        advert->ExternalLink = "https://example.invalid/skyline";
        advert->mainCanvas = gameCanvas;
        advert->adsFullscreenCanvas = adsCanvas;
        advert->countdownObject = countdown;
        advert->countdownText = countdown->AddComponent<sky::Text>();
        o->SetActive(false);
    }
    UITemplate::AdsController* controller = nullptr;
    AdsManager* strip = nullptr;
    sky::SceneObject* gameCanvas = nullptr;
    sky::SceneObject* adsCanvas = nullptr;
    ExternalLinkFullscreen* advert = nullptr;
};

TEST_F(HouseAdvertTest, CountsDownFiveToOneOnRealTimeWhileTheGamePausesAndAnswersSkippedOnClose) {
    Answers answers;
    controller->ShowOfflineFullscreen(answers.Callback()); // the only one, found while inactive
    ASSERT_TRUE(advert->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(gameCanvas->activeSelf());
    EXPECT_TRUE(adsCanvas->activeSelf());
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);

    // The ticker runs when a whole second has been used up, on the frame after.
    std::vector<std::string> shown;
    // This frame shifts the samples to just after a tick. They are then taken at frames 1, 5, 9
    // and so on, four frames to the second; the last, at frame 25, finds the countdown hidden.
    Step();
    for (int second = 0; second < 6; ++second) {
        shown.push_back(advert->countdownObject->activeSelf() ? advert->countdownText->text : "-");
        Step(4);
    }
    shown.push_back(advert->countdownObject->activeSelf() ? advert->countdownText->text : "-");
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "1", "-"}));

    // The click opens the link and must give no answer of its own; the single Skipped belongs to
    // the close button.
    advert->Click();
    EXPECT_EQ(sky::Application::openedURLs().back(), "https://example.invalid/skyline");
    advert->CloseButtonClick();
    EXPECT_EQ(answers.results, std::vector<AdsResult>{AdsResult::Skipped});
    EXPECT_TRUE(gameCanvas->activeSelf());
    EXPECT_FALSE(advert->sceneObject()->transform().parent()->sceneObject()->activeSelf());
    // Four frames are the one second the pause is held after an advert ends.
    Step(4);
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

// The advert stops time only when it finds the scale at 1. A slowed game keeps its 0.5, and
// nothing has to be restored later.
TEST_F(HouseAdvertTest, NoPauseWhenTheGameWasNotAtNormalSpeed) {
    sky::Time::SetTimeScale(0.5f);
    advert->ShowAd({});
    EXPECT_FALSE(advert->needPause);
    EXPECT_EQ(sky::Time::timeScale(), 0.5f);
}

} // namespace

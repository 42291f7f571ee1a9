/*
 * Walks the consent, menu and new-game flow by stepping an engine frame by frame and calling the
 * handlers of the objects it finds in the scenes. The fixture adds registered content, a reset
 * device and a "measured" profile to the in-memory store of ProfileTest. Its sceneLoaded handler
 * logs scene names together with the consent value stored at that moment, so tests can check the
 * order of events as well as the outcome. A test loads a scene, acts on its components, then runs
 * frames until the change it asked for shows.
 */
#include "ProfileFixture.h"

#include "content/Content.h"
#include "content/scenes/SceneNames.h"
#include "foundation/AsyncSceneLoader.h"
#include "foundation/GifAnimator.h"
#include "foundation/LoadSceneController.h"
#include "foundation/MApplication.h"
#include "foundation/PrivacyPolicyManager.h"
#include "frontend/UIMenu.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"

#include <vector>

namespace {

// One step is 1/30 s, so 30 frames make about one second of game time at time scale 1.
constexpr float kFrame = 1.0f / 30.0f;

class FlowTest : public ProfileTest {
protected:
    // The base class goes first because MarkMeasured writes through the store it installs. The
    // menu state is static and would otherwise carry over from the previous test.
    void SetUp() override {
        ProfileTest::SetUp();
        content::RegisterAll();
        sky::Device::Reset();
        MApplication::SetMenuState(Constants::MenuState::None);
        MarkMeasured();
        engine = std::make_unique<sky::Engine>();
        // The consent key is read inside the callback, so the sample shows what was stored when
        // that scene loaded. A missing key is recorded as 0.
        engine->sceneLoaded.Add([this](const sky::Scene& s, sky::LoadSceneMode) {
            loaded.push_back(s.name);
            acceptedWhenLoaded.push_back(sky::Prefs::GetInt("PrivacyPolicyAcceptedKey", 0));
        });
    }
    // The engine goes first, while the preferences store is still installed; the base class
    // removes the store last.
    void TearDown() override {
        engine.reset();
        sky::Device::Reset();
        ProfileTest::TearDown();
    }
    // The menu sends an unmeasured profile to the device benchmark first; these profiles were measured.
    static void MarkMeasured() { BaseProfile::StoreValue(true, "PerformanceDetected"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(kFrame);
    }
    // Runs frames until `scene` is active (at most `limit` frames).
    bool RunUntil(const std::string& scene, int limit = 300) {
        // The name is checked before each step, so a scene that is already active costs no frames.
        for (int i = 0; i < limit && engine->activeScene().name != scene; ++i)
            engine->Frame(kFrame);
        // Compared again because the loop also ends when the limit runs out.
        return engine->activeScene().name == scene;
    }
    template <class T> static T* Find() { return sky::FindObjectOfType<T>(true); }

    std::unique_ptr<sky::Engine> engine;
    std::vector<std::string> loaded;
    // Runs parallel to `loaded`: the entry at index i belongs to the scene name at index i.
    std::vector<int64_t> acceptedWhenLoaded;
};

} // namespace

TEST_F(FlowTest, OnlyAnAcceptedConsentSkipsTheGate) {
    // No key, 0 and 2 must keep the consent scene, and 1 alone leads to the menu. The 2 shows that
    // a nonzero value is not enough.
    const std::optional<int64_t> stored[] = {std::nullopt, 0, 2, 1};
    for (auto value : stored) {
        // This also wipes the "measured" flag, so it has to be set again before the scene loads.
        sky::Prefs::DeleteAll();
        MarkMeasured();
        if (value) sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", *value);
        engine->LoadScene(content::FirstSceneName);
        Frames(2);
        // An empty optional compares unequal to 1, so the missing key expects the consent scene;
        // it is printed as -1 on failure.
        EXPECT_EQ(engine->activeScene().name, value == 1 ? "Menu" : content::FirstSceneName)
            << (value ? *value : -1);
    }
}

TEST_F(FlowTest, AcceptStoresTheIntegerBeforeTheMenuLoads) {
    engine->LoadScene(content::FirstSceneName);
    Frames(1);
    auto* accept = engine->FindObjectByName("AcceptButton")->GetComponent<sky::Button>();
    accept->Press();
    ASSERT_TRUE(RunUntil("Menu", 3));
    EXPECT_EQ(loaded, (std::vector<std::string>{content::FirstSceneName, "Menu"}));
    // The last sample was taken while "Menu" loaded. A 0 here would mean the scene changed before
    // the consent was stored.
    EXPECT_EQ(acceptedWhenLoaded.back(), 1);
    EXPECT_EQ(store->Get("PrivacyPolicyAcceptedKey"), sky::PrefValue(int64_t{1}));
}

TEST_F(FlowTest, ConsentButtonsOpenThePolicyOrLeave) {
    engine->LoadScene(content::FirstSceneName);
    Find<PrivacyPolicyManager>()->ShowPrivatePolicyClicked();
    ASSERT_EQ(sky::Application::openedURLs().size(), 1u);
    EXPECT_EQ(sky::Application::openedURLs()[0], Find<PrivacyPolicyManager>()->policyLink);

    // The two levels sit on either side of the switch in behaviour: at 26 closing pauses the
    // application, at 25 it requests a quit.
    sky::Device::Override("api-level", "26");
    Find<PrivacyPolicyManager>()->CloseButtonClicked();
    EXPECT_FALSE(sky::Application::isQuitRequested());
    EXPECT_TRUE(sky::Application::isPaused());
    sky::Application::ReturnToForeground();
    Frames(2);
    EXPECT_EQ(engine->activeScene().name, content::FirstSceneName);

    sky::Device::Override("api-level", "25");
    Find<PrivacyPolicyManager>()->CloseButtonClicked();
    EXPECT_TRUE(sky::Application::isQuitRequested());
    // Closing is not an answer: neither path may write the key, so the question is still open at
    // the next start.
    EXPECT_FALSE(sky::Prefs::HasKey("PrivacyPolicyAcceptedKey"));
}

TEST_F(FlowTest, NewGameResetsTheProfileAndLoadsTheGameBehindTheProgressBar) {
    sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
    // One value the reset must clear and, below, one it must keep.
    BaseProfile::SetSkipTraining(true);
    BaseProfile::StoreValue(int32_t{8}, "QualityLevel");
    engine->LoadScene(content::FirstSceneName);
    ASSERT_TRUE(RunUntil("Menu"));
    auto* loader = Find<AsyncSceneLoader>();
    // Taken while the menu is active; the loop below reads both pointers only as long as that
    // scene remains.
    auto* slider = loader->m_Slider.Get();

    Find<UIMenu>()->StartNewGame();
    auto* dialog = Game::UI::UniversalYesNoPanel::Instance();
    ASSERT_TRUE(dialog && dialog->IsShown());
    EXPECT_EQ(dialog->HeaderText->text, "START A NEW GAME?");
    EXPECT_EQ(dialog->MessageText->text, "All progress will be lost.");
    // The open dialog stops game time, and answering must start it again or the game would load
    // frozen.
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    dialog->YesClick();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_FALSE(BaseProfile::HasKey("SkipTraining"));
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("QualityLevel"), 8);

    // Starts at the top so that std::min keeps the smallest bar value seen during the load; the
    // bar must not be seen below 0.1.
    float lowest = 1.0f;
    for (int i = 0; i < 300 && engine->activeScene().name == "Menu"; ++i) {
        engine->Frame(kFrame);
        if (engine->activeScene().name == "Menu") {
            EXPECT_TRUE(loader->loading);
            EXPECT_TRUE(loader->m_Panel->activeSelf());
            lowest = std::min(lowest, slider->value());
        }
    }
    EXPECT_EQ(engine->activeScene().name, "Game");
    EXPECT_GE(lowest, 0.1f);
    EXPECT_EQ(loaded, (std::vector<std::string>{content::FirstSceneName, "Menu", "Game"}));
}

TEST_F(FlowTest, LoadSceneControllerWaitsItsDelayAndHandsOverTheMenuState) {
    sky::Engine::RegisterScene("FlowTestLoaders", [] {});
    struct Case {
        bool withLoader;
        // With a loader the menu state stays None; on the direct path the controller's own state,
        // Levels, is handed over.
        Constants::MenuState expected;
    } cases[] = {{true, Constants::MenuState::None}, {false, Constants::MenuState::Levels}};
    for (auto& c : cases) {
        // Clears what the previous case may have left in the static state.
        MApplication::SetMenuState(Constants::MenuState::None);
        engine->LoadScene("FlowTestLoaders");
        auto* object = sky::SceneObject::Create("Loaders");
        auto* controller = object->AddComponent<LoadSceneController>();
        controller->SceneToLoad = Constants::Scenes::Game;
        controller->MenuState = Constants::MenuState::Levels;
        controller->Delay = 1.0f;
        if (c.withLoader) controller->Loader = object->AddComponent<AsyncSceneLoader>();

        controller->Load();
        sky::Time::SetTimeScale(0.0f);
        Frames(60); // no game time passes: the load waits
        EXPECT_EQ(engine->activeScene().name, "FlowTestLoaders");
        sky::Time::SetTimeScale(1.0f);
        // The delay of 1 s takes 30 frames at this step; two more leave room for rounding and the
        // load itself.
        Frames(32);
        EXPECT_EQ(MApplication::MenuState(), c.expected);
        if (c.withLoader)
            EXPECT_TRUE(controller->Loader->loading);
        else
            EXPECT_EQ(engine->activeScene().name, "Game");
    }
    // A destroyed loader sends the load down the direct path.
    engine->LoadScene("FlowTestLoaders");
    auto* object = sky::SceneObject::Create("Loaders");
    auto* controller = object->AddComponent<LoadSceneController>();
    auto* loaderObject = sky::SceneObject::Create("Loader");
    controller->Loader = loaderObject->AddComponent<AsyncSceneLoader>();
    controller->SceneToLoad = Constants::Scenes::PerformanceDetecting;
    // A frame runs between Destroy and Load, so the controller still holds its reference but the
    // loader behind it is gone.
    sky::Destroy(loaderObject);
    Frames(1);
    controller->Load();
    Frames(1);
    EXPECT_EQ(loaded.back(), "PerformanceDetecting");
    Frames(2); // the benchmark scene stays while it measures
    EXPECT_EQ(engine->activeScene().name, "PerformanceDetecting");
}

TEST_F(FlowTest, ALoaderWithoutSliderStillLoadsAndReportsOnce) {
    sky::Engine::RegisterScene("FlowTestNoSlider",
                               [] { sky::SceneObject::Create("Loader")->AddComponent<AsyncSceneLoader>(); });
    engine->LoadScene("FlowTestNoSlider");
    // Capturing starts after the scene is up, so only errors from the load itself count. The load
    // may take many frames, yet the missing slider is reported once.
    sky::LogCapture log;
    Find<AsyncSceneLoader>()->LoadScene("Game");
    ASSERT_TRUE(RunUntil("Game", 60));
    EXPECT_EQ(log.Count(sky::LogLevel::Error), 1);
}

TEST_F(FlowTest, SpinnerPlaysBackwardsAndHidesThePanelInRealTime) {
    sky::Engine::RegisterScene("FlowTestSpinner", [] {});
    engine->LoadScene("FlowTestSpinner");
    auto* panel = sky::SceneObject::Create("WaitingPanel");
    // The panel stays inactive until the spinner has its image, sprites and panel; activating it
    // comes last.
    panel->SetActive(false);
    auto* spinner = panel->AddComponent<WaitingPanel::GifAnimator>();
    auto* image = sky::SceneObject::Create("Image", panel)->AddComponent<sky::Image>();
    spinner->targetImage = image;
    spinner->sprites = {"s0", "s1", "s2"};
    spinner->waitingPanel = panel;
    sky::Time::SetTimeScale(0.0f);
    panel->SetActive(true);

    std::vector<std::string> shown;
    // At most 200 steps of 0.05 s, or 10 s, so a panel that fails to hide ends the loop instead of
    // hanging the test.
    for (int i = 0; i < 200 && panel->activeSelf(); ++i) {
        engine->Frame(0.05f);
        // Only changes are recorded, so a sprite held over several frames appears once.
        if (shown.empty() || shown.back() != image->sprite) shown.push_back(image->sprite);
    }
    EXPECT_FALSE(panel->activeSelf());
    // The panel hides about 2 s after the start, though the time scale is 0. The tolerance is one
    // 0.05 s frame plus a little rounding.
    EXPECT_NEAR(engine->time().realtime, 2.0, 0.051);
    ASSERT_GE(shown.size(), 7u);
    // After the entry taken before the first sprite, the list runs from last to first twice, which
    // also shows the wrap from "s0" to "s2".
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 7),
              (std::vector<std::string>{"", "s2", "s1", "s0", "s2", "s1", "s0"}));
}

/*
 * Checks that a quality choice is stored in the profile at once, while the engine level, the fog
 * and the camera's clip plane change only on request and, when a waiting panel exists, after about
 * two seconds of real time. The fixture supplies a managed camera and such a panel, and the cases
 * then make choices by enum, by number, through buttons and through sliders. Traffic limits take a
 * similar path, from the stored value to the spawner. The update event and the engine's quality
 * level are static, so they are not tied to one engine or test. The last case loads the real game
 * scene on an engine of its own.
 */
#include "QualityFixture.h"

#include "camera/CameraManager.h"
#include "city/TrafficManager.h"
#include "city/TrafficSlider.h"
#include "content/Content.h"
#include "foundation/QualityButton.h"
#include "foundation/QualityManager.h"
#include "foundation/QualitySlider.h"
#include "foundation/WaitingPanelController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderState.h"
#include "platform/graphics/Shader.h"

#include <cmath>

namespace {

class QualityManagerTest : public QualityTest {
protected:
    void SetUp() override {
        QualityTest::SetUp();
        auto* rig = sky::SceneObject::Create("Camera");
        // Inactive until CameraTarget is set, so that CameraManager does not wake up without it.
        rig->SetActive(false);
        camera = rig->AddComponent<sky::Camera>();
        rig->AddComponent<CameraManager>()->CameraTarget = sky::SceneObject::Create("Target");
        rig->SetActive(true);
        waiting = Make<WaitingPanelController>("Waiting");
        waiting->PanelWaiting = sky::SceneObject::Create("PanelWaiting", waiting->sceneObject());
        waiting->PanelWaiting->SetActive(false);
        // Level 0 is outside the 6 to 9 that a choice can store, so reading 0 later proves that
        // the engine was not switched.
        sky::QualityLevels::SetQualityLevel(0);
    }

    // Its far clip plane reads 1000 until a quality change reaches it, a distance that no level
    // uses.
    sky::Camera* camera = nullptr;
    WaitingPanelController* waiting = nullptr;
};

} // namespace

TEST_F(QualityManagerTest, UltraIsStoredAtOnceAndSwitchesTheEngineAfterTwoSecondsOfRealTime) {
    int switches = 0;
    sky::QualityLevels::levelChanged().Add([&](int) { ++switches; });
    int updates = 0;
    // The event outlives the test: the listener leaves with it.
    struct Listening {
        sky::ListenerId id;
        // The listener refers to the local counter, so leaving it registered would let later
        // changes write to a variable that is gone.
        ~Listening() { QualityManager::updateQuality.Remove(id); }
    } listening{QualityManager::updateQuality.Add([&] { ++updates; })};
    // Paused: only real time moves the waiting panel on.
    sky::Time::SetTimeScale(0.0f);

    QualityManager::ChangeQuality(QualityLvls::Ultra, true);
    // No frame has run yet: the stored values, the shader detail, the event and the panel all
    // change inside the call.
    EXPECT_EQ(QualityManager::QualityLevel(), 9);
    EXPECT_EQ(QualityManager::FarClipPlane(), 650);
    EXPECT_EQ(sky::Shader::globalMaximumLOD(), 900);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(waiting->PanelWaiting->activeSelf());

    // Just short of the two seconds, so engine and camera must still be untouched.
    Run(1.9);
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 0);
    EXPECT_EQ(camera->farClipPlane, 1000.0f);

    // 2.1 s in total, past the wait. The fog now ends at half the clip distance, 650 / 2 = 325.
    Run(0.2);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 9);
    EXPECT_EQ(camera->farClipPlane, 650.0f);
    EXPECT_TRUE(sky::RenderState::fog());
    EXPECT_EQ(sky::RenderState::fogMode(), sky::FogMode::Linear);
    EXPECT_EQ(sky::RenderState::fogStartDistance(), 0.0f);
    EXPECT_EQ(sky::RenderState::fogEndDistance(), 325.0f);
    EXPECT_TRUE(waiting->PanelWaiting->activeSelf());

    // The panel outlasts the switch and is gone by 3.1 s.
    Run(1.0);
    EXPECT_FALSE(waiting->PanelWaiting->activeSelf());
}

// In each row the shader detail is a hundred times the level. QualityLvl maps the stored level
// back to the choice, which the buttons depend on.
TEST_F(QualityManagerTest, EachChoiceStoresItsLevelClipPlaneAndShaderDetail) {
    struct Case {
        QualityLvls choice;
        int level, clip, shaderLod;
    };
    // Low keeps its own pair (6 with 180), so the Low button shows as current afterwards.
    const Case cases[] = {{QualityLvls::Ultra, 9, 650, 900},
                          {QualityLvls::Low, 6, 180, 600},
                          {QualityLvls::High, 8, 450, 800},
                          {QualityLvls::Mid, 7, 250, 700}};
    for (const Case& c : cases) {
        QualityManager::ChangeQuality(c.choice, false);
        SCOPED_TRACE(sky::EnumName(c.choice));
        EXPECT_EQ(QualityManager::QualityLevel(), c.level);
        EXPECT_EQ(QualityManager::FarClipPlane(), c.clip);
        EXPECT_EQ(QualityManager::m_ShaderLod, c.shaderLod);
        EXPECT_EQ(sky::Shader::globalMaximumLOD(), c.shaderLod);
        EXPECT_EQ(QualityManager::QualityLvl(), c.choice);
    }
    // Without `setNow` nothing reaches the engine or the camera.
    Run(3.0);
    EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 0);
    EXPECT_EQ(camera->farClipPlane, 1000.0f);
}

// 5 and 10 lie right next to the valid range of 6 to 9. Each refused level logs one error and
// leaves the earlier choice, 8 with 450, in place.
TEST_F(QualityManagerTest, LevelsOutsideTheTableAreRefused) {
    QualityManager::ChangeQuality(QualityLvls::High, false);
    sky::LogCapture log;
    for (int level : {5, 10, -1})
        QualityManager::ChangeQuality(level, false);
    EXPECT_EQ(log.Count(sky::LogLevel::Error), 3);
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(QualityManager::FarClipPlane(), 450);
}

TEST_F(QualityManagerTest, LevelSixTurnsFogOffAndTrafficDownToThree) {
    auto* traffic = Make<TrafficManager>("Traffic");
    QualityManager::SetCountVehicles(8);
    QualityManager::SetCountPedestrians(9);
    QualityManager::SetQuality(8, 450, true);
    Run(2.1);
    // Fog has to be on first, or finding it off at the end would prove nothing. Level 8 leaves
    // both traffic limits as they were.
    ASSERT_TRUE(sky::RenderState::fog());
    EXPECT_EQ(traffic->MaxCountVehicles, 8);
    EXPECT_EQ(traffic->MaxCountPedestrians, 9);

    QualityManager::SetQuality(6, 180, true);
    EXPECT_EQ(sky::Shader::globalMaximumLOD(), 600);
    // The traffic limits drop within the call, in the profile and in the spawner, while the fog,
    // the engine level and the camera wait for the panel.
    EXPECT_EQ(QualityManager::CountVehicles(), 3);
    EXPECT_EQ(QualityManager::CountPedestrians(), 3);
    EXPECT_EQ(traffic->MaxCountVehicles, 3);
    EXPECT_EQ(traffic->MaxCountPedestrians, 3);
    Run(2.1);
    EXPECT_FALSE(sky::RenderState::fog());
    EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 6);
    EXPECT_EQ(camera->farClipPlane, 180.0f);
}

// Both choices are stored at once, but the switch still pending from the first must not fire by
// itself: the engine goes from 0 straight to 7 and never passes through 8.
TEST_F(QualityManagerTest, TwoChoicesWithinTheWaitSwitchTheEngineOnceToTheSecond) {
    std::vector<int> switches;
    sky::QualityLevels::levelChanged().Add([&](int level) { switches.push_back(level); });
    QualityManager::ChangeQuality(QualityLvls::High, true);
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    Run(1.0);
    QualityManager::ChangeQuality(QualityLvls::Mid, true);
    EXPECT_EQ(QualityManager::QualityLevel(), 7);
    Run(5.0);
    EXPECT_EQ(switches, std::vector<int>{7});
    EXPECT_EQ(camera->farClipPlane, 250.0f);
}

TEST_F(QualityManagerTest, WithoutAWaitingPanelTheEngineSwitchesAtOnce) {
    sky::Destroy(waiting->sceneObject());
    // The frame lets the destruction take effect, so that the manager no longer finds a panel to
    // wait for. After the choice no frame is run, which shows that the switch happens inside the
    // call.
    engine->Frame(0.1f);
    QualityManager::ChangeQuality(QualityLvls::High, true);
    EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 8);
    EXPECT_EQ(camera->farClipPlane, 450.0f);
}

// The profile keeps values within 3 to 10, while the spawner gets the raw number: 12 is stored as
// 10 but handed on as 12, and 1 is stored as 3 but handed on as 1.
TEST_F(QualityManagerTest, TrafficLimitsAreStoredClampedButHandedOnAsGiven) {
    struct Case {
        int value, stored;
    };
    const Case cases[] = {{12, 10}, {1, 3}, {7, 7}, {3, 3}, {10, 10}};
    // Without a spawner the limits are only stored, and nothing is reported.
    {
        sky::LogCapture log;
        QualityManager::SetCountVehicles(12);
        EXPECT_EQ(QualityManager::CountVehicles(), 10);
        EXPECT_TRUE(log.entries().empty());
    }
    auto* traffic = Make<TrafficManager>("Traffic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QualityManager::SetCountVehicles(c.value);
        QualityManager::SetCountPedestrians(c.value);
        EXPECT_EQ(QualityManager::CountVehicles(), c.stored);
        EXPECT_EQ(QualityManager::CountPedestrians(), c.stored);
        EXPECT_EQ(traffic->MaxCountVehicles, c.value);
        EXPECT_EQ(traffic->MaxCountPedestrians, c.value);
    }
}

TEST_F(QualityManagerTest, TrafficSliderSetsBothLimitsAndShowsTheStoredPedestrianCount) {
    auto* traffic = Make<TrafficManager>("Traffic");
    auto* object = sky::SceneObject::Create("TrafficSlider");
    object->SetActive(false);
    auto* slider = object->AddComponent<sky::Slider>();
    // The range reaches beyond the stored maximum of 10, so the clamping seen below comes from the
    // stored value and not from the slider.
    slider->SetMaxValue(20.0f);
    object->AddComponent<TrafficSlider>();
    // Stored before the object is activated, so that the slider has a value to pick up when it
    // starts.
    QualityManager::SetCountPedestrians(4);
    object->SetActive(true);
    engine->Frame(0.1f);
    EXPECT_EQ(slider->value(), 4.0f);

    // Fractions are cut off, not rounded: 6.7 becomes 6.
    slider->SetValue(6.7f);
    EXPECT_EQ(QualityManager::CountVehicles(), 6);
    EXPECT_EQ(QualityManager::CountPedestrians(), 6);
    EXPECT_EQ(traffic->MaxCountVehicles, 6);

    // A limit stored elsewhere shows clamped on the slider.
    QualityManager::SetCountPedestrians(15);
    // The slider follows the stored 10 while the spawner keeps 15, so refreshing the slider does
    // not write its own value back to the limits.
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(traffic->MaxCountPedestrians, 15);
}

TEST_F(QualityManagerTest, TheCurrentChoiceShowsOnItsButtonAndAPressAppliesIt) {
    std::map<QualityLvls, QualityButton*> buttons;
    for (auto& [choice, name] : sky::EnumAll<QualityLvls>()) {
        auto* object = sky::SceneObject::Create(std::string(name));
        // Choice, marker and click handler are all set before activation, so the button can show
        // the right state as soon as it starts.
        object->SetActive(false);
        auto* button = object->AddComponent<QualityButton>();
        button->QualityLvl = choice;
        button->OnStateObject = sky::SceneObject::Create("On", object);
        buttons[choice] = button;
        object->AddComponent<sky::Button>()->onClick.Bind(object, "SetQualityLvl");
        object->SetActive(true);
    }
    // Lists every button whose marker is on, so comparing with a single entry also proves that the
    // others are off.
    auto shown = [&] {
        std::vector<QualityLvls> on;
        for (auto& [choice, button] : buttons)
            if (button->OnStateObject->activeSelf()) on.push_back(choice);
        return on;
    };
    // A fresh profile is at level 6.
    EXPECT_EQ(shown(), std::vector<QualityLvls>{QualityLvls::Low});
    QualityManager::ChangeQuality(7, false);
    EXPECT_EQ(shown(), std::vector<QualityLvls>{QualityLvls::Mid});

    buttons[QualityLvls::Ultra]->GetComponent<sky::Button>()->Press();
    EXPECT_EQ(QualityManager::QualityLevel(), 9);
    EXPECT_EQ(shown(), std::vector<QualityLvls>{QualityLvls::Ultra});
    buttons[QualityLvls::Low]->GetComponent<sky::Button>()->Press();
    EXPECT_EQ(shown(), std::vector<QualityLvls>{QualityLvls::Low});

    // A destroyed button leaves the listeners.
    const int before = QualityManager::updateQuality.Count();
    sky::Destroy(buttons[QualityLvls::Mid]->sceneObject());
    engine->Frame(0.1f);
    EXPECT_EQ(QualityManager::updateQuality.Count(), before - 1);
}

TEST_F(QualityManagerTest, FarClipSliderStoresOnlyUnlessItAppliesNow) {
    // ApplyNow is set while the object is still inactive, so the component starts in the right
    // mode. The slider itself sits on a child object.
    auto makeSlider = [&](bool applyNow) {
        auto* object = sky::SceneObject::Create("QualitySlider");
        object->SetActive(false);
        auto* slider = sky::SceneObject::Create("Slider", object)->AddComponent<sky::Slider>();
        object->AddComponent<QualitySlider>()->ApplyNow = applyNow;
        object->SetActive(true);
        return slider;
    };
    QualityManager::ChangeQuality(QualityLvls::High, false);
    auto* stored = makeSlider(false);
    // The range runs from the clip distance of level 6 to that of level 9, and the slider starts
    // at the stored 450.
    EXPECT_EQ(stored->minValue(), 180.0f);
    EXPECT_EQ(stored->maxValue(), 650.0f);
    EXPECT_EQ(stored->value(), 450.0f);

    stored->SetValue(400.7f);
    // 400.7 is stored as 400, and the camera keeps its 1000 because this slider only stores.
    EXPECT_EQ(QualityManager::FarClipPlane(), 400);
    EXPECT_EQ(camera->farClipPlane, 1000.0f);

    // Immediate mode needs the scene's manager.
    auto* immediate = makeSlider(true);
    EXPECT_EQ(immediate->value(), 400.0f);
    // Caught by hand because the message is checked as well; the failure line is reached only if
    // nothing was thrown.
    try {
        immediate->SetValue(300.0f);
        ADD_FAILURE() << "no manager, no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "QualityManager is not initialized");
    }
    Make<QualityManager>("QualityManager");
    // With a manager present the change reaches camera and fog without a frame: 500.5 is cut to
    // 500, and the fog ends at half of that, 250.
    immediate->SetValue(500.5f);
    EXPECT_EQ(camera->farClipPlane, 500.0f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 500);
    EXPECT_EQ(sky::RenderState::fogEndDistance(), 250.0f);
    // Every slider follows a stored change.
    QualityManager::ChangeQuality(QualityLvls::Mid, false);
    EXPECT_EQ(stored->value(), 250.0f);
    EXPECT_EQ(immediate->value(), 250.0f);
}

// Written without the fixture because this case controls the lifetime of its engine itself. The
// level is stored before the scene loads, since the game takes its opening quality from the
// profile.
TEST(QualityGameSceneTest, TheGameOpensWithTheStoredLevelAfterTheWait) {
    sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
    content::RegisterAll();
    QualityManager::StoreQualityLevel(8);
    QualityManager::StoreFarClipPlane(450);
    {
        // The block destroys the engine before the preferences store is taken away below, the same
        // order as in the fixture's TearDown.
        sky::Engine engine;
        // Makes the later switch visible: the engine starts at 0 and reaches 8 only through the
        // stored level.
        sky::QualityLevels::SetQualityLevel(0);
        engine.LoadScene("Game");
        engine.Frame(0.1f);
        EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 0);
        auto* panel = engine.FindObjectByName("PanelWaiting");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeSelf());
        // With the frame above this makes 2.2 s, just past the wait. The fog then ends at 450 / 2
        // = 225.
        for (int i = 0; i < 21; ++i)
            engine.Frame(0.1f);
        EXPECT_EQ(sky::QualityLevels::GetQualityLevel(), 8);
        EXPECT_EQ(sky::RenderState::fogEndDistance(), 225.0f);
        EXPECT_EQ(QualityManager::Instance().sceneObject()->name(), "QualityManager");
    }
    sky::Prefs::Use(nullptr);
}

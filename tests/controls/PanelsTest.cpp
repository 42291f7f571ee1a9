/*
 * Checks how control panels are found, opened and swapped, first on a small hand-built layout and
 * then on the game's own. The switch tests build an inactive tree, wake it through Create() and
 * drive it with the static Controls calls, reading the result from the manager, the active flags
 * and the open and close counts. The game tests add the input manager and a preset, so a touch can
 * be followed from a widget through the virtual axes to an input slot. Log captures must begin
 * before the step whose messages they check.
 */
#include "content/controls/ControlsLayout.h"
#include "controls/ControlPanel.h"
#include "controls/Controls.h"
#include "controls/ControlsPanelManager.h"
#include "controls/InputManager.h"
#include "controls/ThirdPersonInput.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace sky;

namespace {

// Counts its opens and closes.
template <class Base> struct Recording : Base {
    // The overrides don't call the base versions, so a recorded panel counts its calls but skips
    // what Base would do on opening and closing.
    int opens = 0, closes = 0;
    void OnOpen() override { ++opens; }
    void OnClose() override { ++closes; }
};

// A small layout: a Character controller with two recorded sub-panels, and a recorded panel per vehicle.
class PanelSwitchTest : public ::testing::Test {
protected:
    // The root stays inactive while the parts are added and linked, so no component wakes with a
    // half-filled panel list or without a first panel.
    void SetUp() override {
        controls = SceneObject::Create("Controls");
        controls->SetActive(false);
        switcher = controls->AddComponent<MenuPanelManager>();
        auto* character = SceneObject::Create("Character", controls);
        characterPanel = character->AddComponent<SubPanelsController>();
        characterPanel->ControlsType = ControlsType::Character;
        for (const char* name : {"OnFoot", "Fly"}) {
            auto* sub = SceneObject::Create(name, character);
            subs.push_back(sub->AddComponent<Recording<SubPanel>>());
            characterPanel->ControlPanels.emplace_back(sub);
        }
        // OnFoot stays shown and Fly hidden, which agrees with sub-panel index 0 being the current
        // one at the start.
        subs[1]->sceneObject()->SetActive(false);
        for (auto type : {ControlsType::Car, ControlsType::Moto, ControlsType::Bike, ControlsType::Tank,
                          ControlsType::Copter, ControlsType::Mech}) {
            auto* o = SceneObject::Create(EnumName(type), controls);
            o->SetActive(false);
            auto* panel = o->AddComponent<Recording<ControlPanel>>();
            panel->ControlsType = type;
            vehicles.push_back(panel);
        }
        switcher->FirstOpen = character;
    }
    // Adds the manager while the tree is still inactive, then wakes everything together. Changes
    // to the layout, such as another FirstOpen, have to come before this call.
    ControlsPanelManager* Create() {
        auto* manager = controls->AddComponent<ControlsPanelManager>();
        controls->SetActive(true);
        return manager;
    }
    // Searches the vehicle panels alone, so Character and a type without a panel, such as Boat,
    // give null. Callers use the result unchecked and must ask for a type built in SetUp.
    Recording<ControlPanel>* Vehicle(ControlsType type) {
        for (auto* v : vehicles)
            if (v->GetPanelType() == type) return v;
        return nullptr;
    }

    Engine engine;
    SceneObject* controls = nullptr;
    MenuPanelManager* switcher = nullptr;
    SubPanelsController* characterPanel = nullptr;
    std::vector<Recording<SubPanel>*> subs;
    std::vector<Recording<ControlPanel>*> vehicles;
};

TEST_F(PanelSwitchTest, OnlyPanelsThatAreNotSubPanelsAreKeyedAndTheFirstOneOpens) {
    auto* manager = Create();
    // One Character controller plus six vehicle panels make seven; counting OnFoot and Fly as well
    // would give nine.
    EXPECT_EQ(manager->panels.size(), 7u);
    EXPECT_EQ(manager->activePanel(), characterPanel);
    EXPECT_EQ(manager->GetControlPanel(ControlsType::Tank), &Vehicle(ControlsType::Tank)->transform());
    EXPECT_EQ(manager->GetControlPanel(ControlsType::Boat), nullptr);
}

TEST_F(PanelSwitchTest, SwitchingToTheOpenPanelDoesNothing) {
    auto* manager = Create();
    Controls::SetControlsByType(ControlsType::Car);
    auto* car = Vehicle(ControlsType::Car);
    ASSERT_EQ(car->opens, 1);
    // Reopening the same panel would show up here as two opens and one close.
    Controls::SetControlsByType(ControlsType::Car);
    EXPECT_EQ(car->opens, 1);
    EXPECT_EQ(car->closes, 0);
    EXPECT_EQ(manager->activePanel(), car);
    EXPECT_TRUE(car->sceneObject()->activeSelf());
    EXPECT_FALSE(characterPanel->sceneObject()->activeSelf());
}

TEST_F(PanelSwitchTest, VehicleKindsMapToTheirPanelsAndTheRestChangeNothing) {
    auto* manager = Create();
    const struct {
        VehicleType vehicle;
        ControlsType panel;
    } mapped[] = {{VehicleType::Car, ControlsType::Car},       {VehicleType::Motorbike, ControlsType::Moto},
                  {VehicleType::Bicycle, ControlsType::Bike},  {VehicleType::Tank, ControlsType::Tank},
                  {VehicleType::Copter, ControlsType::Copter}, {VehicleType::Mech, ControlsType::Mech}};
    for (auto& m : mapped) {
        Controls::SetControlsByVehicle(m.vehicle);
        EXPECT_EQ(manager->activePanel()->GetPanelType(), m.panel) << static_cast<int>(m.vehicle);
    }
    // The table above ends with Mech, so Mech is open when this loop starts. A kind that wrongly
    // switched panels would therefore be noticed, including a value cast from a bare number.
    for (auto v : {VehicleType::None, VehicleType::Any, VehicleType::Boat, VehicleType::Plane,
                   static_cast<VehicleType>(42)}) {
        Controls::SetControlsByVehicle(v);
        EXPECT_EQ(manager->activePanel()->GetPanelType(), ControlsType::Mech) << static_cast<int>(v);
    }
}

TEST_F(PanelSwitchTest, TheCharacterPanelRemembersItsSubPanelAcrossVehicleTrips) {
    Create();
    Controls::SetControlsByType(ControlsType::Car);
    // This one call has to reopen the Character panel and then change its sub-panel. The trip to
    // the car did not close OnFoot itself: its close count is 1 only because of this switch.
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_TRUE(characterPanel->sceneObject()->activeSelf()) << "the Character panel opens first";
    EXPECT_EQ(characterPanel->currentPanelIndex, 1);
    EXPECT_FALSE(subs[0]->sceneObject()->activeSelf());
    EXPECT_TRUE(subs[1]->sceneObject()->activeSelf());
    EXPECT_EQ(subs[0]->closes, 1);
    EXPECT_EQ(subs[1]->opens, 1);

    // Going back to index 0 gives OnFoot its first counted open, so being shown at the start did
    // not count as one. The tank trip then keeps index 0, and asking for 0 again must leave the
    // count at 1.
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    Controls::SetControlsByType(ControlsType::Tank);
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_EQ(subs[0]->opens, 1) << "index 0 again does not reopen the on-foot sub-panel";
    // Two sub-panels exist, so valid indexes are 0 and 1; 5 must leave the current one in place.
    Controls::SetControlsSubPanel(ControlsType::Character, 5);
    EXPECT_EQ(characterPanel->currentPanelIndex, 0) << "an index past the sub-panels is ignored";
}

TEST_F(PanelSwitchTest, LayoutErrorsNameTheProblem) {
    // A switcher that opens an object without a panel.
    switcher->FirstOpen = SceneObject::Create("Nothing", controls);
    // The capture starts before Create() because the error is raised while the tree wakes. The
    // exception doesn't reach the test, so the log is the place to look for it.
    LogCapture log;
    auto* manager = Create(); // the engine reports what the wake-up threw
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Can't find ControlPanel component or MenuPanelManager"));
    EXPECT_EQ(manager->activePanel(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Check Nothing for a ControlPanel or MenuPanelManager component"));
}

TEST_F(PanelSwitchTest, AnUnknownTypeIsLoggedAndKeepsThePanel) {
    auto* manager = Create();
    // Started after Create(), so the capture holds messages from the failed switch and not from
    // the wake-up.
    LogCapture log;
    Controls::SetControlsByType(ControlsType::Boat);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No control panel of type Boat"));
    EXPECT_EQ(manager->activePanel(), characterPanel);
}

TEST(VehiclePanelInstanceTest, ReportsWhenNoPanelIsRegistered) {
    Engine engine;
    // Turns a call into the text of the runtime_error it throws. A call that returns normally
    // gives "no error", so a missing exception shows up as a readable mismatch; other exception
    // types pass through and fail the test.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { TankControlPanel::Instance(); }), "TankControlPanel is not initialized");
    EXPECT_EQ(message([] { MechControlPanel::Instance(); }), "MechControlPanel is not initialized");
    EXPECT_EQ(message([] { HelicopterControlPanel::Instance(); }),
              "HelicopterControlPanel is not initialized");
}

// The game's layout under "UI/Canvas/Game", with the input manager and its preset on the camera rig.
class GameControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        auto* ui = SceneObject::Create("UI");
        auto* canvas = RectTransform::Create("Canvas", ui)->sceneObject();
        canvas->AddComponent<Canvas>();
        auto* game = RectTransform::Create("Game", canvas);
        // Anchors at opposite corners with a zero size delta stretch Game over the whole canvas,
        // so the layout is built at full screen size.
        game->SetAnchors({0, 0}, {1, 1});
        game->SetSizeDelta({0, 0});
        content::BuildControls(game->sceneObject());

        auto* input = SceneObject::Create("CameraInput", SceneObject::Create("GameCamera"));
        // Kept inactive until the preset is added, so the manager finds it on waking.
        input->SetActive(false);
        manager = input->AddComponent<InputManager>();
        input->AddComponent<ThirdPersonInput>();
        input->SetActive(true);
    }
    void Frame() { engine.Frame(0.02f); }

    Engine engine;
    InputManager* manager = nullptr;
};

TEST_F(GameControlsTest, EverySwitchHandsTheAxesOverWithoutAClash) {
    LogCapture log;
    auto* panels = ControlsPanelManager::Instance();
    ASSERT_NE(panels, nullptr) << "found by its path";
    Frame();
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal_R"));
    const auto switches = {ControlsType::Car,  ControlsType::Character, ControlsType::Moto,
                           ControlsType::Bike, ControlsType::Tank,      ControlsType::Copter,
                           ControlsType::Mech, ControlsType::Car};
    // Each round opens one panel, then returns to Character and visits both of its sub-panels,
    // with a frame after every step so that axes are released and registered again. Two owners of
    // one axis at the same time would leave an error in the log.
    for (auto type : switches) {
        Controls::SetControlsByType(type);
        Frame();
        Controls::SetControlsSubPanel(ControlsType::Character, 1);
        Frame();
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
        Frame();
    }
    for (auto& e : log.entries())
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
    // Rounds end on the Character sub-panel, so Character is open here although Car was the last
    // type asked for.
    EXPECT_EQ(panels->activePanel()->GetPanelType(), ControlsType::Character);
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_NO_THROW(TankControlPanel::Instance().ReloadIndicator.Get());
}

TEST_F(GameControlsTest, ATouchOnTheMoveStickReachesTheMoveSlotInTheNextFrame) {
    Frame();
    // The floating move stick sits in the lower-left corner: the press places it, the drag pushes it.
    sky::Input::InjectTouchDown(0, Vector2(300, 300));
    Frame();
    // The press alone is no push: Move reads (0, 0) and not the default of 9, so the slot was
    // written with a resting stick.
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Move, Vector2(9)), Vector2(0, 0));
    sky::Input::InjectTouchMove(0, Vector2(400, 300));
    Frame();
    const Vector2 move = manager->GetInput<Vector2>(InputType::Move, Vector2(0));
    // One newest sample of 1 weighs about 0.404 in the filter, which leaves a small margin above
    // 0.39. An unfiltered stick would give 1.
    EXPECT_GT(move.x, 0.39f) << "one full-right sample through the move filter";
    EXPECT_FLOAT_EQ(move.y, 0.0f);
    sky::Input::InjectTouchUp(0);
    Frame();
    // The filter still carries the earlier push, so the check asks for a fall and not for zero.
    EXPECT_LT(manager->GetInput<Vector2>(InputType::Move, Vector2(1)).x, move.x);
}

TEST_F(GameControlsTest, TheVehiclePanelShowsItsGetOutButtonAfterTheGetInAnimation) {
    Controls::SetControlsByType(ControlsType::Bike);
    auto* bike = ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Bike)->sceneObject();
    auto* getOut = bike->FindChild("GetOutButton");
    Frame();
    EXPECT_FALSE(getOut->activeSelf());
    // The button is hidden after one frame and must be shown once 1.1 seconds more have run, so
    // the delay ends somewhere in between.
    engine.Run(1.1f, 0.02f);
    EXPECT_TRUE(getOut->activeSelf());

    // Leaving before the delay ran out keeps the button hidden.
    Controls::SetControlsByType(ControlsType::Character);
    Controls::SetControlsByType(ControlsType::Bike);
    Frame();
    Controls::SetControlsByType(ControlsType::Character);
    // 1.5 seconds is longer than the run that showed the button above, so a show left pending from
    // the short visit would have fired by now.
    engine.Run(1.5f, 0.02f);
    EXPECT_FALSE(getOut->activeSelf());
}

} // namespace

/*
 * Checks the immediate-mode debug drawing through a component that issues its draw calls in every
 * update. Each engine frame rebuilds the draw list, which the first test inspects, and feeds
 * injected touches to the window, whose dragging the second test follows. A window moves only
 * because the component passes the returned rectangle back in on the next frame.
 */
#include "platform/ui/DebugGUI.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Screen.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

// Draws a box, two labels and a window with a label inside every frame, keeping the window's place.
struct Overlay : Component {
    Rect window{100, 100, 200, 150};
    void Update() override {
        DebugGUI::Box(Rect(15, 60, 500, 200));
        DebugGUI::Label(Rect(17, 60, 500, 70), "Result: 42", 62, Color::Black());
        window =
            DebugGUI::Window(1, window, "Tuning", [] { DebugGUI::Label(Rect(5, 20, 100, 20), "inside"); });
    }
};

class DebugGUITest : public ::testing::Test {
protected:
    // The height of 600 matters for the drag test, which converts between screen y and the
    // downward y of the drawing space.
    void SetUp() override {
        Screen::SetResolution(800, 600);
        overlay = SceneObject::Create("overlay")->AddComponent<Overlay>();
    }
    Engine engine;
    Overlay* overlay = nullptr;
};

TEST_F(DebugGUITest, RecordsThisFramesDrawList) {
    engine.Frame(0.02f);
    // A second frame would leave eight commands if the list were not cleared between frames.
    engine.Frame(0.02f);
    auto& list = DebugGUI::drawList();
    ASSERT_EQ(list.size(), 4u) << "only the last frame's commands";
    EXPECT_EQ(list[0].kind, DebugDrawCommand::Kind::Box);
    EXPECT_EQ(list[0].rect, Rect(15, 60, 500, 200));
    EXPECT_EQ(list[1].kind, DebugDrawCommand::Kind::Label);
    EXPECT_EQ(list[1].text, "Result: 42");
    EXPECT_EQ(list[1].fontSize, 62);
    EXPECT_EQ(list[1].color, Color::Black());
    EXPECT_EQ(list[2].kind, DebugDrawCommand::Kind::Window);
    EXPECT_EQ(list[2].text, "Tuning");
    // The label's own (5, 20) is added to the window's corner (100, 100).
    EXPECT_EQ(list[3].rect, Rect(105, 120, 100, 20)) << "window content is relative to the window";
    EXPECT_EQ(list[3].windowId, 1);
}

TEST_F(DebugGUITest, WindowFollowsAPointerThatPressedOnIt) {
    // Screen y runs up, this space down: the window's top-left (100, 100) is screen y 500.
    Input::InjectTouchDown(0, Vector2(150, 480));
    engine.Frame(0.02f);
    // The finger goes 30 right and 20 down on screen, so the window's corner moves from (100, 100)
    // to (130, 120).
    Input::InjectTouchMove(0, Vector2(180, 460));
    engine.Frame(0.02f);
    EXPECT_EQ(overlay->window, Rect(130, 120, 200, 150));
    Input::InjectTouchUp(0);
    engine.Frame(0.02f);
    Input::InjectTouchDown(0, Vector2(700, 50)); // a press elsewhere moves nothing
    engine.Frame(0.02f);
    Input::InjectTouchMove(0, Vector2(600, 60));
    engine.Frame(0.02f);
    EXPECT_EQ(overlay->window, Rect(130, 120, 200, 150));
}

} // namespace

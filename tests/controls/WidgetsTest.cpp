/*
 * Drives the on-screen widgets with injected touches and checks the virtual axes and buttons they
 * write. The fixture builds widgets under an inactive canvas; a test sets their fields, calls
 * Start() to wake them, then uses Down, Move and Up, which each inject one touch event and run a
 * frame to deliver it. One canvas unit is one pixel, so expected values follow directly from the
 * widget sizes. The wheel and look-switcher fixtures extend this base with their own layouts.
 */
#include "controls/InputManager.h"
#include "controls/JoyPad.h"
#include "controls/Joystick.h"
#include "controls/LookControlsSwitcher.h"
#include "controls/ThirdPersonInput.h"
#include "controls/TouchPad.h"
#include "controls/Wheel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/graphics/Screen.h"
#include "platform/input/ButtonHandler.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sky;

namespace {

constexpr Vector2 Centre{960, 540};

// An unscaled 1920 x 1080 canvas (screen pixels are canvas units); widgets are built under an inactive
// root so they wake with their settings.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        root = RectTransform::Create("Canvas")->sceneObject();
        root->AddComponent<Canvas>();
        root->SetActive(false);
    }

    // Both anchors are the same point, so the size delta is the box's real size. Parts that are
    // just drawn pass false for touchable, so they can't take a press meant for the area under
    // them.
    RectTransform* Box(const std::string& name, SceneObject* parent, Vector2 size, bool touchable,
                       Vector2 pivot = {0.5f, 0.5f}, Vector2 anchor = {0.5f, 0.5f},
                       Vector2 position = {0, 0}) {
        auto* rt = RectTransform::Create(name, parent);
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        rt->sceneObject()->AddComponent<Image>()->raycastTarget = touchable;
        return rt;
    }
    // A stick in a 600 px area at the screen centre.
    Joystick* MakeStick(bool staticPosition) {
        auto* area = Box("Stick", root, {600, 600}, true)->sceneObject();
        auto* stick = area->AddComponent<Joystick>();
        // The base is 200 px wide, so the stick's range is 100 px: a finger 30 px to the right
        // reads as 0.3.
        stick->Base = Box("Base", area, {200, 200}, false)->sceneObject();
        stick->Thumb = Box("Thumb", area, {80, 80}, false)->sceneObject();
        stick->StaticPosition = staticPosition;
        return stick;
    }
    // A floating stick whose parts live in a frame with its origin at the screen's bottom-right corner.
    JoyPad* MakeJoyPad(SceneObject* area) {
        // The frame covers the whole screen and is not touchable, or it would take presses meant
        // for the area. At rest the parts sit at (1520, 300), far from where the tests press, so
        // the pad has to convert the finger position into the frame's coordinates.
        auto* frame = Box("Frame", root, {1920, 1080}, false, {1, 0}, {1, 0});
        auto* pad = area->AddComponent<JoyPad>();
        pad->Base = Box("Base", frame->sceneObject(), {200, 200}, false, {0.5f, 0.5f}, {1, 0}, {-400, 300})
                        ->sceneObject();
        pad->Thumb = Box("Thumb", frame->sceneObject(), {80, 80}, false, {0.5f, 0.5f}, {1, 0}, {-400, 300})
                         ->sceneObject();
        return pad;
    }
    // Wakes the widgets with the settings made so far and runs a first frame; fields read on
    // waking must be set before this.
    void Start() {
        root->SetActive(true);
        Frame();
    }
    void Frame() { engine.Frame(0.02f); }
    void Down(Vector2 p) {
        sky::Input::InjectTouchDown(0, p);
        Frame();
    }
    void Move(Vector2 p) {
        sky::Input::InjectTouchMove(0, p);
        Frame();
    }
    void Up() {
        sky::Input::InjectTouchUp(0);
        Frame();
    }
    // Reads the default axis names, so it shows nothing for widgets that were given other names,
    // such as the look axes with the _R ending.
    static Vector2 Axes() { return {VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical")}; }

    Engine engine;
    SceneObject* root = nullptr;
};

TEST_F(WidgetsTest, StickPushedDiagonallyGivesFullAxesWithTheThumbOnItsCircle) {
    auto* stick = MakeStick(true);
    Start();
    Down(Centre + Vector2(30, 0));
    EXPECT_NEAR(Axes().x, 0.3f, 1e-5f) << "a static stick writes from the press";
    // 150 px on both axes is 1.5 times the range, and each axis is clamped to 1 by itself. The
    // thumb is limited by distance instead and stops 100 px out, about 71 px along each axis.
    Move(Centre + Vector2(150, 150));
    EXPECT_NEAR(Axes().x, 1.0f, 1e-5f);
    EXPECT_NEAR(Axes().y, 1.0f, 1e-5f) << "not 0.71: the output is clamped to a square";
    const Vector2 thumb = Vector2(stick->Thumb->transform().position());
    EXPECT_NEAR(glm::length(thumb - Centre), 100.0f, 1e-3f);
    EXPECT_NEAR(thumb.x, thumb.y - Centre.y + Centre.x, 1e-3f) << "the thumb stays at 45 degrees";
    Up();
    EXPECT_EQ(Axes(), Vector2(0, 0));
    EXPECT_EQ(Vector2(stick->Thumb->transform().position()), Centre) << "the thumb is back at rest";
}

TEST_F(WidgetsTest, FloatingStickAppearsUnderTheFingerAndWritesFromTheFirstDrag) {
    auto* stick = MakeStick(false);
    stick->axesToUse = AxisOption::OnlyHorizontal;
    Start();
    Down(Centre + Vector2(-200, 100));
    EXPECT_EQ(Vector2(stick->Base->transform().position()), Centre + Vector2(-200, 100));
    EXPECT_EQ(Axes(), Vector2(0, 0));
    // The finger moves (50, 60) from where it pressed, so x is 50 / 100 = 0.5, and the 60 px
    // upwards are dropped because the vertical axis is off.
    Move(Centre + Vector2(-150, 160));
    EXPECT_NEAR(Axes().x, 0.5f, 1e-5f);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical")) << "an unused axis is never registered";
    EXPECT_NEAR(stick->Thumb->transform().position().y, Centre.y + 100, 1e-3f)
        << "the thumb keeps the base's height on the switched-off axis";
    // No frame runs before the check, so the stick has to reset inside the focus change itself.
    sky::Application::SetFocus(false);
    EXPECT_EQ(Axes(), Vector2(0, 0)) << "losing focus returns the stick to rest";
    sky::Application::SetFocus(true);
}

TEST_F(WidgetsTest, JoyPadDeadZoneRescalesTheStickToReachOneAtFullRange) {
    auto* area = Box("Aim", root, {600, 600}, true)->sceneObject();
    auto* pad = MakeJoyPad(area);
    pad->UsePad = false;
    pad->JoySensitivityLimit = 0.2f;
    Start();
    // With a dead zone of 0.2 the output is (offset / 100 - 0.2) / 0.8, held between 0 and 1. An
    // offset of 60 gives 0.4 / 0.8 = 0.5, 20 sits on the edge and gives 0, and 140 is cut to 1.
    const struct {
        float offset, expected;
    } cases[] = {{10, 0.0f}, {20, 0.0f}, {60, 0.5f}, {100, 1.0f}, {140, 1.0f}};
    for (auto& c : cases) {
        Down(Centre);
        Move(Centre + Vector2(c.offset, -c.offset));
        EXPECT_NEAR(Axes().x, c.expected, 1e-5f) << "offset " << c.offset;
        EXPECT_NEAR(Axes().y, -c.expected, 1e-5f) << "offset " << c.offset;
        Up();
        EXPECT_EQ(Axes(), Vector2(0, 0));
    }
}

TEST_F(WidgetsTest, JoyPadWritesThePadDeltaWhileMovingAndTheStickWhenStill) {
    auto* area = Box("Aim", root, {600, 600}, true)->sceneObject();
    auto* pad = MakeJoyPad(area);
    pad->PadControlStyle = ControlStyle::Swipe;
    pad->Multipler = 2.0f;
    Start();
    Down(Centre);
    Move(Centre + Vector2(50, 0));
    EXPECT_NEAR(Axes().x, 2.0f, 1e-5f) << "the unit swipe direction times the multiplier";
    // Without new movement the pad has no delta, so the axis falls back to the stick: 50 px of 100
    // is 0.5, times the multiplier of 2. The multiplier applies in both modes and can take an axis
    // past 1.
    Frame();
    EXPECT_NEAR(Axes().x, 2.0f * 0.5f, 1e-5f) << "finger still: the stick's half-range offset";
}

TEST_F(WidgetsTest, LookPadWritesTheFrameMovementOverTheLongerScreenSide) {
    auto* area = Box("Look", root, {1920, 1080}, true)->sceneObject();
    auto* pad = area->AddComponent<TouchPad>();
    pad->Sensitivity = 2.0f;
    Start();
    Down(Vector2(100, 500));
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(Axes(), Vector2(0, 0)) << "a finger held still";
    }
    // The finger ends beyond the right screen edge, and the pad goes on following it: 1920 / 1920
    // times the sensitivity of 2.
    Move(Vector2(100 + 1920, 500));
    EXPECT_NEAR(Axes().x, 2.0f, 1e-5f) << "a whole screen side in one frame";
    // 192 px upwards is still divided by the width: 192 / 1920 * 2 = 0.2. Dividing by the height
    // would give about 0.36.
    Move(Vector2(2020, 500 + 192));
    EXPECT_NEAR(Axes().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Axes().y, 0.2f, 1e-5f);
    Up();
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

// A 300 px wheel at the screen centre; the finger is put on its right rim.
class WheelTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        auto* area = Box("Wheel", root, {600, 600}, true)->sceneObject();
        wheel = area->AddComponent<Wheel>();
        wheel->WheelImage = Box("WheelImage", area, {300, 300}, false)->sceneObject();
        Start();
        // The rim is 150 px from the centre, so the press lands at 0 degrees, the angle from which
        // the tests start turning.
        Down(Centre + Vector2(150, 0));
    }
    // Walks the finger around the rim in 10 degree steps from `from` degrees.
    float TurnTo(float from, float to) {
        // The angle `from` must be where the finger already is, and the distance to `to` a
        // multiple of 10; otherwise the loop would step back and forth around the target without
        // end. Counter-clockwise steps raise the axis.
        float a = from;
        while (std::fabs(to - a) > 0.01f) {
            a += to > a ? 10.0f : -10.0f;
            Move(Centre + 150.0f * Vector2(std::cos(a * Mathf::Deg2Rad), std::sin(a * Mathf::Deg2Rad)));
        }
        return VirtualInput::GetAxis("Horizontal");
    }
    Wheel* wheel = nullptr;
};

TEST_F(WheelTest, OneAndAHalfTurnsReachFullSteerAndTheVerticalJumpIsIgnored) {
    EXPECT_NEAR(TurnTo(0, 80), 80.0f / 540.0f, 1e-4f);
    // At 90 degrees the arc tangent flips to -90: that step is read as a jump and ignored, so each crossing
    // of the vertical loses one 10 degree step.
    EXPECT_NEAR(TurnTo(80, 100), 90.0f / 540.0f, 1e-3f);
    // 26 steps make 260 degrees, less the one lost at 270, so the wheel stands at 340 of 540
    // degrees, about 0.63.
    EXPECT_NEAR(TurnTo(100, 360), (90.0f + 250.0f) / 540.0f, 1e-3f);
    const float afterOneTurn = VirtualInput::GetAxis("Horizontal");
    EXPECT_LT(afterOneTurn, 1.0f);
    // Three more turns would carry the wheel well past 540 degrees, so both the axis and the
    // stored angle must stop at the limit.
    EXPECT_FLOAT_EQ(TurnTo(360, 1440), 1.0f) << "held at the end of the range";
    EXPECT_FLOAT_EQ(wheel->currentAngle(), 540.0f);
}

TEST_F(WheelTest, AFingerOnTheCentreLeavesTheAxisAsItWas) {
    TurnTo(0, 40);
    const float before = VirtualInput::GetAxis("Horizontal");
    // At the centre the offset is (0, 0) and has no angle. The wheel has to skip this step, or an
    // undefined result would stay in its accumulated angle.
    Move(Centre);
    EXPECT_FALSE(std::isnan(VirtualInput::GetAxis("Horizontal")));
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), before);
    Move(Centre + Vector2(0, 150));
    EXPECT_FALSE(std::isnan(VirtualInput::GetAxis("Horizontal"))) << "straight above the centre";
}

TEST_F(WheelTest, ReleasedWheelWindsBackByItsShareOfEachStep) {
    TurnTo(0, 80);
    Up(); // the release frame already takes one physics step
    const float a0 = wheel->currentAngle();
    Frame();
    // A frame of 0.02 seconds takes away 2 percent of the remaining angle, so the wheel slows down
    // as it nears the middle.
    EXPECT_NEAR(wheel->currentAngle(), a0 * (1.0f - 0.02f), 1e-4f);
    // 0.98 to the power of 400 is about 0.0003, which brings the starting 80 degrees well under
    // the tolerance.
    for (int i = 0; i < 400; ++i)
        Frame();
    EXPECT_LT(std::fabs(VirtualInput::GetAxis("Horizontal")), 1e-3f);
}

class LookSwitcherTest : public WidgetsTest {
protected:
    // A full-screen rotate pad with the aim area in its middle.
    void Build(bool withButtonHandler = true) {
        auto* look = Box("RotatePad", root, {1920, 1080}, true)->sceneObject();
        rotate = look->AddComponent<TouchPad>();
        rotate->HorizontalAxisName = "Horizontal_R";
        rotate->VerticalAxisName = "Vertical_R";
        area = Box("AimButton", root, {200, 200}, true)->sceneObject();
        aim = MakeJoyPad(area);
        aim->HorizontalAxisName = "Horizontal_R";
        aim->VerticalAxisName = "Vertical_R";
        // Both pads write the same two look axes, so one of them has to be off at any time; the
        // rotate pad has them first.
        aim->SetEnabled(false);
        if (withButtonHandler) area->AddComponent<ButtonHandler>();
    }
    TouchPad* rotate = nullptr;
    JoyPad* aim = nullptr;
    SceneObject* area = nullptr;
};

TEST_F(LookSwitcherTest, PressingTheAimAreaHoldsAimAndFireUntilTheFingerLifts) {
    Build();
    area->AddComponent<LookControlsSwitcher>();
    LogCapture log;
    Start();
    Down(Centre);
    EXPECT_TRUE(VirtualInput::GetButton("Aim"));
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(rotate->enabled());
    // The stick is enabled by this very press and must also start its drag from it, or the finger
    // would have to lift and press again before it could aim.
    EXPECT_TRUE(aim->enabled() && aim->dragging) << "the stick took the press";
    // The area reaches 100 px from its centre, so at 500 px the hold depends on the finger still
    // being down and not on where it is.
    Move(Centre + Vector2(500, 0)); // far outside the area
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    Up();
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_TRUE(rotate->enabled());
    EXPECT_FALSE(aim->enabled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the look axes change hands without a clash";
}

TEST_F(LookSwitcherTest, AMissingPartIsNamedAndTheSwitcherStaysOff) {
    Build(false);
    auto* switcher = area->AddComponent<LookControlsSwitcher>();
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find ButtonHandler"));
    EXPECT_FALSE(switcher->enabled());
    // With the switcher off, a press on the aim area must change nothing: Aim is not held and the
    // rotate pad keeps the look axes.
    Down(Centre);
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
    EXPECT_TRUE(rotate->enabled()) << "the look stays with the rotate pad";
}

} // namespace

/*
 * Covers the tooltip, the animated hiding and showing of interface parts, and an overlay that
 * passes pointer events to what lies beneath it. Layout tests fix the screen at 1600 x 1200, so
 * positions can be given in pixels. Timed tests advance a set number of frames with a known step
 * and compare alpha and position with the expected fraction, several of them with the time scale
 * at 0. Overlay tests inject touches or mouse input, run frames to have it delivered, and then
 * look at both the overlay's records and the state of the controls below.
 */
#include "FrontendFixture.h"

#include "content/ui/Widgets.h"
#include "frontend/ButtonRepeat.h"
#include "frontend/ClickableReverse.h"
#include "frontend/PresentationUIComponent.h"
#include "frontend/UIDescriptor.h"
#include "frontend/UIHiderComponent.h"
#include "frontend/UIPanelHide.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace {

using sky::Vector2;

// On a screen of 1600 x 1200 (`Pixels`) at canvas scale 1: interface units are pixels.
void Pixels() {
    sky::Screen::SetResolution(1600, 1200);
}

// Takes a screen position and converts it to an offset from the canvas centre, which is right at
// 1600 x 1200 alone: {1300, 1000} becomes {500, 400}. Callers set that resolution first.
sky::RectTransform* Element(sky::SceneObject* parent, const Vector2& screenCentre, const Vector2& size) {
    auto* rt = sky::RectTransform::Create("Element", parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(screenCentre - Vector2(800.0f, 600.0f));
    rt->sceneObject()->AddComponent<sky::Image>();
    return rt;
}

class TooltipTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        Pixels();
        tooltip = content::BuildTooltip(canvasObject); // 420 x 140
    }
    // Asks for activity in the whole hierarchy, because the tooltip becomes a child of the element
    // it describes and disappears along with it.
    bool Shown() const { return tooltip->Container->sceneObject()->activeInHierarchy(); }

    UIDescriptor* tooltip = nullptr;
};

struct QuarterCase {
    const char* name;
    Vector2 element;
    Vector2 direction; // where the tooltip goes from the element's centre
};

class TooltipQuarterTest : public TooltipTest, public ::testing::WithParamInterface<QuarterCase> {};

// Runs once for each quarter of the screen. In the upper right the tooltip goes left and down:
// 1300 - 310 = 990 across and 1000 - 120 = 880 up, so it stays on the screen and clear of the
// element.
TEST_P(TooltipQuarterTest, SitsDiagonallyNextToTheElementTowardTheCentre) {
    const QuarterCase& c = GetParam();
    auto* element = Element(canvasObject, c.element, {200.0f, 100.0f});
    UIDescriptor::Instance()->ShowInfo(element, "Shield: blocks bullets", 3.0f);

    EXPECT_TRUE(Shown());
    EXPECT_EQ(tooltip->DescriptionText->text, "Shield: blocks bullets");
    EXPECT_EQ(tooltip->sceneObject()->parent(), element->sceneObject());
    const sky::Vector3 at = tooltip->myRectTransform->position();
    // Half its own size plus half the element's: 210 + 100 across, 70 + 50 up or down.
    EXPECT_NEAR(at.x, c.element.x + c.direction.x * 310.0f, 1e-3f);
    EXPECT_NEAR(at.y, c.element.y + c.direction.y * 120.0f, 1e-3f);
    // Moving the tooltip under another parent must not leave it scaled.
    EXPECT_EQ(tooltip->transform().localScale(), sky::Vec3::one);
}

INSTANTIATE_TEST_SUITE_P(Quarters, TooltipQuarterTest,
                         ::testing::Values(QuarterCase{"UpperRight", {1300, 1000}, {-1, -1}},
                                           QuarterCase{"UpperLeft", {300, 1000}, {1, -1}},
                                           QuarterCase{"LowerLeft", {300, 200}, {1, 1}},
                                           QuarterCase{"LowerRight", {1300, 200}, {-1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TooltipTest, HidesAfterItsRealSecondsWhilePausedAndAShowAgainRestartsTheTimer) {
    auto* element = Element(canvasObject, {400, 400}, {100, 100});
    // With scaled time standing still, the tooltip can time out through real time alone.
    sky::Time::SetTimeScale(0.0f);
    tooltip->ShowInfo(element, "first", 3.0f);
    Frames(20, 0.1f); // 2 s
    ASSERT_TRUE(Shown());
    tooltip->ShowInfo(element, "second", 3.0f);
    // The first timer would have ended 1 s after the second show. Being visible at 2.8 s shows it
    // no longer runs, and three more frames pass the 3 s of the second.
    Frames(28, 0.1f); // 2.8 s after the second show
    EXPECT_TRUE(Shown()) << "the first timer was stopped";
    Frames(3, 0.1f);
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, HidesWhenItsElementGoesAway) {
    auto* element = Element(canvasObject, {400, 400}, {100, 100});
    tooltip->ShowInfo(element, "text", 3.0f);
    element->sceneObject()->SetActive(false);
    // Checks the container's own flag, since its activity in the hierarchy would be false anyway
    // under an inactive element. No frame is run in between, so the hiding happens during the
    // deactivation itself.
    EXPECT_FALSE(tooltip->Container->sceneObject()->activeSelf());
    // Shown elsewhere later, it comes back with a fresh timer.
    auto* other = Element(canvasObject, {1200, 400}, {100, 100});
    tooltip->ShowInfo(other, "again", 1.0f);
    EXPECT_TRUE(Shown());
    Frames(11, 0.1f);
    EXPECT_FALSE(Shown());
}

// ---------------------------------------------------------------- presentation and hiders

class PresentationTest : public FrontendTest {
protected:
    PresentationUIComponent* Make(MoveAxis axis) {
        auto* rt = sky::RectTransform::Create("Row", canvasObject);
        // The object is kept inactive until the configuration is assigned, because the presenter
        // starts its animation when enabled.
        rt->sceneObject()->SetActive(false);
        auto* presenter = rt->sceneObject()->AddComponent<PresentationUIComponent>();
        presenter->m_Config = std::make_shared<PresentationConfig>();
        // A linear curve run at speed 2 takes 0.5 s, and the row slides in from 100 units away
        // along the given axis.
        presenter->m_Config->configuration = {sky::AnimationCurve::Linear(0, 0, 1, 1), 2.0f, axis, 100.0f};
        rt->sceneObject()->SetActive(true);
        return presenter;
    }
    static float Alpha(PresentationUIComponent* p) { return p->m_AnimationTarget->alpha(); }
    static sky::Vector3 Local(PresentationUIComponent* p) { return p->transform().localPosition(); }
};

TEST_F(PresentationTest, StaysTransparentForItsDelayThenFadesAndSlidesInWhilePaused) {
    sky::Time::SetTimeScale(0.0f);
    auto* row = Make(MoveAxis::X);
    EXPECT_EQ(Alpha(row), 0.0f);
    row->SetActivationDelay(0.5f);
    // Four steps of 0.125 s use up the delay exactly, with the row still transparent. The next
    // step advances the animation by 0.125 x 2 = 0.25, so alpha is 0.25 and 75 of the 100 units
    // remain.
    Frames(4, 0.125f);
    EXPECT_EQ(Alpha(row), 0.0f);
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(Alpha(row), 0.25f);
    EXPECT_FLOAT_EQ(Local(row).x, 75.0f);
    // Three more steps bring the progress from 0.25 to 1, with the row at its own place.
    Frames(3, 0.125f);
    EXPECT_FLOAT_EQ(Alpha(row), 1.0f);
    EXPECT_EQ(Local(row), sky::Vec3::zero);
}

TEST_F(PresentationTest, EnablingAgainStartsOverWithoutTheDelay) {
    auto* row = Make(MoveAxis::Y);
    Frames(8, 0.125f);
    ASSERT_FLOAT_EQ(Alpha(row), 1.0f);
    // A delay lasts for one activation: switching the row off and on resets it to 0, so the fade
    // starts at once instead of after 5 s.
    row->SetActivationDelay(5.0f);
    row->sceneObject()->SetActive(false);
    row->sceneObject()->SetActive(true);
    EXPECT_EQ(Alpha(row), 0.0f);
    EXPECT_EQ(row->m_Delay, 0.0f);
    // Two steps make 0.25 s, half of the fade: alpha 0.5 and 50 units left on the y axis, with x
    // untouched.
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(Alpha(row), 0.5f);
    EXPECT_FLOAT_EQ(Local(row).y, 50.0f);
    EXPECT_EQ(Local(row).x, 0.0f);
}

TEST_F(FrontendTest, PanelHidesFastWhileAWatchedObjectIsActiveAndShowsSlowlyAfterWhilePaused) {
    sky::Time::SetTimeScale(0.0f);
    auto* watched = sky::SceneObject::Create("Dialog", canvasObject);
    watched->SetActive(false);
    auto* panel = sky::RectTransform::Create("Panel", canvasObject)->sceneObject();
    auto* hider = panel->AddComponent<UIPanelHide>();
    hider->m_ObservObjects = {watched};
    // The panel is active when the component is added, so the group can be read straight away
    // without running a frame.
    sky::CanvasGroup* group = hider->m_AnimationTarget.Get();
    ASSERT_NE(group, nullptr) << "its own group when none is authored";

    watched->SetActive(true);
    Frames(1, 0.05f); // sees the watched object
    // The frame that notices the watched object does not fade yet. The next two cover 0.1 s of the
    // 0.2 s, hence one half.
    EXPECT_EQ(group->alpha(), 1.0f);
    Frames(2, 0.05f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    // Input is let through as soon as hiding begins, not when the panel has become invisible.
    EXPECT_FALSE(group->blocksRaycasts);
    Frames(2, 0.05f);
    EXPECT_EQ(group->alpha(), 0.0f) << "0.2 s to hide";

    watched->SetActive(false);
    Frames(1, 0.05f);
    // After the frame that notices the change, five steps cover 0.25 s of the 0.5 s. The panel
    // takes input again while it is still half transparent.
    Frames(5, 0.05f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    EXPECT_TRUE(group->blocksRaycasts);
    Frames(5, 0.05f);
    EXPECT_EQ(group->alpha(), 1.0f) << "0.5 s to show";
}

TEST_F(FrontendTest, HiderShowsAndHidesAGroupAtOnceThroughABinding) {
    auto* widget = sky::RectTransform::Create("Widget", canvasObject)->sceneObject();
    auto* group = widget->AddComponent<sky::CanvasGroup>();
    widget->AddComponent<UIHiderComponent>()->m_CanvasGroup = group;
    sky::UIEvent<bool> toggled;
    // No argument is stored with the binding, so the method receives the value passed to Invoke.
    // No frame runs before the checks, which means the change is immediate.
    toggled.Bind(widget, "SetVisible");
    toggled.Invoke(false);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable);
    toggled.Invoke(true);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable);
}

// ---------------------------------------------------------------- the overlay

// Counts the drag events it gets.
struct DragCounter : sky::Component, sky::IDragHandler, sky::IEndDragHandler {
    int drags = 0, ends = 0;
    void OnDrag(sky::PointerEventData&) override { ++drags; }
    void OnEndDrag(sky::PointerEventData&) override { ++ends; }
};

// Stacks a button and a list under an overlay created last, which therefore lies on top of both.
// The button spans 600 to 1000 across and 540 to 660 up, the list 300 to 1300 and 150 to 450, so a
// touch meets one or the other.
class OverlayTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        Pixels();
        auto* rt = Element(canvasObject, {800, 600}, {400, 120});
        button = rt->sceneObject()->AddComponent<sky::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        list = Element(canvasObject, {800, 300}, {1000, 300})->sceneObject()->AddComponent<DragCounter>();
        overlay = content::BuildTutorialOverlay(canvasObject);
        overlay->sceneObject()->SetActive(true);
    }
    void Touch(bool down, const Vector2& at = {800, 600}) {
        // A release carries no position and happens where the finger last was, so the point
        // matters for a press alone. A test that lifts the finger elsewhere has to inject a move
        // first.
        down ? sky::Input::InjectTouchDown(0, at) : sky::Input::InjectTouchUp(0);
        Frames();
    }

    sky::Button* button = nullptr;
    DragCounter* list = nullptr;
    ClickableReverse* overlay = nullptr;
    int clicks = 0;
};

TEST_F(OverlayTest, ATapOnTheOverlayClicksTheButtonBeneath) {
    // Confirms that the overlay is the first thing hit; otherwise the button would be pressed
    // directly and the test would prove nothing about forwarding.
    ASSERT_EQ(sky::EventSystem::current().RaycastAll({800, 600}).front().sceneObject, overlay->sceneObject());
    Touch(true);
    EXPECT_TRUE(button->isPointerDown());
    // The overlay remembers what it pressed so that the release can reach the same component; the
    // record is empty again after the tap.
    EXPECT_EQ(overlay->downPressedComponents.size(), 1u);
    Touch(false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_TRUE(overlay->downPressedComponents.empty());
    EXPECT_FALSE(overlay->downEventData);

    overlay->sceneObject()->SetActive(false);
    Touch(true);
    Touch(false);
    EXPECT_EQ(clicks, 2) << "without the overlay the button takes the tap itself";
}

TEST_F(OverlayTest, NothingBeneathStaysPressed) {
    auto* repeat = button->sceneObject()->AddComponent<Game::UI::ButtonRepeat>();
    repeat->m_RepeatRetriggerIntervalCurve = sky::AnimationCurve::Constant(0, 1, 0.2f);

    // Released away from the button, still on the overlay.
    Touch(true);
    // The repeater must hold the press first, or finding it released later would mean nothing.
    ASSERT_TRUE(repeat->m_pointerData);
    // This point is outside the button, yet the overlay still covers it, so the overlay receives
    // the release and has to pass it on to the button it pressed earlier.
    sky::Input::InjectTouchMove(0, {200, 200});
    Frames();
    Touch(false, {200, 200});
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_FALSE(repeat->m_pointerData);
    // A repeater left in the pressed state would go on clicking every 0.2 s, and this long run
    // gives it time to do so.
    Frames(120);
    EXPECT_EQ(clicks, 0);

    // The overlay taken away under a held finger.
    Touch(true);
    // Disabling the component alone releases everything at once, before any frame runs and while
    // the finger is still down.
    overlay->SetEnabled(false);
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_FALSE(repeat->m_pointerData);
    Touch(false);
}

TEST_F(OverlayTest, APointerLeavingTheOverlayLetsGoOfWhatItPressed) {
    auto* rt = overlay->GetComponent<sky::RectTransform>();
    // The overlay is shrunk to 800 x 600 around the centre, so a pointer at {50, 50} leaves it
    // while the mouse button is still held.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({800.0f, 600.0f});
    sky::Input::InjectMousePosition({800, 600});
    sky::Input::InjectMouseButton(0, true);
    Frames();
    ASSERT_TRUE(button->isPointerDown());
    sky::Input::InjectMousePosition({50, 50});
    Frames();
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_FALSE(overlay->downEventData);
    // The press was dropped when the pointer left, so letting go of the mouse button outside adds
    // no click.
    sky::Input::InjectMouseButton(0, false);
    Frames();
    EXPECT_EQ(clicks, 0);
}

TEST_F(OverlayTest, DragsReachTheListBeneathAndEndOnce) {
    Touch(true, {800, 300});
    // Each move gets its own frame and so gives one drag event, the first one included. All three
    // points stay within the list.
    for (float x : {840.0f, 880.0f, 920.0f}) {
        sky::Input::InjectTouchMove(0, {x, 300});
        Frames();
    }
    EXPECT_EQ(list->drags, 3);
    Touch(false, {920, 300});
    // The end of the drag reaches the list once, after which the overlay holds no dragged
    // components.
    EXPECT_EQ(list->ends, 1);
    EXPECT_TRUE(overlay->dragedComponents.empty());
}

} // namespace

/*
 * Drives sliders, toggles, buttons, paged lists and scroll views, partly by direct calls and
 * partly by injected touches. Touches are given in screen pixels while widgets are laid out in
 * canvas units, two pixels to the unit at the fixture's resolution. Listeners append to vectors,
 * so the tests can check how often and in which order changes are reported as well as the final
 * state. Movement that takes time, such as snapping and springing back, is checked after running
 * frames of a sixtieth of a second.
 */
#include "UITestSupport.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/ButtonHandler.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

using namespace sky;
using namespace uitest;

namespace {

class WidgetsTest : public UITest {};

TEST_F(WidgetsTest, SliderNotifiesCodeChangesButNotSetsWithoutNotify) {
    auto* slider = Place("slider", canvasObject, {})->sceneObject()->AddComponent<Slider>();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    struct Case {
        float set;
        float value;
        bool notifies;
    };
    // The rows run in order on one slider, and each starts from the value the row before it left.
    // That is why 4.2 is silent: it rounds to the 4 already set. The last two rows are clamped to
    // the ends of the range, 0 and 10.
    const Case cases[] = {
        {3.4f, 3, true}, {3.6f, 4, true}, {4.2f, 4, false}, // rounds to the value it has: no change
        {12, 10, true},  {-1, 0, true},
    };
    for (auto& c : cases) {
        changes.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << "set " << c.set;
        EXPECT_EQ(changes, c.notifies ? std::vector<float>{c.value} : std::vector<float>{})
            << "set " << c.set;
    }

    changes.clear();
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_TRUE(changes.empty());
    slider->SetMaxValue(5); // the range shrinks under the value
    EXPECT_EQ(slider->value(), 5);
    // The clamp from 7 to 5 counts as a change and is reported, although no value was set
    // directly.
    EXPECT_EQ(changes, std::vector<float>{5});
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(WidgetsTest, SliderFollowsThePointerAlongItsTrack) {
    // Track 200 x 20 units from (100, 100): screen x 200..600 at scale 2.
    auto* track = PlaceImage("slider", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20}});
    auto* slider = track->sceneObject()->AddComponent<Slider>();
    // Starts with no width, as both anchors are at x = 0; the slider shows its value by moving the
    // right anchor.
    auto* fill = Place("fill", track->sceneObject(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    slider->fillRect = fill;
    slider->SetMaxValue(10);

    // The value is the pointer's share of the track: (300 - 200) / 400 = 0.25 of 10. The finger
    // stays down until Release, so the moves below belong to the same drag.
    Press(Vector2(300, 220));
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    MoveTo(Vector2(304, 220)); // no drag threshold on a slider
    EXPECT_FLOAT_EQ(slider->value(), 2.6f);
    // Past the right end of the track, which is at 600, the value stops at the maximum.
    MoveTo(Vector2(900, 220));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    Release();

    // The same point now counts from the right end: 1 - 0.25 = 0.75, or 7.5.
    slider->direction = Slider::Direction::RightToLeft;
    Tap(Vector2(300, 220));
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneToggleOn) {
    auto* groupObject = Place("group", canvasObject, {})->sceneObject();
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* rt = PlaceImage("toggle" + std::to_string(i), groupObject,
                              {{0, 0}, {0, 0}, {0, 0}, {i * 100.0f, 0}, {100, 100}});
        auto* t = rt->sceneObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    // Turned on before the listeners are added, so this change is not in the recorded list.
    toggles[0]->SetIsOn(true);
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i)
        toggles[i]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });

    // The group's lower-left corner is at (350, 250) units; toggle 1 spans screen (900..1100, 500..700).
    Tap(Vector2(1000, 600));
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "1 on"}));
    changes.clear();
    Tap(Vector2(1000, 600));
    EXPECT_TRUE(changes.empty()) << "the last toggle on stays on";
    EXPECT_TRUE(toggles[1]->isOn());

    group->allowSwitchOff = true;
    Tap(Vector2(1000, 600));
    EXPECT_FALSE(group->AnyTogglesOn());
    // The silent set must still be visible to the group, yet add nothing to changes; the only
    // entry since the clear is toggle 1 going off.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
    EXPECT_EQ(changes, (std::vector<std::string>{"1 off"}));
}

TEST_F(WidgetsTest, ButtonBindingsReachNamedOperations) {
    // Registers its operation by name in the constructor, so it can be bound as soon as the
    // component exists. The argument must hold an int, or any_cast throws.
    struct Shop : Component {
        std::vector<int> bought;
        Shop() {
            SetHandler("Buy", [this](const std::any& a) { bought.push_back(std::any_cast<int>(a)); });
        }
    };
    auto* shop = SceneObject::Create("shop")->AddComponent<Shop>();
    auto* presser = SceneObject::Create("presser")->AddComponent<ButtonHandler>("Jump");
    auto* button = PlaceImage("button", canvasObject, {})->sceneObject()->AddComponent<Button>();
    int listened = 0;
    button->onClick.Bind(shop->sceneObject(), "Buy", std::any(7));
    button->onClick.Bind(presser->sceneObject(), "SetDownState");
    button->onClick.AddListener([&] { ++listened; });

    // The middle of the screen, where the default placement puts the button. One tap has to reach
    // both bindings and the listener, once each.
    Tap(Vector2(800, 600));
    EXPECT_EQ(shop->bought, std::vector<int>{7});
    // Still down after the finger has lifted: the tap sets the down state, and nothing bound here
    // sets it up again.
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    EXPECT_EQ(listened, 1);

    button->SetInteractable(false);
    // Pressing from code must respect the interactable state too, so the count stays at 1.
    button->Press();
    EXPECT_EQ(listened, 1);

    // Has to exist before the press, so that it catches the error about the unknown operation.
    LogCapture log;
    button->SetInteractable(true);
    button->onClick.Bind(shop->sceneObject(), "Sell");
    button->Press();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No operation Sell on shop for an interface event"));
    // The bad binding does not stop the good one: the second 7 comes from the Buy binding made
    // earlier.
    EXPECT_EQ(shop->bought, (std::vector<int>{7, 7}));
}

// Three 300-unit pages in a 300 x 200 viewport at (100, 100): screen (200..800, 200..600).
class PagedListTest : public UITest {
protected:
    void SetUp() override {
        // Comes first because it creates the canvas that everything below is placed under.
        UITest::SetUp();
        auto* viewport =
            PlaceImage("viewport", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200}});
        viewport->sceneObject()->AddComponent<RectMask>();
        // Anchored to the viewport's left edge and stretched to its height, so the x of the
        // anchored position is the scroll offset: 0, -300 and -600 for the three pages.
        content = Place("content", viewport->sceneObject(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {900, 0}});
        for (int i = 0; i < 3; ++i)
            PlaceImage("page" + std::to_string(i), content->sceneObject(),
                       {{0, 0}, {0, 1}, {0, 0.5f}, {i * 300.0f, 0}, {300, 0}});
        snap = viewport->sceneObject()->AddComponent<ScrollSnap>();
        snap->content = content;
        snap->onPageChanged.AddListener([this](int page) { reported.push_back(page); });
    }
    // One press, one move and one release, a frame each, at the middle height of the viewport.
    // Coordinates are in pixels, so a swipe of 400 moves the content by 200 units.
    void Swipe(float fromX, float toX) {
        Press(Vector2(fromX, 400));
        MoveTo(Vector2(toX, 400));
        Release();
    }
    float contentX() { return content->anchoredPosition().x; }

    RectTransform* content = nullptr;
    ScrollSnap* snap = nullptr;
    std::vector<int> reported;
};

TEST_F(PagedListTest, SnapsToTheNearestPageAndReportsTheChangeOnce) {
    ASSERT_EQ(snap->pageCount(), 3);
    Swipe(700, 300); // 200 units left: page 1 is nearest
    // Already reported on release, before the content has arrived. The same check after the snap
    // shows that arriving adds no second report.
    EXPECT_EQ(reported, std::vector<int>{1});
    Frames(60);
    EXPECT_FALSE(snap->isSnapping());
    EXPECT_FLOAT_EQ(contentX(), -300.0f);
    EXPECT_EQ(reported, std::vector<int>{1});

    // The content is left near -400, which is 1.33 pages in, so page 1 is still the nearest and
    // nothing is reported.
    Swipe(700, 500); // 100 units: not past half a page, so it springs back
    Frames(60);
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_FLOAT_EQ(contentX(), -300.0f);
    EXPECT_EQ(snap->currentPage(), 1);
}

TEST_F(PagedListTest, GoToPageMovesThereAndClampsToThePages) {
    // With true the jump is immediate, so the position is checked without running a frame.
    snap->GoToPage(2, true);
    EXPECT_FLOAT_EQ(contentX(), -600.0f);
    // Clamped to the last page, which is already current, so the reports checked below hold a
    // single 2.
    snap->GoToPage(5, true);
    EXPECT_EQ(snap->currentPage(), 2);
    snap->GoToPage(0);
    Frames(60);
    EXPECT_NEAR(contentX(), 0.0f, 1e-3f);
    EXPECT_EQ(reported, (std::vector<int>{2, 0}));
    EXPECT_EQ(snap->GetPage(1)->name(), "page1");
    // Looking up a page does not clamp: an index past the end gives null.
    EXPECT_EQ(snap->GetPage(3), nullptr);
}

TEST_F(PagedListTest, SnapsWhileTheGameIsPaused) {
    // Game time stands still, so the snap can only finish if it runs on unscaled time.
    Time::SetTimeScale(0.0f);
    snap->GoToPage(1);
    Frames(60);
    EXPECT_NEAR(contentX(), -300.0f, 1e-3f);
}

// A 300 x 200 view over a 600-unit tall column, scrolled vertically.
class ScrollViewTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto* view = PlaceImage("view", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200}});
        // Pinned by its top edge to the top of the view, so y is 0 at the start and grows as the
        // content moves up. The end is at 600 - 200 = 400.
        content = Place("content", view->sceneObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}});
        scroll = view->sceneObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Without inertia no speed is left after release, so only the drag and the spring decide
        // where the content rests.
        scroll->inertia = false;
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollViewTest, ClampedContentStopsAtItsEnd) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f) << "starts at the top";
    Press(Vector2(500, 250));
    MoveTo(Vector2(500, 1250)); // 500 units up; only 400 fit
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f);
    Release();
    // The normalized position runs the other way from the anchored one: 1 at the top, 0 at the
    // end, and 0.5 halfway, at 200 units.
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);
    scroll->SetNormalizedPosition(Vector2(0, 0.5f));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.0f);
}

// Leaves the movement type at its default, which is expected to be the elastic one. The drag is
// the same 500 units as in the clamped test, 100 past the end.
TEST_F(ScrollViewTest, ElasticContentOverstretchesAndSpringsBack) {
    Press(Vector2(500, 250));
    MoveTo(Vector2(500, 1250));
    float stretched = content->anchoredPosition().y;
    EXPECT_GT(stretched, 400.0f);
    EXPECT_LT(stretched, 500.0f) << "past the end it follows the finger less";
    Release();
    Frames(90);
    // The tolerance is wide because the spring only has to have nearly settled after these 90
    // frames, one and a half seconds.
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 0.5f);
}

} // namespace

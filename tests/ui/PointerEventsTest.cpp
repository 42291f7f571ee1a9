/*
 * Checks the route of a pointer from an injected touch or mouse event, through the raycast that
 * picks a graphic, to the handlers on scene objects. Most tests place images or buttons on a
 * canvas, move a pointer over them and count clicks or compare recorded events. The canvas scale
 * is 2, so layouts are given in canvas units and pointers in pixels twice as large. Raycast order,
 * masks and canvas groups are checked where they decide who receives the pointer.
 */
#include "UITestSupport.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

using namespace sky;
using namespace uitest;

namespace {

// Records every pointer event it gets as "<kind> <delta>".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::vector<std::string> events;
    std::vector<PointerEventData> data;
    // The kind and a copy of the data go in at the same index. A copy is needed because the event
    // object is passed by reference and may change as the pointer moves on.
    void Note(const char* kind, const PointerEventData& e) {
        events.push_back(std::string(kind));
        data.push_back(e);
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

class PointerEventsTest : public UITest {
protected:
    // A 100 x 50 button centred at (200, 150) canvas units: screen (300..500, 250..350) at scale 2.
    Button* MakeButton(SceneObject* parent, int* clicks) {
        auto* rt = PlaceImage("button", parent, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 150}, {100, 50}});
        auto* b = rt->sceneObject()->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // still be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerEventsTest, TapInsideAScaledButtonClicksItAndJustOutsideDoesNot) {
    int clicks = 0;
    MakeButton(canvasObject, &clicks);
    struct Case {
        Vector2 at;
        int clicks;
    };
    const Case cases[] = {
        {{400, 300}, 1},       // centre
        {{300.5f, 250.5f}, 1}, // just inside the lower-left corner
        {{499.5f, 349.5f}, 1}, // just inside the upper-right corner
        {{299.5f, 300}, 0},    // just left of it
        {{400, 350.5f}, 0},    // just above it
        {{200, 150}, 0},       // where it would be without the canvas scale
    };
    for (auto& c : cases) {
        // The counter is shared by all the taps, so it is reset to let each case stand alone.
        clicks = 0;
        Tap(c.at);
        EXPECT_EQ(clicks, c.clicks) << "tap at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(PointerEventsTest, CanvasGroupsDecideWhetherAnOverlayBlocksTheTap) {
    int clicks = 0;
    auto* button = MakeButton(canvasObject, &clicks);
    // A full-screen overlay drawn above the button.
    auto* overlay = PlaceImage("overlay", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* group = overlay->sceneObject()->AddComponent<CanvasGroup>();

    // The overlay has no click handler, yet it still stops the tap: being the topmost hit is
    // enough to keep the button below from getting it.
    Tap(Vector2(400, 300));
    EXPECT_EQ(clicks, 0) << "the overlay takes the tap";

    group->blocksRaycasts = false;
    Tap(Vector2(400, 300));
    EXPECT_EQ(clicks, 1) << "an overlay that lets pointers through";

    // A group over the button that forbids interaction keeps it from clicking, from taps and from code.
    auto* buttonGroup = button->sceneObject()->AddComponent<CanvasGroup>();
    buttonGroup->interactable = false;
    Tap(Vector2(400, 300));
    // Pressing from code skips the raycast, so this shows that the button itself respects the
    // group. The count stays at the 1 from the tap above.
    button->Press();
    EXPECT_EQ(clicks, 1);
}

// The pad handles both the press and the drag, so the click still arrives although the pointer was
// dragged. The move to (105, 100) raises no event; passing the threshold raises begin and the
// first drag together.
TEST_F(PointerEventsTest, DragDeliversBeginDragAndEndWithTheFrameDeltas) {
    auto* rt = PlaceImage("pad", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* rec = rt->sceneObject()->AddComponent<Recorder>();

    Press(Vector2(100, 100));
    MoveTo(Vector2(105, 100)); // under the drag threshold
    MoveTo(Vector2(130, 100));
    MoveTo(Vector2(150, 110));
    Release();

    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "click",
                                                     "end", "exit"}));
    auto& begin = rec->data[2];
    // The delta counts from the previous frame's position, (105, 100), so the first 5 pixels
    // appear in no delta. The press position still tells where the drag began.
    EXPECT_EQ(begin.delta, Vector2(25, 0));
    EXPECT_EQ(begin.pressPosition, Vector2(100, 100));
    EXPECT_EQ(rec->data[3].delta, Vector2(25, 0));
    EXPECT_EQ(rec->data[3].position, Vector2(130, 100));
    EXPECT_EQ(rec->data[4].delta, Vector2(20, 10));
    // The end event carries the last position and the original press position, which is enough to
    // compute the whole movement.
    EXPECT_EQ(rec->data[7].position, Vector2(150, 110));
    EXPECT_EQ(rec->data[7].pressPosition, Vector2(100, 100));
    EXPECT_EQ(rec->data[1].pointerId, 0);
}

// The button takes the press, but the drag goes to the scroll view above it in the hierarchy. Once
// another object has the drag, the release must not count as a click, or every scroll would press
// whatever lay under the finger.
TEST_F(PointerEventsTest, DraggingAScrollViewCancelsTheClickOfTheButtonUnderTheFinger) {
    auto* view = PlaceImage("view", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
    auto* content = Place("content", view->sceneObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    scroll->content = content;
    // Without limits or inertia the content stops exactly where the finger leaves it, so the
    // offset can be compared with a fixed number.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    int clicks = 0;
    MakeButton(content->sceneObject(), &clicks);

    Press(Vector2(400, 300));
    MoveTo(Vector2(400, 360));
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 30.0f, 1e-3f) << "60 pixels at scale 2";

    // The button now spans 310 to 410 vertically. This point lay above it before the scroll, so
    // the click also shows that hit testing uses the moved rectangle.
    Tap(Vector2(400, 360));
    EXPECT_EQ(clicks, 1) << "a plain tap on the moved button still clicks";
}

TEST_F(PointerEventsTest, LaterSiblingsAndHigherCanvasesAreHitFirst) {
    auto* below = PlaceImage("below", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    auto* above = PlaceImage("above", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
    auto& events = EventSystem::current();
    // In pixels the lower image covers 0 to 400 and the upper one 200 to 600 on both axes, so the
    // point lies in both.
    auto hits = events.RaycastAll(Vector2(300, 300));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].sceneObject, above->sceneObject());
    EXPECT_EQ(hits[1].sceneObject, below->sceneObject());
    // The second argument leaves an object out of the search, which reveals what lies beneath it.
    EXPECT_EQ(events.RaycastAll(Vector2(300, 300), above->sceneObject()).front().sceneObject,
              below->sceneObject());

    // A canvas made earlier with a higher order draws over this one.
    canvas->sortingOrder = 0;
    auto* hud = SceneObject::Create("Hud");
    hud->AddComponent<Canvas>()->sortingOrder = 5;
    auto* top = PlaceImage("top", hud, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}});
    EXPECT_EQ(events.RaycastAll(Vector2(300, 300)).front().sceneObject, top->sceneObject());
    // No frame runs before the next raycast, so the new order has to count immediately: -1 puts
    // this canvas under the one with order 0.
    hud->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(events.RaycastAll(Vector2(300, 300)).front().sceneObject, above->sceneObject());
}

// The viewport has no image of its own, so the item is the only possible hit. It is 600 pixels
// wide but shows through a mask of 200, which puts x = 300 on the item yet outside the visible
// part.
TEST_F(PointerEventsTest, MasksClipHitsAndInactiveOrNonTargetGraphicsAreSkipped) {
    auto* viewport = Place("viewport", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    viewport->sceneObject()->AddComponent<RectMask>();
    auto* item = PlaceImage("item", viewport->sceneObject(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100}});
    auto& events = EventSystem::current();
    EXPECT_EQ(events.RaycastAll(Vector2(100, 100)).size(), 1u);
    EXPECT_TRUE(events.RaycastAll(Vector2(300, 100)).empty()) << "outside the mask";

    item->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(events.RaycastAll(Vector2(100, 100)).empty());
    // Switched back on so that the next check depends on the inactive object alone.
    item->GetComponent<Image>()->raycastTarget = true;
    item->sceneObject()->SetActive(false);
    EXPECT_TRUE(events.RaycastAll(Vector2(100, 100)).empty());
}

TEST_F(PointerEventsTest, MouseHoverEntersAndExitsAndPressingSelects) {
    int clicks = 0;
    auto* button = MakeButton(canvasObject, &clicks);
    auto* rec = button->sceneObject()->AddComponent<Recorder>();
    auto& events = EventSystem::current();

    // A mouse hovers without a button held, so entering needs only its position.
    Input::InjectMousePosition(Vector2(400, 300));
    Frames();
    EXPECT_TRUE(button->isPointerInside());
    Input::InjectMouseButton(0, true);
    Frames();
    EXPECT_EQ(events.selectedObject(), button->sceneObject());
    Input::InjectMouseButton(0, false);
    Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->isPointerInside()) << "the mouse keeps hovering after a click";

    // The move and the press arrive in the same frame. The button must see an exit and no second
    // down, because the press belongs to the new position.
    Input::InjectMousePosition(Vector2(10, 10));
    Input::InjectMouseButton(0, true);
    Frames();
    EXPECT_FALSE(button->isPointerInside());
    EXPECT_EQ(events.selectedObject(), nullptr) << "pressing empty space deselects";
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    // The mouse has an identifier of its own, which keeps it apart from finger numbers.
    EXPECT_EQ(rec->data[1].pointerId, PointerEventData::MousePointerId);
}

TEST_F(PointerEventsTest, TwoFingersPressTwoButtonsIndependently) {
    int left = 0, right = 0;
    MakeButton(canvasObject, &left);
    auto* second = MakeButton(canvasObject, &right);
    // Moves the second button to x = 600 units, which is 1200 pixels, away from the first one at
    // 400 pixels.
    second->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(600, 150));

    Input::InjectTouchDown(0, Vector2(400, 300));
    Input::InjectTouchDown(1, Vector2(1200, 300));
    Frames();
    // This pointer is read only before the finger lifts; after the release frame the lookup for
    // finger 1 returns null.
    auto* finger1 = EventSystem::current().GetPointerData(1);
    ASSERT_NE(finger1, nullptr);
    EXPECT_EQ(finger1->pointerPress.Get(), second->sceneObject());
    Input::InjectTouchUp(1);
    Frames();
    EXPECT_EQ(right, 1);
    // The release of finger 1 must complete only its own press; the first button clicks when
    // finger 0 lifts.
    EXPECT_EQ(left, 0) << "finger 0 is still down";
    EXPECT_EQ(EventSystem::current().GetPointerData(1), nullptr);
    Input::InjectTouchUp(0);
    Frames();
    EXPECT_EQ(left, 1);
}

// The object goes away in the middle of a press, so the move and the release that follow have a
// press target that no longer exists. They must pass without touching it, and the final raycast
// finds nothing where it used to be.
TEST_F(PointerEventsTest, AHandlerThatDestroysItsObjectOnDownLeavesNothingDangling) {
    struct SelfDestroying : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { Destroy(sceneObject()); }
    };
    auto* rt = PlaceImage("doomed", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    rt->sceneObject()->AddComponent<SelfDestroying>();
    Press(Vector2(400, 300));
    MoveTo(Vector2(450, 300));
    Release();
    EXPECT_TRUE(EventSystem::current().RaycastAll(Vector2(400, 300)).empty());
}

} // namespace

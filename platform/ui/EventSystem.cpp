/*
 * Turns each frame's touches and mouse state into pointer events. BeginFrame brings the layout up
 * to date, then takes each pointer through Locate for the hit test and ProcessPress for press and
 * release; while a pointer stays live, HandleEnterExit and ProcessDrag follow. These steps share
 * one PointerEventData per pointer id, kept between frames, so the press target, drag target and
 * hovered objects found in one frame steer the events of later ones. Handlers run in the middle of
 * the steps and see the data as it stands at that moment.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <set>

namespace sky {

namespace {

constexpr float MultiClickWindow = 0.3f;

int SiblingIndex(const SceneObject* o) {
    const SceneObject* p = o->parent();
    if (!p) return 0;
    auto& kids = p->children();
    return static_cast<int>(std::find(kids.begin(), kids.end(), o) - kids.begin());
}

struct Hit {
    SceneObject* object;
    int sortingOrder;
    int canvasIndex;
    std::vector<int> path; // sibling indices from the sorting canvas down: later in draw order is greater
};

bool IsUnder(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Finds the nearest object at or above `a` that also contains `b`. Objects in separate trees give
// null, which makes HandleEnterExit exit and enter the full chains.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (SceneObject* x = a; x; x = x->parent())
        if (IsUnder(b, x)) return x;
    return nullptr;
}

} // namespace

EventSystem::EventSystem() {
    // Handlers run inside this system's frame hook; the systems they reach must exist before it, as a
    // system created during the engine's walk over its systems would disturb that walk.
    Engine& e = Engine::Get();
    e.System<CanvasSystem>();
    e.System<InputSystem>();
    e.System<VirtualInputSystem>();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint,
                                                   const SceneObject* skip) const {
    std::vector<Hit> hits;
    auto* cs = CanvasSystem::Find();
    if (!cs) return {};
    for (Graphic* g : cs->graphics) {
        if (skip && IsUnder(g->sceneObject(), skip)) continue;
        Canvas* c = g->canvas();
        if (!c || !c->isActiveAndEnabled() || !g->Raycast(screenPoint)) continue;
        const Canvas* sorting = c->sortingCanvas();
        Hit h{g->sceneObject(), sorting->sortingOrder, sorting->registrationIndex(), {}};
        // The path is gathered from the graphic upwards and then reversed, so that comparison
        // starts at the sorting canvas. A graphic on that canvas's own object has an empty path
        // and sorts below its children.
        for (const SceneObject* o = g->sceneObject(); o && o != sorting->sceneObject(); o = o->parent())
            h.path.push_back(SiblingIndex(o));
        std::reverse(h.path.begin(), h.path.end());
        hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        // Vectors compare element by element: {0, 2} lies above its earlier sibling {0, 1}, and
        // the child {0, 1, 0} lies above its parent {0, 1}.
        return a.path > b.path;
    });
    std::vector<RaycastResult> out;
    std::set<SceneObject*> seen; // an object with two graphics is one result
    // The hits are already sorted, so the first entry kept for an object is its topmost one.
    for (auto& h : hits)
        if (seen.insert(h.object).second) out.push_back({h.object, screenPoint});
    return out;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : it->second.get();
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
    auto* p = GetPointerData(pointerId);
    return p && p->pointerEnter;
}

PointerEventData& EventSystem::Pointer(int id) {
    auto& slot = m_pointers[id];
    if (!slot) {
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = id;
    }
    return *slot;
}

void EventSystem::Locate(PointerEventData& data, const Vector2& position, bool resetDelta) {
    // Reads the old position, so it must come before the next line. A touch that has just begun
    // has no earlier position to measure from and gets zero.
    data.delta = resetDelta ? Vector2(0.0f) : position - data.position;
    data.position = position;
    data.used = false;
    auto hits = RaycastAll(position);
    // Hitting nothing still yields a result with a null object, which the later steps take as
    // being over empty space.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{nullptr, position} : hits.front();
}

void EventSystem::BeginFrame() {
    // Hit tests need the current rectangles, so layout runs before any pointer is handled.
    if (auto* cs = CanvasSystem::Find()) cs->Rebuild();
    std::vector<Touch> touches = Input::touches(); // a copy: handlers may inject more input
    std::set<int> live;
    for (auto& t : touches) {
        live.insert(t.fingerId);
        ProcessTouch(t);
    }
    // A touch that vanished without ending still lets go of what it pressed.
    std::vector<int> lost;
    // The ids are collected first because erasing inside this loop would invalidate its iterator.
    for (auto& [id, data] : m_pointers)
        if (id >= 0 && !live.count(id)) lost.push_back(id);
    for (int id : lost) {
        auto& data = Pointer(id);
        // The last known position is tested again, so the release acts on what lies there now.
        Locate(data, data.position, true);
        ProcessPress(data, false, true, true);
        m_pointers.erase(id);
    }
    if (Input::mousePresent()) ProcessMouse();
}

void EventSystem::ProcessTouch(const Touch& touch) {
    bool pressed = touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    auto& data = Pointer(touch.fingerId);
    Locate(data, touch.position, pressed);
    ProcessPress(data, pressed, released, true);
    if (released) {
        // ProcessPress has already sent the exits, so the data can go; GetPointerData returns null
        // for this finger from here on.
        m_pointers.erase(touch.fingerId);
        return;
    }
    HandleEnterExit(data, data.pointerCurrentRaycast.sceneObject);
    ProcessDrag(data);
}

void EventSystem::ProcessMouse() {
    auto& data = Pointer(PointerEventData::MousePointerId);
    Locate(data, Vector2(Input::mousePosition()), false);
    ProcessPress(data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    HandleEnterExit(data, data.pointerCurrentRaycast.sceneObject);
    if (Input::GetMouseButton(0)) ProcessDrag(data);
}

// The two blocks are independent: a call with both flags set handles a whole press and release, in
// that order.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    SceneObject* over = data.pointerCurrentRaycast.sceneObject;
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;

        // Pressing outside the selected object, or on nothing, clears the selection. This happens
        // before the down handlers run, so one of them can set a new selection that lasts.
        if (GetEventHandler<Selectable>(over) != selectedObject()) SetSelectedObject(nullptr);
        // A touch does not hover before it lands, so the enter events are sent here to arrive
        // ahead of the down event.
        if (isTouch && data.pointerEnter.Get() != over) HandleEnterExit(data, over);

        SceneObject* newPressed = ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // When nothing handles the down event, the nearest click handler takes the press, so that
        // the release has a target to compare with.
        if (!newPressed) newPressed = GetEventHandler<IPointerClickHandler>(over);

        float now = Time::unscaledTime();
        bool again = newPressed && newPressed == data.lastPress.Get();
        // Time is measured from the previous press, not the first of the series. Presses on one
        // object at 1.0, 1.2 and 1.6 count 1, 2 and 1, as the last gap exceeds 0.3.
        data.clickCount = again && now - data.clickTime < MultiClickWindow ? data.clickCount + 1 : 1;
        data.clickTime = now;

        data.pointerPress.Reset(newPressed);
        data.rawPointerPress.Reset(over);
        // The drag target is fixed at press time, so dragging goes on with the same object after
        // the pointer has left it.
        SceneObject* drag = GetEventHandler<IDragHandler>(over);
        data.pointerDrag.Reset(drag);
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        SceneObject* press = data.pointerPress.Get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Looked up from where the pointer is now, so releasing over another handler sends no
        // click. The order is up, click, end drag, and the targets are cleared only after all
        // three.
        SceneObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
        if (press && press == clickTarget && data.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        if (data.dragging)
            Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.eligibleForClick = false;
        data.dragging = false;
        // If a drag took the press away, this stores null and the next press starts again at a
        // count of 1.
        data.lastPress.Reset(press);
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
        data.pointerDrag.Reset();
        if (isTouch) {
            HandleEnterExit(data, nullptr);
        } else if (over != data.pointerEnter.Get()) {
            // Going through null exits the whole hovered chain and enters the new one in full,
            // including parents the two share, which a direct call would leave alone.
            HandleEnterExit(data, nullptr);
            HandleEnterExit(data, over);
        }
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag. Without useDragThreshold the first
        // movement starts it.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // The drag takes over from a different pressed object, which gets its up event now and loses
    // its click. If one object has both roles, it keeps the press and can still be clicked on
    // release. On later moves the press is already empty and Execute does nothing.
    if (data.pointerPress.Get() != drag) {
        Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Iterates over a copy, so a handler that changes the hovered list cannot disturb the
        // loop.
        auto hovered = data.hovered;
        for (auto& h : hovered)
            Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter.Reset();
            return;
        }
    }
    SceneObject* old = data.pointerEnter.Get();
    if (old == newEnter) return;
    // Only the part of the chain that differs gets events. Moving from A/B/C to A/B/D exits C and
    // enters D, while A and B hear nothing; moving from C up to B exits C and enters nobody.
    SceneObject* common = CommonRoot(old, newEnter);
    for (SceneObject* o = old; o && o != common; o = o->parent()) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // Empty references are dropped along with the object just left.
        std::erase_if(data.hovered, [&](const Ref<SceneObject>& r) { return r.Get() == o || !r; });
    }
    data.pointerEnter.Reset(newEnter);
    for (SceneObject* o = newEnter; o && o != common; o = o->parent()) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

} // namespace sky

#pragma once
// Dispatches pointer events to interface components. At the start of each frame it reads the touches and
// the mouse's left button, hit-tests each pointer against the enabled graphics of the enabled canvases in
// draw order (higher canvas sorting order first, then later in the hierarchy first) and sends:
//   enter/exit  to every object on the hovered chain that changed;
//   down        to the first object at or above the hit that handles it;
//   click       on release, when the release lands on the object that took the press;
//   begin drag / drag / end drag to the first object at or above the press that handles dragging, once the
//               pointer moved `pixelDragThreshold` from its press position (a drag cancels the click of a
//               different object);
//   up          to the object that took the press.
// A touch exits everything when it ends; the mouse keeps hovering.

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerEvents.h"

#include <map>
#include <memory>
#include <vector>

namespace sky {

struct Touch;

class EventSystem : public EngineSystem {
public:
    EventSystem();
    static EventSystem& current() { return Engine::Get().System<EventSystem>(); }

    int pixelDragThreshold = 10;

    SceneObject* selectedObject() const { return m_selected.Get(); }
    void SetSelectedObject(SceneObject* object) { m_selected.Reset(object); }

    // Everything hit at a screen point, topmost first; `skip` and its children are left out.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint,
                                          const SceneObject* skip = nullptr) const;
    // The live data of a pointer that is down or hovering, or none once it was released.
    const PointerEventData* GetPointerData(int pointerId) const;
    bool IsPointerOverObject(int pointerId = PointerEventData::MousePointerId) const;

    void BeginFrame() override;

    // Handler lookup and delivery: Execute calls the handler on every active, enabled component of the
    // object that implements it; GetEventHandler finds the first object at or above `from` with one.
    template <class H> static bool HasHandler(const SceneObject* object) {
        if (!object) return false;
        for (auto& c : object->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    template <class H> static SceneObject* GetEventHandler(SceneObject* from) {
        for (SceneObject* o = from; o; o = o->parent())
            if (HasHandler<H>(o)) return o;
        return nullptr;
    }
    template <class H, class Fn> static bool Execute(SceneObject* target, Fn&& call) {
        if (!target) return false;
        std::vector<Component*> list;
        for (auto& c : target->components())
            list.push_back(c.get());
        bool any = false;
        for (auto* c : list) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c)) {
                call(*h);
                any = true;
            }
        }
        return any;
    }
    template <class H, class Fn> static SceneObject* ExecuteHierarchy(SceneObject* from, Fn&& call) {
        SceneObject* target = GetEventHandler<H>(from);
        Execute<H>(target, call);
        return target;
    }

private:
    PointerEventData& Pointer(int id);
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, SceneObject* newEnter);
    void Locate(PointerEventData& data, const Vector2& position, bool resetDelta);

    std::map<int, std::unique_ptr<PointerEventData>> m_pointers;
    Ref<SceneObject> m_selected;
};

} // namespace sky

/*
 * Passes pointer events through an overlay to the components beneath it. Each event collects the
 * matching handlers under the pointer and calls them; presses and drags also remember their
 * receivers and the last event data. That memory lets a release, an exit, the end of a drag or the
 * disabling of the overlay reach components the pointer has since left.
 */
#include "frontend/ClickableReverse.h"

#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace {

// Calls `call` on each entry that is still alive, enabled and implements H.
template <class H, class Fn> void Deliver(const std::vector<sky::Ref<sky::Component>>& list, Fn&& call) {
    // The state is tested again for each entry because an earlier handler in the same pass may
    // have destroyed or disabled a later one.
    for (const auto& ref : list) {
        sky::Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) call(*h);
    }
}

bool Contains(const std::vector<sky::Ref<sky::Component>>& list, const sky::Component* c) {
    return std::any_of(list.begin(), list.end(), [&](const sky::Ref<sky::Component>& r) { return r == c; });
}

} // namespace

template <class H>
std::vector<sky::Ref<sky::Component>> ClickableReverse::HandlersUnder(const sky::PointerEventData& e) const {
    // With a root set, a hit counts only if climbing its parents reaches the root's object;
    // running out of parents means it belongs to another tree and is skipped.
    std::vector<sky::Ref<sky::Component>> out;
    const sky::SceneObject* root = RootRaycaster ? RootRaycaster->sceneObject() : nullptr;
    for (const sky::RaycastResult& hit : sky::EventSystem::current().RaycastAll(e.position, sceneObject())) {
        if (root) {
            const sky::SceneObject* o = hit.sceneObject;
            while (o && o != root)
                o = o->parent();
            if (!o) continue;
        }
        for (const auto& c : hit.sceneObject->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) out.emplace_back(c.get());
    }
    return out;
}

void ClickableReverse::OnPointerDown(sky::PointerEventData& eventData) {
    auto handlers = HandlersUnder<sky::IPointerDownHandler>(eventData);
    Deliver<sky::IPointerDownHandler>(handlers, [&](auto& h) { h.OnPointerDown(eventData); });
    downPressedComponents = std::move(handlers);
    downEventData = eventData;
}

// Example: A and B were pressed and the pointer is released over B and C. B and C get the release
// first, then A, which is found only in the remembered list; B is not told twice.
void ClickableReverse::OnPointerUp(sky::PointerEventData& eventData) {
    auto handlers = HandlersUnder<sky::IPointerUpHandler>(eventData);
    Deliver<sky::IPointerUpHandler>(handlers, [&](auto& h) { h.OnPointerUp(eventData); });
    // What was pressed here and lies elsewhere now is let go too, so nothing beneath stays held.
    std::vector<sky::Ref<sky::Component>> elsewhere;
    for (const auto& pressed : downPressedComponents)
        if (!Contains(handlers, pressed.Get())) elsewhere.push_back(pressed);
    Deliver<sky::IPointerUpHandler>(elsewhere, [&](auto& h) { h.OnPointerUp(eventData); });
    downPressedComponents.clear();
    downEventData.reset();
}

void ClickableReverse::OnPointerClick(sky::PointerEventData& eventData) {
    Deliver<sky::IPointerClickHandler>(HandlersUnder<sky::IPointerClickHandler>(eventData),
                                       [&](auto& h) { h.OnPointerClick(eventData); });
}

// Leaving the overlay counts as a release for whatever was pressed, sent with the data of the
// original press.
void ClickableReverse::OnPointerExit(sky::PointerEventData&) {
    EndPress();
}

// Receivers accumulate over the whole drag, so a component the pointer crossed early still hears
// the end of it.
void ClickableReverse::OnDrag(sky::PointerEventData& eventData) {
    auto handlers = HandlersUnder<sky::IDragHandler>(eventData);
    Deliver<sky::IDragHandler>(handlers, [&](auto& h) { h.OnDrag(eventData); });
    // Each one once, so each gets a single end of the drag.
    for (const auto& h : handlers)
        if (!Contains(dragedComponents, h.Get())) dragedComponents.push_back(h);
    dragEventData = eventData;
}

void ClickableReverse::OnEndDrag(sky::PointerEventData&) {
    EndDrag();
}

void ClickableReverse::OnDisable() {
    EndPress();
    EndDrag();
}

// The event is copied and the list moved out before any call, since a handler may disable the
// overlay and so enter here again through OnDisable. The inner run then finds an empty list and
// releases nobody twice, and the outer one still holds valid data.
void ClickableReverse::EndPress() {
    if (downEventData) {
        sky::PointerEventData press = *downEventData;
        auto pressed = std::move(downPressedComponents);
        Deliver<sky::IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(press); });
    }
    downPressedComponents.clear();
    downEventData.reset();
}

// Guards against re-entry as EndPress does, and sends the data of the last OnDrag.
void ClickableReverse::EndDrag() {
    if (dragEventData) {
        sky::PointerEventData drag = *dragEventData;
        auto dragged = std::move(dragedComponents);
        Deliver<sky::IEndDragHandler>(dragged, [&](auto& h) { h.OnEndDrag(drag); });
    }
    dragedComponents.clear();
    dragEventData.reset();
}

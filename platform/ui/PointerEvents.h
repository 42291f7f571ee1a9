#pragma once
// Pointer events of the interface: the data of one pointer (a finger, or the mouse's left button) and the
// handler interfaces a component implements to receive them. The event system finds handlers on the
// object hit under the pointer and its parents, as described in EventSystem.h.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {

class SceneObject;

struct RaycastResult {
    SceneObject* sceneObject = nullptr;
    Vector2 screenPosition{0.0f};
    bool isValid() const { return sceneObject != nullptr; }
};

class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };
    static constexpr int MousePointerId = -1;

    int pointerId = 0; // the finger id, or MousePointerId
    InputButton button = InputButton::Left;
    Vector2 position{0.0f};
    Vector2 delta{0.0f}; // movement since the previous frame
    Vector2 pressPosition{0.0f};
    float clickTime = 0.0f; // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Targets, as weak handles: a handler may destroy them.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> lastPress; // for counting repeated clicks
    std::vector<Ref<SceneObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// Called on the drag target when the press lands, before any drag; may switch off the drag threshold.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace sky

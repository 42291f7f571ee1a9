#pragma once
// Scroll views and the paged list. A scroll view moves its content inside its viewport with the dragging
// finger, keeps it within the viewport (clamped, or pulled back elastically) and glides on after a release
// when inertia is on. The paged list treats the content's active children as pages: a release snaps to the
// page nearest the viewport centre and a page change is reported once, when the list settles on a new
// target. Both animate on unscaled time, so they work while the game is paused.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace sky {

// What the scroll view and the paged list share: the content and viewport, and the content following
// the finger from where it was pressed.
class ScrollContent : public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // the object's own rectangle when none

protected:
    // Starts following the pointer; false when there is no content or viewport.
    bool StartDrag(const PointerEventData& eventData);
    // Where the pointer would put the content now; false when not dragging.
    bool DraggedPosition(const PointerEventData& eventData, Vector2& position) const;
    bool m_dragging = false;

    RectTransform* View() const;
    // A screen point in the viewport's space.
    bool ViewPoint(const Vector2& screen, Vector2& local) const;
    // The content's rectangle in the viewport's space.
    Rect ContentBounds() const;

private:
    Vector2 m_pointerStart{0.0f}, m_contentStart{0.0f};
};

class ScrollRect : public Component, public ScrollContent {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept per second
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = Vector2(0.0f); }
    // 0 at the left or bottom end, 1 at the right or top end; 0 on an axis where the content fits.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    // The move that would bring the content back within the viewport after moving it by `delta`.
    Vector2 Offset(const Vector2& delta) const;
    void SetContentPosition(Vector2 position);

    Vector2 m_velocity{0.0f};
    Vector2 m_prevPosition{0.0f};
    bool m_hasPrev = false;
};

class ScrollSnap : public Component, public ScrollContent {
public:
    bool horizontal = true;     // pages run left to right; else top to bottom
    float snapSpeed = 10.0f;    // fraction of the remaining distance covered per second (×)
    UIEvent<int> onPageChanged; // the new page index

    int pageCount() const;
    int currentPage() const { return m_page; }
    // The page's object, or none outside [0, pageCount).
    SceneObject* GetPage(int index) const;
    // Moves to a page (at once with `instant`); an index outside the pages is clamped to them.
    void GoToPage(int index, bool instant = false);
    bool isSnapping() const { return m_snapping; }
    // The page whose centre is nearest the viewport centre now.
    int NearestPage() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    // How far the content must move for the page to sit at the viewport centre (along the page axis).
    float DistanceTo(int index) const;
    void MoveContent(float along);
    void Target(int index);

    int m_page = 0;
    bool m_snapping = false;
};

} // namespace sky

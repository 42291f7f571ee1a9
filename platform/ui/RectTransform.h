#pragma once
// The rectangle of an interface object, laid out against its parent's rectangle by anchors (fractions of
// the parent), a pivot (fraction of its own rectangle) and an anchored position (pivot relative to the
// anchor reference point). It drives the object's Transform: its local position follows the anchors, and
// a move made on the Transform by hand is taken back into the anchored position. Interface world space is
// screen pixels (origin bottom-left), so world corners are screen points.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

#include <array>
#include <string>

namespace sky {

class Canvas;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // A new interface object (a scene object with a rectangle) under `parent`.
    static RectTransform* Create(const std::string& name, SceneObject* parent = nullptr);

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchor corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one parent edge at `inset` from it with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // In the object's own space, relative to the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned screen bounds of the world corners.
    Rect screenRect() const;
    Vector3 position() const;

    // The screen point in the rectangle's local space (relative to the pivot); false when the rectangle is
    // seen edge-on. The inverse, LocalPointToScreen, drops depth.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    Vector2 LocalPointToScreen(const Vector2& localPoint) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    RectTransform* parentRect() const;
    // The canvas this rectangle belongs to (the nearest one at or above it), or none.
    Canvas* canvas() const;
    // Brings this rectangle's Transform, and those of its parents, in line with the layout.
    void SyncChain() const;

    // Size of the rectangle, given its parent rectangle's size (ignored when a root canvas drives it).
    Vector2 SizeIn(const Vector2& parentSize) const;
    // Brings this Transform in line with the layout, given its parent rectangle and that one's size, as
    // a top-down layout pass knows them.
    void SyncUnder(const RectTransform* parent, const Vector2& parentSize) const;
    bool drivenByRootCanvas() const {
        Links();
        return m_drivenByRoot;
    }

private:
    friend class Canvas;
    void Sync() const;
    Vector2 Size() const;
    // Refreshes the cached parent rectangle and canvas after the hierarchy changed.
    void Links() const;
    Vector2 AnchorReference(const RectTransform* parent, const Vector2& parentSize) const;
    void Edit(auto&& change) {
        Sync();
        change();
        Sync();
    }

    Vector2 m_anchorMin{0.5f}, m_anchorMax{0.5f}, m_pivot{0.5f}, m_sizeDelta{100.0f};
    mutable Vector2 m_anchoredPosition{0.0f};
    // What the last sync wrote, to tell a move made by hand on the Transform.
    mutable bool m_synced = false;
    mutable uint32_t m_version = 0;
    mutable Vector2 m_lastReference{0.0f};
    mutable const RectTransform* m_lastParent = nullptr;
    Canvas* m_drivingCanvas = nullptr;   // a root canvas on the same object sizes it to the screen
    mutable uint64_t m_linksVersion = 0; // the engine's structure version the links were read at
    mutable RectTransform* m_parentRect = nullptr;
    mutable Canvas* m_canvas = nullptr;
    mutable bool m_drivenByRoot = false;
};

} // namespace sky

/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position under
 * the parent rectangle, and converts between screen and local points. Sizes are computed on demand
 * up the parent chain, while Sync writes positions to the object's Transform. Sync also works in
 * reverse, reading a Transform moved from outside back into the anchored position. World-space
 * queries run SyncChain first, so ancestors are placed before points are transformed. A rectangle
 * driven by a root canvas takes its size from that canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace sky {

RectTransform* RectTransform::Create(const std::string& name, SceneObject* parent) {
    return SceneObject::Create(name, parent)->AddComponent<RectTransform>();
}

void RectTransform::Links() const {
    Engine* engine = Engine::Current();
    const uint64_t version = engine ? engine->structureVersion() : 0;
    // The cached links hold until the engine's structure version changes. Version 0, as when there
    // is no engine, does not count as cached, so the links are looked up on each call.
    if (version != 0 && version == m_linksVersion) return;
    m_linksVersion = version;
    SceneObject* o = sceneObject();
    SceneObject* p = o ? o->parent() : nullptr;
    m_parentRect = p ? p->GetComponent<RectTransform>() : nullptr;
    m_canvas = o ? o->GetComponentInParent<Canvas>() : nullptr;
    m_drivenByRoot = m_drivingCanvas && m_drivingCanvas->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const {
    Links();
    return m_parentRect;
}

Canvas* RectTransform::canvas() const {
    Links();
    return m_canvas;
}

Vector2 RectTransform::AnchorReference(const RectTransform* parent, const Vector2& parentSize) const {
    if (!parent) return Vector2(0.0f);
    // The parent's rectangle starts at minus its pivot times its size.
    Vector2 origin(-parent->m_pivot.x * parentSize.x, -parent->m_pivot.y * parentSize.y);
    // With spread anchors the reference lies between them at the pivot's fraction. A parent 200
    // wide with pivot 0.5, anchors 0 and 1 and own pivot 0.25 gives -100 + 50 = -50.
    Vector2 anchorPoint = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return origin + parentSize * anchorPoint;
}

void RectTransform::Sync() const {
    const RectTransform* parent = parentRect();
    SyncUnder(parent, parent ? parent->Size() : Vector2(0.0f));
}

void RectTransform::SyncUnder(const RectTransform* parent, const Vector2& parentSize) const {
    if (!sceneObject()) return;
    if (drivenByRootCanvas()) {
        m_drivingCanvas->DriveRoot(const_cast<RectTransform&>(*this));
        return;
    }
    Transform& t = sceneObject()->transform();
    Vector2 reference = AnchorReference(parent, parentSize);
    // A version other than the one recorded after the last sync means something else moved the
    // Transform. Before the first sync, any version above 0 means a position was already set and
    // is adopted.
    bool movedByHand = m_synced ? t.version() != m_version : t.version() != 0;
    // Under the same parent the move is measured from the old reference, so a parent resize still
    // applies on top: moved to 30 with an old reference of 0 and a new one of 50, the object ends
    // at 80.
    if (movedByHand) {
        // Re-parenting keeps the world pose, so its new local position is read against the new parent.
        Vector2 base = (m_synced && parent == m_lastParent) ? m_lastReference : reference;
        m_anchoredPosition = Vector2(t.localPosition()) - base;
    }
    Vector3 wanted(reference + m_anchoredPosition, t.localPosition().z);
    if (wanted != t.localPosition()) t.SetLocalPosition(wanted);
    // Recorded after the write above, or the next sync would take that write for an outside move.
    m_version = t.version();
    m_lastReference = reference;
    m_lastParent = parent;
    m_synced = true;
}

void RectTransform::SyncChain() const {
    // Ancestors go first because this object's world pose builds on theirs.
    if (auto* p = parentRect()) p->SyncChain();
    Sync();
}

Vector2 RectTransform::SizeIn(const Vector2& parentSize) const {
    if (drivenByRootCanvas()) return m_drivingCanvas->rootSize();
    // Anchors at 0.25 and 0.75 in a parent of 400 with a delta of -20 give 200 - 20 = 180.
    return parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

Vector2 RectTransform::Size() const {
    if (drivenByRootCanvas()) return m_drivingCanvas->rootSize();
    const RectTransform* p = parentRect();
    return SizeIn(p ? p->Size() : Vector2(0.0f));
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Edit([&] { m_anchorMin = v; });
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    Edit([&] { m_anchorMax = v; });
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Edit([&] {
        m_anchorMin = min;
        m_anchorMax = max;
    });
}

void RectTransform::SetPivot(const Vector2& v) {
    Edit([&] { m_pivot = v; });
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    Edit([&] { m_sizeDelta = v; });
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Edit([&] { m_anchoredPosition = v; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - m_sizeDelta * m_pivot;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + m_sizeDelta * (Vector2(1.0f) - m_pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Taken before the edit, since offsetMin() depends on the values being changed.
    Vector2 shift = v - offsetMin();
    Edit([&] {
        m_sizeDelta -= shift;
        // Moving the pivot along keeps the opposite corner still. With delta 100, pivot 0.5 and
        // position 0, setting -30 gives a shift of 20, delta 80 and position 10, so offsetMax
        // stays 50.
        m_anchoredPosition += shift * (Vector2(1.0f) - m_pivot);
    });
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 shift = v - offsetMax();
    Edit([&] {
        m_sizeDelta += shift;
        m_anchoredPosition += shift * m_pivot;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    auto* p = parentRect();
    float parentSize = p ? p->rect().size()[i] : 0.0f;
    // Solves SizeIn for the delta: size 300 in a parent of 400 with anchors 0.5 apart needs 100.
    Edit([&] { m_sizeDelta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    bool far = edge == Edge::Right || edge == Edge::Top;
    Edit([&] {
        m_anchorMin[i] = m_anchorMax[i] = far ? 1.0f : 0.0f;
        m_sizeDelta[i] = size;
        // At the far edge, right or top, the inset runs backwards: inset 10, size 50 and pivot 0.5
        // give -10 - 25 = -35.
        m_anchoredPosition[i] = far ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    });
}

Rect RectTransform::rect() const {
    Vector2 size = Size();
    return Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Order is bottom-left, top-left, top-right, bottom-right.
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    auto corners = GetLocalCorners();
    const Transform& t = sceneObject()->transform();
    for (auto& c : corners)
        c = t.TransformPoint(c);
    return corners;
}

// Bounding box of the world corners with x and y read as screen coordinates, so a rotated
// rectangle yields a box larger than itself.
Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    Vector2 mn(c[0]), mx(c[0]);
    for (auto& p : c) {
        mn = glm::min(mn, Vector2(p));
        mx = glm::max(mx, Vector2(p));
    }
    return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
}

Vector3 RectTransform::position() const {
    SyncChain();
    return sceneObject()->transform().position();
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    SyncChain();
    const Transform& t = sceneObject()->transform();
    Vector3 normal = t.rotation() * Vec3::forward;
    constexpr Vector3 viewDir(0.0f, 0.0f, 1.0f);
    float facing = Vec3::Dot(normal, viewDir);
    // Seen edge-on, the plane has no usable intersection with the view line; localPoint is left
    // unwritten.
    if (std::fabs(facing) < 1e-6f) return false;
    Vector3 origin(screenPoint, 0.0f);
    // Distance along z from the screen point to the rectangle's plane, so tilted rectangles are
    // hit where they appear.
    float along = Vec3::Dot(t.position() - origin, normal) / facing;
    localPoint = Vector2(t.InverseTransformPoint(origin + viewDir * along));
    return true;
}

Vector2 RectTransform::LocalPointToScreen(const Vector2& localPoint) const {
    SyncChain();
    return Vector2(sceneObject()->transform().TransformPoint(Vector3(localPoint, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    // The order matters: `local` is read only after the conversion has succeeded and filled it.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

} // namespace sky

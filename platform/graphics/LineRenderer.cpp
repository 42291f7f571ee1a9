/*
 * Stores the points of lines and trails and computes the boxes around them. Both bounds methods
 * hand their points to AroundPoints with HalfWidest as padding. A line changes its points only
 * through its setters, while a trail edits its own in LateUpdate, dropping expired points before
 * adding a new one at the back, so they stay ordered from oldest to newest.
 */
#include "platform/graphics/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace sky {

namespace {
template <class Range, class Get> Bounds AroundPoints(const Range& points, Get get, float pad) {
    Bounds b;
    if (points.empty()) return b;
    // Inverted infinities let the first point set both corners.
    Vector3 mn(Mathf::Infinity), mx(-Mathf::Infinity);
    for (const auto& p : points) {
        mn = glm::min(mn, get(p));
        mx = glm::max(mx, get(p));
    }
    b.SetMinMax(mn - Vector3(pad), mx + Vector3(pad));
    return b;
}
// Widths 1 and 3 with a multiplier of 2 give 3 * 2 * 0.5 = 3.
float HalfWidest(const LineStyle& s) {
    return std::max(s.startWidth, s.endWidth) * s.widthMultiplier * 0.5f;
}
} // namespace

void LineRenderer::SetPositionCount(int count) {
    m_points.resize(static_cast<size_t>(std::max(0, count)), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) m_points[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_points[index] : Vector3(0.0f);
}

Bounds LineRenderer::bounds() const {
    if (m_points.empty()) return Bounds(transform().position(), Vec3::zero);
    const Transform& t = transform();
    return AroundPoints(
        m_points, [&](const Vector3& p) { return useWorldSpace ? p : t.TransformPoint(p); },
        HalfWidest(style));
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_points[index].position : Vector3(0.0f);
}

Bounds TrailRenderer::bounds() const {
    if (m_points.empty()) return Bounds(transform().position(), Vec3::zero);
    return AroundPoints(
        m_points, [](const Point& p) { return p.position; }, HalfWidest(style));
}

void TrailRenderer::OnEnable() {
    m_points.clear();
}

void TrailRenderer::LateUpdate() {
    double now = Engine::Get().time().time;
    bool hadPoints = !m_points.empty();
    std::erase_if(m_points, [&](const Point& p) { return now - p.bornAt >= time; });
    // hadPoints keeps a trail that has recorded nothing yet from destroying its object.
    if (autodestruct && hadPoints && m_points.empty()) {
        Destroy(sceneObject());
        return;
    }
    Vector3 here = transform().position();
    // Distance is measured from the last recorded point, not the last frame, so slow movement adds
    // up until it counts.
    if (emitting && (m_points.empty() || Vec3::Distance(m_points.back().position, here) >= minVertexDistance))
        m_points.push_back({here, now});
}

} // namespace sky

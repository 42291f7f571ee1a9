#pragma once
// Lines drawn through points: a line renderer holds the points it is given, a trail renderer records
// where its object has been over the last `time` seconds.

#include "platform/graphics/Renderer.h"

#include <vector>

namespace sky {

// Width and colour along a line, from its start to its end.
struct LineStyle {
    float startWidth = 1.0f, endWidth = 1.0f, widthMultiplier = 1.0f;
    Color startColor = Color::White(), endColor = Color::White();
    // At t in [0, 1] along the line.
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }
};

class LineRenderer : public Renderer {
public:
    LineStyle style;
    bool useWorldSpace = true; // false: points are in the object's local frame
    bool loop = false;

    int positionCount() const { return static_cast<int>(m_points.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as zero).
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { m_points = points; }
    const std::vector<Vector3>& positions() const { return m_points; }

    // Around the points (grown by half the widest width); empty at the object without points.
    Bounds bounds() const override;

private:
    std::vector<Vector3> m_points;
};

class TrailRenderer : public Renderer {
public:
    LineStyle style;
    float time = 5.0f;              // seconds a point lives
    float minVertexDistance = 0.1f; // a new point only after this much movement
    bool emitting = true;
    bool autodestruct = false; // destroy the object once the trail has faded while it stands still

    int positionCount() const { return static_cast<int>(m_points.size()); }
    Vector3 GetPosition(int index) const;
    // Removes every point.
    void Clear() { m_points.clear(); }

    Bounds bounds() const override;

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double bornAt;
    };
    std::vector<Point> m_points;
};

} // namespace sky

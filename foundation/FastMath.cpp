/*
 * Segment crossings are solved with 2D cross products, and the rectangle search runs that test
 * against one edge after another. The functions keep no state between calls.
 */
#include "foundation/FastMath.h"

using sky::Vector3;

bool FastMath::Intersects(const Vector3& a1, const Vector3& a2, const Vector3& b1, const Vector3& b2,
                          Vector3& intersection) {
    intersection = Vector3(0.0f);
    float dx = a2.x - a1.x, dy = a2.y - a1.y;
    float ex = b2.x - b1.x, ey = b2.y - b1.y;
    float c = dx * ey - dy * ex;
    // Zero also covers segments on the same line, so overlapping ones count as not crossing.
    if (c == 0.0f) return false;
    float fx = b1.x - a1.x, fy = b1.y - a1.y;
    // t and u are the shares of the way along each segment. For (0,0)-(4,4) and (0,4)-(4,0), c is
    // -32 and both shares are -16 / -32 = 0.5, which gives (2,2). Shares of exactly 0 or 1 pass,
    // so touching ends count.
    float t = (fx * ey - fy * ex) / c;
    if (t < 0.0f || t > 1.0f) return false;
    float u = (dy * fx - dx * fy) / c;
    if (u < 0.0f || u > 1.0f) return false;
    intersection = Vector3(a1.x + dx * t, a1.y + dy * t, a1.z + (a2.z - a1.z) * t);
    return true;
}

Vector3 FastMath::LineIntersectionRect(const Vector3& start, const Vector3& end, const sky::Rect& rect) {
    const float x0 = rect.xMin(), x1 = rect.xMax(), y0 = rect.yMin(), y1 = rect.yMax();
    const Vector3 edges[4][2] = {
        {{x1, y0, 0}, {x1, y1, 0}},
        {{x0, y0, 0}, {x0, y1, 0}},
        {{x0, y1, 0}, {x1, y1, 0}},
        {{x0, y0, 0}, {x1, y0, 0}},
    };
    Vector3 hit;
    // Edge order decides when a line crosses two edges: from (-5,5) to (15,5) over a 0 to 10
    // square the result is (10,5), not (0,5).
    for (auto& e : edges)
        if (Intersects(start, end, e[0], e[1], hit)) return hit;
    return Vector3(0.0f);
}

bool FastMath::PointInRect(const Vector3& p, const sky::Rect& rect) {
    return p.x >= rect.xMin() && p.x <= rect.xMax() && p.y >= rect.yMin() && p.y <= rect.yMax();
}

Vector3 FastMath::SetVectorLength(const Vector3& vector, float size) {
    float length = sky::Vec3::Magnitude(vector);
    if (length <= 0.00001f) return Vector3(0.0f);
    return vector * (size / length);
}

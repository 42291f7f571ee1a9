#pragma once
// 2D geometry for screen markers: segment intersection, where a line leaves a rectangle, and the like.

#include "platform/core/Math.h"

class FastMath {
public:
    // Intersection of segments a1-a2 and b1-b2 in x and y (z follows the first segment); false for
    // parallel segments and for lines that cross outside either segment. `intersection` starts at zero.
    static bool Intersects(const sky::Vector3& a1, const sky::Vector3& a2, const sky::Vector3& b1,
                           const sky::Vector3& b2, sky::Vector3& intersection);
    // First crossing with the edges x = xMax, x = xMin, y = yMax, y = yMin, in that order; zero when none.
    static sky::Vector3 LineIntersectionRect(const sky::Vector3& start, const sky::Vector3& end,
                                             const sky::Rect& rect);
    // Edges count as inside.
    static bool PointInRect(const sky::Vector3& viewportPos, const sky::Rect& rect);
    // The vector scaled to `size`; zero for a vector of length 0.00001 or less.
    static sky::Vector3 SetVectorLength(const sky::Vector3& vector, float size);
};

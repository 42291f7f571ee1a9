/*
 * Supplies the scalar, vector, quaternion, shape and curve maths that engine code builds on,
 * mostly as small inline functions. The functions keep no state of their own, so a value that must
 * carry over between calls, such as the velocity of a damped move, is held by the caller and
 * passed by reference. Angle helpers build on one another: Repeat wraps a value, DeltaAngle turns
 * that into the shortest turn, and LerpAngle and MoveTowardsAngle step along it. The shape types
 * have public fields and put their rules, such as unit directions and normals, in their
 * constructors, so direct writes to those fields bypass them.
 */
#pragma once
// Engine maths over GLM with the engine's conventions: +Y up, +Z forward, +X right, angles in degrees,
// Euler rotations applied Z first, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sky {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest positive subnormal float, not a general tolerance: a test such as x < Epsilon passes
// just for zero and negative values.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// NaN fails both comparisons and comes back unchanged, so clamping does not clean up a bad value.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Also works on a descending range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. An empty range
// gives 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Zero counts as positive, so the result is 1 or -1 and never 0.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, about 0.001 for values near 1000. The
    // Epsilon term keeps it above zero when both inputs are 0, where the strict < would otherwise
    // fail.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Repeats t in [0, length).
inline float Repeat(float t, float length) {
    // floor, unlike truncation, carries negative input upwards: Repeat(-30, 360) is -30 + 360 =
    // 330. The clamp catches rounding just outside the range, and a tiny negative t can round to
    // length itself. length must be positive, since zero divides by zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    // Wrapping over twice the length gives one rise and one fall: PingPong(5, 3) wraps 5 within 6,
    // then returns 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it wraps to 340, which
    // the next line turns into -20. Exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped back: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and rounding drift at the end. A negative maxDelta
    // fails this test and moves current away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    // Within reach, target is returned as passed, so the number can jump by whole turns although
    // the direction is close. Otherwise the step continues from current: 350 towards 10 by 5 gives
    // 355.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
// from and to are the output values and t is the fraction between them. The cubic has zero slope
// at both ends, so motion starts and stops gently: t = 0.25 becomes 0.15625.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Critically damped spring towards target; deltaTime 0 leaves the value and velocity unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);
// 2.5 gives 2 and 3.5 gives 4 under the default rounding mode, which nearbyint follows. As with
// the other conversions here, v must fit in an int, because casting NaN or an out-of-range float
// is undefined.
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
} // half to even
// Rounds towards negative infinity, so -0.5 gives -1 where a plain cast would give 0.
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
} // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};

inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}
// Unit vector, or zero for a (near) zero vector.
inline Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    // Anything no longer than 0.00001 becomes zero instead of dividing by almost nothing, so
    // callers that need a real direction must check for a zero result.
    return m > 1e-5f ? v / m : Vector3(0.0f);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    // Comparing squares avoids the root for vectors already short enough, and a zero vector never
    // reaches the division. (3, 4, 0) limited to 2.5 has 25 > 6.25 and becomes (1.5, 2, 0).
    return sq > maxLength * maxLength ? v / std::sqrt(sq) * maxLength : v;
}
inline Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0,
    // 2, 0) is 6 / 4 times it, or (0, 3, 0). A zero onNormal gives zero, which makes
    // ProjectOnPlane return v unchanged.
    return sq < Mathf::Epsilon ? Vector3(0.0f) : onNormal * (Dot(v, onNormal) / sq);
}
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}
// normal must have unit length; one of length 2 would scale the correction by 4.
inline Vector3 Reflect(const Vector3& dir, const Vector3& normal) {
    return dir - 2.0f * Dot(dir, normal) * normal;
}
// Unsigned angle in degrees between two vectors (0 when either is zero).
float Angle(const Vector3& from, const Vector3& to);
// Angle about an axis, signed by the side of the axis the turn goes.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = Mathf::Infinity);
} // namespace Vec3

namespace Vec2 {
inline float Distance(const Vector2& a, const Vector2& b) {
    return glm::length(a - b);
}
inline Vector2 Normalized(const Vector2& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector2(0.0f);
}
inline Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = glm::dot(v, v);
    return sq > maxLength * maxLength ? v / std::sqrt(sq) * maxLength : v;
}
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
float Angle(const Vector2& from, const Vector2& to);
float SignedAngle(const Vector2& from, const Vector2& to);
} // namespace Vec2

namespace Quat {
inline Quaternion Identity() {
    // The constructor takes w first, so this is w = 1 with a zero vector part.
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}
// Rotation by z degrees about Z, then x about X, then y about Y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) {
    return Euler(e.x, e.y, e.z);
}
// Euler angles of q, each read back in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as near `up` as it can be; identity for zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
float Angle(const Quaternion& a, const Quaternion& b);
inline float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}
} // namespace Quat

// Channels are plain floats that nothing here clamps, so sums and products can leave the 0 to 1
// range.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Alpha is scaled along with the colour, so White() * 0.5f is also half transparent.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const {
        // The low edges are inside and the high edges outside, so a point on the border between
        // two adjoining rectangles belongs to just one of them.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons mean rectangles that merely share an edge do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // Unit length makes the distance in GetPoint a true length. A near-zero d leaves a zero
    // direction, and GetPoint then returns the origin for any finite distance.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box stored as a centre and half sizes. A default box is a point at the origin, not
// an empty box, so growing one keeps the origin inside; start from the first real point instead.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Both corners are computed from the old box before SetMinMax overwrites the fields.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // amount is the total growth per axis, half on each side: a size of 2 expanded by 1 becomes 3.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    // Faces count as inside, unlike the high edges of Rect; Intersects likewise accepts boxes that
    // only touch.
    bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }
    // A point inside the box is its own closest point, so the result is 0 there.
    float SqrDistance(const Vector3& p) const { return Vec3::SqrMagnitude(ClosestPoint(p) - p); }
    // Distance along the ray to the box, or false when it misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0; // plane is dot(normal, p) + distance = 0
    Plane() = default;
    // distance is computed from the member normal, already normalised, so normal must stay
    // declared before distance. A normal of (0, 2, 0) through (0, 3, 0) stores (0, 1, 0) and -3.
    Plane(const Vector3& n, const Vector3& point)
        : normal(Vec3::Normalized(n)), distance(-Vec3::Dot(normal, point)) {}
    // d is kept as given while n is normalised, so it must already be measured for a unit normal.
    Plane(const Vector3& n, float d) : normal(Vec3::Normalized(n)), distance(d) {}
    float GetDistanceToPoint(const Vector3& p) const { return Vec3::Dot(normal, p) + distance; }
    // A point exactly on the plane is not on the positive side.
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }
    bool Raycast(const Ray& ray, float& enter) const;
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve of keyframes evaluated with cubic Hermite segments; outside its keys it holds its end values,
// or, with a loop or ping-pong wrap, repeats its span.
class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };
    WrapMode wrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    float Evaluate(float time) const;
    void AddKey(const Keyframe& k);
    // Refers to the curve's own storage, so it must not outlive the curve.
    const std::vector<Keyframe>& keys() const { return m_keys; }
    // Counts keys; it is not the time span.
    int length() const { return static_cast<int>(m_keys.size()); }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace sky

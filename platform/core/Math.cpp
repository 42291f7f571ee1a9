/*
 * Computes angles, rotations, smoothing, ray hits and keyed curves. Vector and quaternion angles
 * are in degrees, except the radian step of Vec3::RotateTowards. Inputs without a usable direction
 * get a fixed answer, such as a zero angle or the identity, instead of a division by zero. Nothing
 * is remembered between calls: the smoothing functions keep their state in the caller's velocity
 * variable, which has to be handed back on the next call.
 */
#include "platform/core/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace sky {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // Without elapsed time nothing moves, and the division by `deltaTime` further down is never
    // reached with zero.
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer. From 0 to 100 with a maximum speed of 10 and a
    // smooth time of 0.5, the step aims only at 5.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the output has passed the real target from either side; the value is then pinned
    // there and the velocity becomes 0, so it does not swing back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                             float maxSpeed) {
    // Aims at the current angle plus the difference, so the result can leave the 0 to 360 range: a
    // difference of 20 from 350 aims at 370, not 10.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // The cross product gives the turning direction: with the z axis as `axis`, x to y is +90 and
    // y to x is -90. A zero dot product counts as positive.
    float s = Dot(axis, Cross(from, to));
    return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = Magnitude(d);
    // The zero test matters for a negative step, which passes the first comparison and would then
    // divide by a zero distance.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vec3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = Magnitude(a), lb = Magnitude(b);
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of `nb` perpendicular to `na`. The two span the plane of the turn, so a cosine and
    // a sine are enough to rotate within it. It vanishes when the vectors are parallel, which the
    // next test handles.
    Vector3 rel = nb - na * dot;
    if (SqrMagnitude(rel) < 1e-12f) {
        if (dot > 0) return LerpUnclamped(a, b, t);
        // Opposite vectors: turn about any perpendicular axis.
        Vector3 axis = std::fabs(na.x) < 0.9f ? Cross(na, right) : Cross(na, up);
        rel = Normalized(axis);
    } else {
        rel = Normalized(rel);
    }
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    // Length is blended apart from direction: halfway between lengths 2 and 4 it is 3.
    return dir * (la + (lb - la) * t);
}

Vector3 Vec3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                            float maxMagnitudeDelta) {
    float lc = Magnitude(current), lt = Magnitude(target);
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = std::acos(Mathf::Clamp(Dot(current / lc, target / lt), -1.0f, 1.0f));
    float mag = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    if (angle < 1e-6f) return target / lt * mag;
    // Turns the allowed step into a fraction of the whole angle: 0.25 of 1 radian gives 0.25.
    // Slerp clamps a negative fraction to 0, so the vector never turns away from the target.
    float t = std::min(1.0f, maxRadiansDelta / angle);
    return Normalized(Slerp(current / lc, target / lt, t)) * mag;
}

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float deltaTime, float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 tgt = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = tgt + (change + temp) * exp;
    // Positive when the output lies beyond the target as seen from the start, the vector form of
    // the overshoot test.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Vec2::Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vec2::SignedAngle(const Vector2& from, const Vector2& to) {
    float a = Angle(from, to);
    // The sign of the 2D cross product: from (1, 0) to (0, 1) it is 1, so that turn counts as +90.
    return (from.x * to.y - from.y * to.x) < 0.0f ? -a : a;
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (Vec3::SqrMagnitude(n) == 0.0f) return Identity();
    // A quaternion stores half the angle, so a 90 degree turn has w = cos 45 = 0.7071.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return Quaternion(std::cos(half), n.x * s, n.y * s, n.z * s);
}

Quaternion Quat::Euler(float x, float y, float z) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles undoes exactly this order,
    // so the two must change together.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to 360 itself, which has to read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 Quat::EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix R = Ry * Rx * Rz; solve for x, y, z.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float x, y, z;
    // The four elements read below all carry the factor cos x. Near 90 degrees it fades to zero
    // and y and z can no longer be told apart.
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = sinX > 0 ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With z taken as 0, the first column is (cos y, 0, -sin y), which yields y directly.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (Vec3::SqrMagnitude(f) == 0.0f) return Identity();
    Vector3 r = Vec3::Cross(up, f);
    if (Vec3::SqrMagnitude(r) < 1e-12f) {
        // Forward parallel to up: pick any right axis.
        return FromToRotation(Vec3::forward, f);
    }
    r = Vec3::Normalized(r);
    // Recomputed from the other two axes, so the three stay perpendicular even when `up` is tilted
    // against `forward`.
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (Vec3::SqrMagnitude(a) == 0.0f || Vec3::SqrMagnitude(b) == 0.0f) return Identity();
    float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // For opposite vectors both the cross product and 1 + d shrink to zero, so a half turn about
    // some perpendicular axis is used. The second candidate serves when `a` lies along the right
    // axis.
    if (d < -0.999999f) {
        Vector3 axis = Vec3::Cross(Vec3::right, a);
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vec3::Cross(a, b);
    // Normalising (1 + cos, sin * axis) yields the half-angle quaternion without trigonometry: at
    // 90 degrees, (1, 1) becomes 0.7071 each.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion bb = b;
    float cosTheta = glm::dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one takes the shorter way
    // round.
    if (cosTheta < 0.0f) {
        bb = -b;
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations the sine used as divisor below approaches zero, so a normalised
    // straight blend takes over.
    if (cosTheta > 0.9995f)
        return glm::normalize(Quaternion(glm::mix(a.w, bb.w, t), glm::mix(a.x, bb.x, t),
                                         glm::mix(a.y, bb.y, t), glm::mix(a.z, bb.z, t)));
    float angle = std::acos(cosTheta);
    float s = std::sin(angle);
    float wa = std::sin((1.0f - t) * angle) / s, wb = std::sin(t * angle) / s;
    return glm::normalize(
        Quaternion(a.w * wa + bb.w * wb, a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quaternion(glm::mix(a.w, bb.w, t), glm::mix(a.x, bb.x, t), glm::mix(a.y, bb.y, t),
                                     glm::mix(a.z, bb.z, t)));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The cutoff makes differences below about 0.16 degrees read as 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Because Angle rounds small differences to 0, the last bit of a turn snaps to the target.
    // Otherwise 90 degrees with a step of 30 moves a third of the way.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quat::Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 mn = min(), mx = max();
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to this pair of faces never crosses them, so only its origin decides.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        // Keeps the latest entry and the earliest exit over the three axes; the ray misses once
        // entry comes after exit. For a box from -1 to 1 and a ray from z = -5 along +z these are
        // 4 and 6.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0.0f) return false;
    // A ray starting inside the box reports 0. On a miss `distance` is left untouched.
    distance = tmin < 0.0f ? 0.0f : tmin;
    return true;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vec3::Dot(ray.direction, normal);
    float ndot = -Vec3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0.0f;
        return false;
    }
    // Solves Dot(point, normal) + distance = 0 along the ray: from height 5 straight down to the
    // ground plane, -5 / -1 = 5. A plane behind the origin returns false but still leaves its
    // negative value in `enter`.
    enter = ndot / vdot;
    return enter > 0.0f;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::sort(m_keys.begin(), m_keys.end(),
              [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With the same slope at both facing ends, the cubic in Evaluate becomes a straight line.
    float tan = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, tan}, {t1, v1, tan, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& k) {
    // Inserts after keys of equal time and keeps the order that Evaluate searches by.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    m_keys.insert(it, k);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    const float start = m_keys.front().time, span = m_keys.back().time - start;
    if (wrapMode != WrapMode::Clamp && span > 0.0f && std::isfinite(time)) {
        const float cycles = (time - start) / span;
        // Using floor keeps the phase in range before the first key too: -0.25 cycles becomes
        // 0.75. In PingPong, odd cycles run backwards, so with keys from 0 to 2, time 2.5 reads as
        // 1.5.
        float phase = cycles - std::floor(cycles);
        if (wrapMode == WrapMode::PingPong && static_cast<long long>(std::floor(cycles)) % 2 != 0)
            phase = 1.0f - phase;
        time = start + phase * span;
    }
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value; // stepped key
    float t = (time - k0.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    // Cubic Hermite weights; tangents are slopes per unit of time, hence the factor `dt`. With
    // flat keys (0, 0) and (2, 10), time 0.5 gives t = 0.25, h01 = 0.15625 and the value 1.5625.
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace sky

#pragma once
// Easing curves shared by the camera code. t is never clamped: callers pass fractions they already keep in
// range, and the camera effects rely on the raw curve outside it.

#include "platform/core/Math.h"

namespace CharacterUtils {

class Interpolation {
public:
    static float Lerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }
    static sky::Vector2 Lerp(const sky::Vector2& a, const sky::Vector2& b, float t) {
        return (1.0f - t) * a + t * b;
    }
    static sky::Vector3 Lerp(const sky::Vector3& a, const sky::Vector3& b, float t) {
        return (1.0f - t) * a + t * b;
    }

    // Smooth step: s = 3t² − 2t³.
    static float LerpS(float a, float b, float t) { return Lerp(a, b, SmoothStep(t)); }
    static sky::Vector2 LerpS(const sky::Vector2& a, const sky::Vector2& b, float t) {
        return Lerp(a, b, SmoothStep(t));
    }
    static sky::Vector3 LerpS(const sky::Vector3& a, const sky::Vector3& b, float t) {
        return Lerp(a, b, SmoothStep(t));
    }

    // Fast start, soft arrival: s = t + t² − t³.
    static float LerpS2(float a, float b, float t) { return Lerp(a, b, EaseOut(t)); }
    static sky::Vector2 LerpS2(const sky::Vector2& a, const sky::Vector2& b, float t) {
        return Lerp(a, b, EaseOut(t));
    }
    static sky::Vector3 LerpS2(const sky::Vector3& a, const sky::Vector3& b, float t) {
        return Lerp(a, b, EaseOut(t));
    }

    // The same curve with the weights the other way about: s·a + (1 − s)·b.
    static float LerpS3(float a, float b, float t) { return Lerp(b, a, EaseOut(t)); }
    static sky::Vector2 LerpS3(const sky::Vector2& a, const sky::Vector2& b, float t) {
        return Lerp(b, a, EaseOut(t));
    }
    static sky::Vector3 LerpS3(const sky::Vector3& a, const sky::Vector3& b, float t) {
        return Lerp(b, a, EaseOut(t));
    }

private:
    static float SmoothStep(float t) { return 3.0f * t * t - 2.0f * t * t * t; }
    static float EaseOut(float t) { return t + t * t - t * t * t; }
};

} // namespace CharacterUtils

/*
 * Draws all random values from one shared generator, so each call advances the sequence that later
 * calls see. Repeating a run therefore needs the same seed and the same order of calls.
 */
#include "platform/core/Random.h"

#include <random>

namespace sky {

namespace {
std::mt19937& Engine() {
    static std::mt19937 e(12345u);
    return e;
}
} // namespace

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}

float Random::value() {
    // The upper bound is exclusive, so it is set one float above 1 to let 1 itself come out.
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(Engine());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are redrawn, which keeps the density even throughout the
        // ball.
        if (Vec3::SqrMagnitude(v) <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = Vec3::Magnitude(v);
        if (m > 1e-3f) return v / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Quaternion Random::rotation() {
    return Quat::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

} // namespace sky

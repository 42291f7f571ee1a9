/*
 * Turns game time into smoothly changing random values. SmoothRandom walks along lines through one
 * shared FractalNoise, which sums octaves of Perlin noise with falling weights. The same time and
 * speed give the same value, so calls within one frame agree.
 */
#include "camera/SmoothRandom.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace CharacterUtils {

namespace {

// Flat at both ends, so neighbouring cells join without a crease; 0.25 becomes about 0.156.
float SCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

Perlin::Perlin() {
    // Drawn from the engine's seeded generator, so a seeded run shakes the same way each time.
    std::mt19937 rng(static_cast<uint32_t>(sky::Random::Range(0, 1 << 30)));
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (auto& g : grad) {
        sky::Vector2 v{0.0f};
        // Draws again while the vector is shorter than 0.01, since normalising a near-zero one is
        // unreliable.
        while (glm::dot(v, v) < 1e-4f)
            v = {unit(rng), unit(rng)};
        g = glm::normalize(v);
    }
    std::iota(perm.begin(), perm.begin() + 256, 0);
    std::shuffle(perm.begin(), perm.begin() + 256, rng);
    // The second copy lets Noise index perm[i + y0], up to 255 + 255 = 510, without wrapping.
    std::copy(perm.begin(), perm.begin() + 256, perm.begin() + 256);
}

float Perlin::Noise(float x, float y) const {
    const float fx = std::floor(x), fy = std::floor(y);
    // Masking repeats the pattern every 256 cells and also handles negatives: -0.25 lies in cell
    // -1, which becomes 255, at offset 0.75.
    const int x0 = static_cast<int>(static_cast<int64_t>(fx) & 255);
    const int y0 = static_cast<int>(static_cast<int64_t>(fy) & 255);
    const int x1 = (x0 + 1) & 255, y1 = (y0 + 1) & 255;
    const float rx0 = x - fx, ry0 = y - fy;
    const float rx1 = rx0 - 1.0f, ry1 = ry0 - 1.0f;

    const int i = perm[x0], j = perm[x1];
    auto dot = [&](int corner, float rx, float ry) {
        const sky::Vector2& g = grad[corner & 255];
        return g.x * rx + g.y * ry;
    };
    const float sx = SCurve(rx0), sy = SCurve(ry0);
    const float a = std::lerp(dot(perm[i + y0], rx0, ry0), dot(perm[j + y0], rx1, ry0), sx);
    const float b = std::lerp(dot(perm[i + y1], rx0, ry1), dot(perm[j + y1], rx1, ry1), sx);
    return std::lerp(a, b, sy);
}

FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves)
    : lacunarity(inLacunarity), octaves(inOctaves) {
    const int count = static_cast<int>(inOctaves) + 2;
    float frequency = 1.0f;
    for (int i = 0; i < count; ++i) {
        // Octave i weighs lacunarity to the power -i * inH: for 2.04 and 1.27 that is 1, about
        // 0.40, then about 0.16.
        exponent.push_back(std::pow(frequency, -inH));
        frequency *= lacunarity;
    }
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (noise.Noise(x, y) + offset) * exponent[0];
    float weight = result;
    x *= lacunarity;
    y *= lacunarity;
    const int whole = static_cast<int>(octaves);
    int i = 1;
    // Each octave is scaled by the product of those before it, so detail fades where the sum is
    // low; a first value at or below 0.001 skips the loop.
    for (; weight > 0.001f && i < whole; ++i) {
        if (weight > 1.0f) weight = 1.0f;
        const float signal = (noise.Noise(x, y) + offset) * exponent[i];
        result += weight * signal;
        weight *= signal;
        x *= lacunarity;
        y *= lacunarity;
    }
    const float remainder = octaves - static_cast<float>(whole);
    // The fraction of an octave count such as 8.36 adds 0.36 of one more octave, at the index
    // where the loop ended.
    if (remainder != 0.0f) result += remainder * noise.Noise(x, y) * exponent[i];
    return result;
}

const FractalNoise& SmoothRandom::Fractal() {
    // Built on the first call, which is when it takes its seed from the engine's generator.
    static const FractalNoise fractal(1.27f, 2.04f, 8.36f);
    return fractal;
}

sky::Vector3 SmoothRandom::GetVector3(float speed) {
    const float t = sky::Time::time() * 0.01f * speed;
    const FractalNoise& f = Fractal();
    // Three distant rows of the same noise keep the axes from moving alike; at speed 10, 60 s give
    // t = 6.
    return {f.HybridMultifractal(t, 15.73f, 0.0f), f.HybridMultifractal(t, 63.94f, 0.0f),
            f.HybridMultifractal(t, 0.2f, 0.0f)};
}

float SmoothRandom::Get(float speed) {
    // Runs a hundred times slower than GetVector3 at the same speed, and the offset lifts each
    // whole octave by 0.65.
    return Fractal().HybridMultifractal(sky::Time::time() * 0.01f * speed * 0.01f, 15.7f, 0.65f);
}

} // namespace CharacterUtils

#pragma once
// Smooth pseudo-random values that drift with game time: a hybrid multifractal over classic gradient noise.
// The shakes read it so that their jitter is continuous from frame to frame.

#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace CharacterUtils {

// Two-dimensional gradient noise with 256-entry permutation and gradient tables; values within about ±0.71.
class Perlin {
public:
    Perlin();
    float Noise(float x, float y) const;

private:
    std::array<int, 512> perm{};
    std::array<sky::Vector2, 256> grad{};
};

class FractalNoise {
public:
    FractalNoise(float inH, float inLacunarity, float inOctaves);
    // Musgrave's hybrid multifractal at (x, y).
    float HybridMultifractal(float x, float y, float offset) const;

private:
    Perlin noise;
    float lacunarity;
    float octaves;
    std::vector<float> exponent; // lacunarity^(−i·H) per octave
};

class SmoothRandom {
public:
    // Three independent smooth values at the current game time; `speed` scales how fast they drift.
    static sky::Vector3 GetVector3(float speed);
    static float Get(float speed);

private:
    static const FractalNoise& Fractal();
};

} // namespace CharacterUtils

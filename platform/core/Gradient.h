#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, blended between neighbours or held until the
// next key. A new gradient is white throughout.

#include "platform/core/Math.h"

#include <vector>

namespace sky {

struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    enum class Mode { Blend, Fixed };
    Mode mode = Mode::Blend;

    Gradient();
    // Keys in any order; they are kept sorted by time. An empty list reads as white (or opaque).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }

    // The colour at `time`, clamped to 0..1.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
};

} // namespace sky

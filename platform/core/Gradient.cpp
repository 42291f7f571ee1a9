/*
 * Turns two separately keyed lists, colours and alphas, into one colour. Setting the keys sorts
 * both lists, which the binary search depends on; evaluating runs the same lookup on each list and
 * replaces the colour's own alpha with the second result.
 */
#include "platform/core/Gradient.h"

#include <algorithm>

namespace sky {

namespace {

// The value of keys sorted by time at `t`: blended between the neighbours, or, fixed, the first key at or
// after `t`.
template <class Key, class V, class Get, class Mix>
V Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, V fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // The end checks leave `t` strictly between the first and last key, so `next` always has a
    // predecessor. With keys at 0, 0.5 and 1, `t` = 0.6 mixes the last two by 0.2.
    auto next = std::lower_bound(keys.begin(), keys.end(), t,
                                 [](const Key& k, float value) { return k.time < value; });
    if (mode == Gradient::Mode::Fixed || next->time == t) return get(*next);
    auto prev = next - 1;
    float span = next->time - prev->time;
    return mix(get(*prev), get(*next), span > 0.0f ? (t - prev->time) / span : 1.0f);
}

} // namespace

Gradient::Gradient() {
    SetKeys({{Color::White(), 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so two keys at the same time keep their given order and form a hard step.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    float t = Mathf::Clamp01(time);
    Color c = Sample(
        m_colorKeys, t, mode, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
    c.a = Sample(
        m_alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
    return c;
}

} // namespace sky

/*
 * Reads and writes fog, sky and quality values straight through to the current GraphicsState.
 * RenderSettings and QualitySettings use the same fields, so a value set through one pair of
 * classes reads back through the other. The quality functions share one rule: the list of names is
 * replaced only by a non-empty one, and the level is clamped to it.
 */
#include "platform/graphics/RenderState.h"

#include "platform/graphics/Material.h"

#include <algorithm>
#include <stdexcept>

namespace sky {

namespace {
GraphicsState& S() {
    return GraphicsState::Current();
}
} // namespace

bool RenderState::fog() {
    return S().fog;
}
void RenderState::SetFog(bool on) {
    S().fog = on;
}
FogMode RenderState::fogMode() {
    return S().fogMode;
}
void RenderState::SetFogMode(FogMode mode) {
    S().fogMode = mode;
}
Color RenderState::fogColor() {
    return S().fogColor;
}
void RenderState::SetFogColor(const Color& c) {
    S().fogColor = c;
}
float RenderState::fogStartDistance() {
    return S().fogStartDistance;
}
void RenderState::SetFogStartDistance(float d) {
    S().fogStartDistance = d;
}
float RenderState::fogEndDistance() {
    return S().fogEndDistance;
}
void RenderState::SetFogEndDistance(float d) {
    S().fogEndDistance = d;
}
float RenderState::fogDensity() {
    return S().fogDensity;
}
void RenderState::SetFogDensity(float d) {
    S().fogDensity = d;
}
std::shared_ptr<Material> RenderState::skybox() {
    return S().skybox;
}
void RenderState::SetSkybox(std::shared_ptr<Material> m) {
    S().skybox = std::move(m);
}

// Gives a reference into the state, so a later SetNames changes what the caller sees through it.
const std::vector<std::string>& QualityLevels::names() {
    return S().qualityNames;
}

void QualityLevels::SetNames(std::vector<std::string> names) {
    if (names.empty()) throw std::invalid_argument("At least one quality level is needed");
    auto& s = S();
    s.qualityNames = std::move(names);
    // Only lowers the level: with three names left, level 5 becomes 2 and level 1 is kept.
    s.qualityLevel = std::min(s.qualityLevel, static_cast<int>(s.qualityNames.size()) - 1);
}

int QualityLevels::GetQualityLevel() {
    return S().qualityLevel;
}

void QualityLevels::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    auto& s = S();
    // With ten names, -4 becomes 0 and 25 becomes 9.
    int clamped = std::clamp(index, 0, static_cast<int>(s.qualityNames.size()) - 1);
    if (clamped == s.qualityLevel) return;
    s.qualityLevel = clamped;
    s.qualityChanged.Invoke(clamped);
}

bool QualityLevels::SetQualityLevel(const std::string& name, bool applyExpensiveChanges) {
    const auto& n = S().qualityNames;
    auto it = std::find(n.begin(), n.end(), name);
    if (it == n.end()) return false;
    SetQualityLevel(static_cast<int>(it - n.begin()), applyExpensiveChanges);
    // True means the name was found, even if that level was already in force and no event was
    // raised.
    return true;
}

std::string QualityLevels::currentName() {
    auto& s = S();
    // Indexes without a check, relying on both setters having kept the level inside the list.
    return s.qualityNames[s.qualityLevel];
}

Event<int>& QualityLevels::levelChanged() {
    return S().qualityChanged;
}

} // namespace sky

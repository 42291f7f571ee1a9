/*
 * Static accessors for fog, the sky material and the quality levels. Nothing is stored here: S()
 * looks up the current GraphicsState on each call, so values belong to whichever state is current
 * at that moment. Plain settings are read and written unchecked, while the quality functions keep
 * the level a valid index into the list of names.
 */
#include "platform/graphics/RenderSettings.h"

#include "platform/graphics/Material.h"

#include <algorithm>
#include <stdexcept>

namespace sky {

namespace {
GraphicsState& S() {
    return GraphicsState::Current();
}
} // namespace

bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::SetFog(bool on) {
    S().fog = on;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    S().fogMode = mode;
}
Color RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const Color& c) {
    S().fogColor = c;
}
float RenderSettings::fogStartDistance() {
    return S().fogStartDistance;
}
void RenderSettings::SetFogStartDistance(float d) {
    S().fogStartDistance = d;
}
float RenderSettings::fogEndDistance() {
    return S().fogEndDistance;
}
void RenderSettings::SetFogEndDistance(float d) {
    S().fogEndDistance = d;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
void RenderSettings::SetFogDensity(float d) {
    S().fogDensity = d;
}
std::shared_ptr<Material> RenderSettings::skybox() {
    return S().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> m) {
    S().skybox = std::move(m);
}

const std::vector<std::string>& QualitySettings::names() {
    return S().qualityNames;
}

void QualitySettings::SetNames(std::vector<std::string> names) {
    // An empty list would make the highest index -1, leaving no level to clamp to and nothing for
    // currentName to read.
    if (names.empty()) throw std::invalid_argument("At least one quality level is needed");
    auto& s = S();
    s.qualityNames = std::move(names);
    // Runs after the new names are in place: level 9 with four new names becomes 3, while level 2
    // stays 2.
    s.qualityLevel = std::min(s.qualityLevel, static_cast<int>(s.qualityNames.size()) - 1);
}

int QualitySettings::GetQualityLevel() {
    return S().qualityLevel;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    auto& s = S();
    int clamped = std::clamp(index, 0, static_cast<int>(s.qualityNames.size()) - 1);
    // Asking for the level already in force, also after clamping, raises no event.
    if (clamped == s.qualityLevel) return;
    // Stored before the event, so a handler that calls GetQualityLevel reads the new level.
    s.qualityLevel = clamped;
    s.qualityChanged.Invoke(clamped);
}

bool QualitySettings::SetQualityLevel(const std::string& name, bool applyExpensiveChanges) {
    const auto& n = S().qualityNames;
    auto it = std::find(n.begin(), n.end(), name);
    if (it == n.end()) return false;
    // The iterator's distance from the start is the level index; with duplicate names the first
    // one wins.
    SetQualityLevel(static_cast<int>(it - n.begin()), applyExpensiveChanges);
    return true;
}

std::string QualitySettings::currentName() {
    auto& s = S();
    return s.qualityNames[s.qualityLevel];
}

Event<int>& QualitySettings::levelChanged() {
    return S().qualityChanged;
}

} // namespace sky

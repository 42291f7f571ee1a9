#pragma once
// Scene-wide drawing settings: fog and the sky material. Each engine starts with fog off.

#include "platform/core/Math.h"
#include "platform/graphics/GraphicsState.h"

#include <memory>

namespace sky {

class Material;

class RenderState {
public:
    static bool fog();
    static void SetFog(bool on);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    static float fogDensity();
    static void SetFogDensity(float d);
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> m);
};

// Graphics quality levels by index and name. Ten levels exist unless content names others; the game
// uses levels 6 to 9 ("Low", "Mid", "High", "Ultra"). Each engine starts at the last level.
class QualityLevels {
public:
    static const std::vector<std::string>& names();
    // Replaces the level names (at least one); the current level is clamped into the new range.
    static void SetNames(std::vector<std::string> names);
    static int GetQualityLevel();
    // An index outside the levels is clamped to the nearest one. `applyExpensiveChanges` is kept for
    // callers; headless, nothing is expensive.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // False when no level has that name.
    static bool SetQualityLevel(const std::string& name, bool applyExpensiveChanges = true);
    static std::string currentName();
    // Raised after the level changed, with the new index.
    static Event<int>& levelChanged();
};

} // namespace sky

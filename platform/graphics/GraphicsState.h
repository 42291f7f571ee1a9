#pragma once
// Per-engine graphics state (screen, cameras, render and quality settings), so that every engine a test
// makes starts from the defaults. Used by the graphics classes; game code goes through them.

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

class Camera;
class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct GraphicsState {
    int screenWidth = 1920, screenHeight = 1080;
    float screenDpi = 400.0f;
    int sleepTimeout = -2;

    std::vector<Camera*> cameras; // enabled cameras in enable order

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f, fogEndDistance = 300.0f, fogDensity = 0.01f;
    std::shared_ptr<Material> skybox;

    std::vector<std::string> qualityNames{"Level 0", "Level 1", "Level 2", "Level 3", "Level 4",
                                          "Level 5", "Low",     "Mid",     "High",    "Ultra"};
    int qualityLevel = 9;
    Event<int> qualityChanged;
    int shaderMaximumLOD = -1;

    int blitCount = 0;
    const Material* lastBlitMaterial = nullptr;

    // The running engine's state, or a process-wide one when no engine exists.
    static GraphicsState& Current();
};

// Renders every enabled camera at the end of each frame (image-effect hooks).
class GraphicsSystem : public EngineSystem {
public:
    GraphicsState state;
    void EndFrame() override;

private:
    std::vector<Camera*> m_rendering; // the cameras of the frame being rendered
};

} // namespace sky

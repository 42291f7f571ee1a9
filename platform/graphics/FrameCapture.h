#pragma once
// Screenshots: a flat software render of the scene from the main camera, every visible renderer drawn
// as its bounds box in its material colour, passed through the camera's image effects.

#include "platform/graphics/RenderTexture.h"

#include <optional>
#include <string>

namespace sky {

class Camera;

class FrameCapture {
public:
    // The screen at `superSize` times its size (below 1 counts as 1). Nothing without a main camera.
    static std::optional<RenderTexture> CaptureScreenshotAsTexture(int superSize = 1);
    // Writes that image as a PNG; false (with an error logged) without a camera or when writing fails.
    static bool CaptureScreenshot(const std::string& path, int superSize = 1);
    // Draws the scene as `camera` sees it into `target` (which gets pixels), without image effects.
    static void RenderCamera(const Camera& camera, RenderTexture& target);
};

} // namespace sky

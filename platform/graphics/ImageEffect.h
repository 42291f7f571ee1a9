#pragma once
// A full-screen effect on a camera's object: each frame the camera renders, every enabled effect on it
// gets the image so far and writes its result into `destination`.

#include "platform/core/Component.h"

namespace sky {

class RenderTexture;

class ImageEffect : public Component {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

} // namespace sky

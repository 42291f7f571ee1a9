#pragma once
// PNG files to and from images.

#include "platform/graphics/RenderTexture.h"

#include <optional>
#include <string>

namespace sky {

class ImageFile {
public:
    // False (and an error logged) when the image has no pixels or the file can't be written.
    static bool WritePng(const RenderTexture& image, const std::string& path);
    // Nothing when the file is missing or not an image.
    static std::optional<RenderTexture> ReadPng(const std::string& path);
};

} // namespace sky

#pragma once
// An image a camera draws into. Headless frames only carry a size; pixels are allocated on request
// (screenshots, tests) so that an ordinary frame costs nothing.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace sky {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
};

class RenderTexture {
public:
    // Throws std::invalid_argument for a size below 1 x 1.
    RenderTexture(int width, int height, bool withPixels = false);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool hasPixels() const { return !m_pixels.empty(); }
    void AllocatePixels();
    // Drops the pixels and takes a new size.
    void Resize(int width, int height);

    // Row 0 is the bottom row, like screen coordinates. Reads outside the image or without pixels
    // give a transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    // Nearest-sample copy of `src` scaled to this size; a source without pixels leaves this as it is.
    void CopyFrom(const RenderTexture& src);
    const std::vector<Color32>& pixels() const { return m_pixels; }
    std::vector<Color32>& pixels() { return m_pixels; }

private:
    int m_width, m_height;
    std::vector<Color32> m_pixels;
};

} // namespace sky

/*
 * Stores an image as one row-by-row array of pixels that may be absent. An empty array means "size
 * only": reads then give transparent black and writes do nothing. The array, once allocated here,
 * matches width times height, which is why a resize drops it.
 */
#include "platform/graphics/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace sky {

namespace {
uint8_t ToByte(float v) {
    // Clamping comes first so the narrowing cannot wrap: 1.5 gives 255, -0.2 gives 0.
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
}
void CheckSize(int width, int height) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("Invalid texture size " + std::to_string(width) + "x" +
                                    std::to_string(height));
}
} // namespace

Color32 Color32::From(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

RenderTexture::RenderTexture(int width, int height, bool withPixels) : m_width(width), m_height(height) {
    CheckSize(width, height);
    if (withPixels) AllocatePixels();
}

void RenderTexture::AllocatePixels() {
    // Existing pixels are kept. The cast widens the product before multiplying, so large sizes do
    // not overflow int.
    if (m_pixels.empty()) m_pixels.assign(static_cast<size_t>(m_width) * m_height, Color32{0, 0, 0, 0});
}

void RenderTexture::Resize(int width, int height) {
    CheckSize(width, height);
    m_width = width;
    m_height = height;
    // Old pixels would be indexed with the new width; drawing again needs AllocatePixels first.
    m_pixels.clear();
}

Color32 RenderTexture::GetPixel(int x, int y) const {
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void RenderTexture::SetPixel(int x, int y, Color32 c) {
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    // In an image 4 wide, pixel (1, 2) is element 2 * 4 + 1 = 9.
    m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

void RenderTexture::Fill(Color32 c) {
    std::fill(m_pixels.begin(), m_pixels.end(), c);
}

void RenderTexture::CopyFrom(const RenderTexture& src) {
    // Copying from itself would change nothing, so it is skipped too.
    if (!src.hasPixels() || &src == this) return;
    AllocatePixels();
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            SetPixel(x, y, src.GetPixel(x * src.m_width / m_width, y * src.m_height / m_height));
}

} // namespace sky

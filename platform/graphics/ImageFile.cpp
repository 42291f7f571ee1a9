/*
 * Converts between RenderTexture pixels and PNG files through the stb libraries, compiled in here
 * as static functions. Both directions flip the rows, so an image written and read back stays
 * upright.
 */
#include "platform/graphics/ImageFile.h"

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <vector>

namespace sky {

bool ImageFile::WritePng(const RenderTexture& image, const std::string& path) {
    if (!image.hasPixels()) {
        Log::Error("Screenshot has no pixels: " + path);
        return false;
    }
    const int w = image.width(), h = image.height();
    // Image rows go bottom-up, PNG rows top-down.
    std::vector<Color32> rows(static_cast<size_t>(w) * h);
    // With h = 3, image row 0 lands in PNG row 2 and row 2 in row 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[static_cast<size_t>(h - 1 - y) * w + x] = image.GetPixel(x, y);
    // The stride of w * 4 bytes relies on Color32 being exactly four bytes, with no padding.
    if (!stbi_write_png(path.c_str(), w, h, 4, rows.data(), w * 4)) {
        Log::Error("Could not write image file: " + path);
        return false;
    }
    return true;
}

std::optional<RenderTexture> ImageFile::ReadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb deliver four channels whatever the file holds, so p[3] exists even
    // without alpha.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    RenderTexture image(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
            image.SetPixel(x, h - 1 - y, {p[0], p[1], p[2], p[3]});
        }
    stbi_image_free(data);
    return image;
}

} // namespace sky

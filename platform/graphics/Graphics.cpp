/*
 * Counts every blit and remembers its material in the current GraphicsState, then copies the
 * image; the two getters read those records back.
 */
#include "platform/graphics/Graphics.h"

#include "platform/graphics/GraphicsState.h"
#include "platform/graphics/RenderTexture.h"

namespace sky {

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    auto& s = GraphicsState::Current();
    ++s.blitCount;
    s.lastBlitMaterial = material;
    // Blitting an image onto itself is still counted, but needs no copy.
    if (&source != &destination) destination.CopyFrom(source);
}

int Graphics::blitCount() {
    return GraphicsState::Current().blitCount;
}

const Material* Graphics::lastBlitMaterial() {
    return GraphicsState::Current().lastBlitMaterial;
}

} // namespace sky

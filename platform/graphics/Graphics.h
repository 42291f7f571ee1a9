#pragma once
// Drawing calls outside the scene: copying an image through a material (full-screen effects).

namespace sky {

class Material;
class RenderTexture;

class Graphics {
public:
    // Copies source into destination (scaled to its size). The material's shader has no code headless,
    // so the copy is plain; the call is counted so effects can be checked.
    static void Blit(const RenderTexture& source, RenderTexture& destination,
                     const Material* material = nullptr);
    static int blitCount();
    // The material of the last blit (null for a plain copy); only for comparison, never dereferenced.
    static const Material* lastBlitMaterial();
};

} // namespace sky

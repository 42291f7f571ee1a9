#pragma once
// Things that draw: a renderer has local bounds set by content, a list of materials and an optional
// property block. Headless, the bounds stand for the drawn shape (screenshots draw them as boxes).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class MotionVectorGenerationMode { Camera, Object, ForceNoMotion };
enum class LightProbeUsage { Off, BlendProbes };
enum class ReflectionProbeUsage { Off, BlendProbes };

// Shape data shared between renderers; only its name and bounds matter headless.
class Mesh {
public:
    std::string name;
    Bounds bounds{Vec3::zero, Vec3::one};
};

class Renderer : public Component {
public:
    // In the object's local space.
    Bounds localBounds{Vec3::zero, Vec3::one};
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    MotionVectorGenerationMode motionVectorGenerationMode = MotionVectorGenerationMode::Object;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    int sortingOrder = 0;

    // World-space box around the local bounds.
    virtual Bounds bounds() const;
    // Whether the bounds touch the view of any enabled camera that draws this object's layer.
    bool isVisible() const;

    // The first shared material (null when there is none) and every one.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    // This renderer's own copy of its first material, made on first use; changing it changes only this
    // renderer. Null when there is no material.
    std::shared_ptr<Material> material();
    // Makes `m` this renderer's own first material (no further copy is made).
    void SetMaterial(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> ms);

    void GetPropertyBlock(MaterialOverrides& block) const { block = m_block; }
    void SetPropertyBlock(const MaterialOverrides& block) { m_block = block; }
    bool HasPropertyBlock() const { return !m_block.isEmpty(); }

    // The colour a flat render shows: the block's "_Color" over the first material's; grey without one.
    virtual Color displayColor() const;

private:
    std::shared_ptr<Material> OwnCopy(size_t index);
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_owned; // slot holds a material this renderer made or was given as its own
    MaterialOverrides m_block;
};

class MeshRenderer : public Renderer {};

// Holds the mesh a mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

class SkinnedMeshRenderer : public Renderer {
public:
    bool skinnedMotionVectors = true;
    bool updateWhenOffscreen = false;
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    // Takes the mesh's bounds as the local bounds.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> m_mesh;
};

class SpriteRenderer : public Renderer {
public:
    std::string sprite; // name of the sprite asset
    Color color = Color::White();
    bool flipX = false, flipY = false;
    Color displayColor() const override { return color; }
};

// Text drawn in the world (labels over objects); headless its bounds stand for the drawn line.
class TextMesh : public Renderer {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 1.0f;
    int fontSize = 0;
    Color displayColor() const override { return color; }
};

} // namespace sky

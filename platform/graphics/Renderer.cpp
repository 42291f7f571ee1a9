/*
 * Computes a renderer's world box and visibility, and manages its material slots. m_materials and
 * m_owned run in parallel: a slot marked as owned may be handed out for changes, while any other
 * is copied by OwnCopy first. The setters therefore always update both lists together.
 */
#include "platform/graphics/Renderer.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsState.h"

namespace sky {

namespace {
// Box around `local` after the transform's full pose (rotation, scale, parents).
Bounds WorldBox(const Transform& t, const Bounds& local) {
    Matrix4x4 m = t.localToWorldMatrix();
    // Starts inverted, so the first corner replaces both limits.
    Vector3 mn(Mathf::Infinity), mx(-Mathf::Infinity);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 is +x, -y, +z. All eight corners are
        // needed because rotation can make any of them the extreme one.
        Vector3 corner = local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x,
                                                i & 2 ? local.extents.y : -local.extents.y,
                                                i & 4 ? local.extents.z : -local.extents.z);
        Vector3 w = Vector3(m * Vector4(corner, 1.0f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}
} // namespace

Bounds Renderer::bounds() const {
    return WorldBox(transform(), localBounds);
}

// One matching camera is enough; a camera's mask has one bit per layer, so layer 3 is tested with
// 8. The cheap tests run before the frustum test.
bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    Bounds b = bounds();
    for (Camera* c : GraphicsState::Current().cameras)
        if (c->isActiveAndEnabled() && (c->cullingMask & (1 << sceneObject()->layer())) &&
            FrustumMath::TestPlanesAABB(c->FrustumPlanes(), b))
            return true;
    return false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(m));
        m_owned.push_back(false);
    } else {
        m_materials[0] = std::move(m);
        // Clears the mark so the next material() call copies the new material instead of changing
        // the shared one.
        m_owned[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    m_materials = std::move(ms);
    m_owned.assign(m_materials.size(), false);
}

// Copies a shared material once; later calls find the slot marked and return the same object. The
// index must be within the list.
std::shared_ptr<Material> Renderer::OwnCopy(size_t index) {
    auto& slot = m_materials[index];
    if (slot && !m_owned[index]) {
        auto copy = std::make_shared<Material>(*slot);
        copy->name = slot->name + " (Instance)";
        slot = std::move(copy);
    }
    m_owned[index] = true;
    return slot;
}

std::shared_ptr<Material> Renderer::material() {
    return m_materials.empty() ? nullptr : OwnCopy(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    // Goes first because it creates slot 0 when the list is empty; the mark is then turned to
    // owned.
    SetSharedMaterial(std::move(m));
    m_owned[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < m_materials.size(); ++i)
        OwnCopy(i);
    return m_materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> ms) {
    m_materials = std::move(ms);
    m_owned.assign(m_materials.size(), true);
}

// Reads the shared material rather than material(), so asking for the colour never makes a copy.
Color Renderer::displayColor() const {
    if (m_block.m_colors.count("_Color")) return m_block.GetColor("_Color");
    if (auto m = sharedMaterial()) return m->color();
    return Color::Gray();
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    // Bounds are copied at this moment; a null mesh leaves the previous ones in place.
    if (m_mesh) localBounds = m_mesh->bounds;
}

} // namespace sky

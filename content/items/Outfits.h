#pragma once
// The outfit side of the hero's body and of the catalogue: the body's region renderers and accessory
// points with its default outfit (a piece per region, drawn where the loadout leaves it empty), and the
// looks (meshes, materials, accessory models) of the clothes and accessories the shop sells.

#include "items/GameItem.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace sky {
class Material;
class Mesh;
class SceneObject;
} // namespace sky

namespace content {

// Templates of the accessories' models.
struct AccessoryModels {
    static constexpr const char* Cap = "CapModel";
    static constexpr const char* Fedora = "FedoraModel";
    static constexpr const char* Sunglasses = "SunglassesModel";
    static constexpr const char* GoldBracelet = "GoldBraceletModel";
    static constexpr const char* HeroMask = "HeroMaskModel";
};

// A mesh covering the box (centre, size) in the body's model space, shared by name.
std::shared_ptr<sky::Mesh> OutfitMesh(const std::string& name, const sky::Vector3& center,
                                      const sky::Vector3& size);
std::shared_ptr<sky::Material> OutfitMaterial(const sky::Color& color);
// A plain box model of the size and colour on the object, its mesh shared by the object's name.
void AccessoryModel(sky::SceneObject& o, const sky::Vector3& size, const sky::Color& color);
// The box of a body region in the model's space, standing.
void RegionBox(SkinSlot slot, sky::Vector3& center, sky::Vector3& size);

// Puts the outfit rig on a body whose rig ("metarig/...") sits under `model`: a renderer per region dressed
// in the default outfit, the `StuffHelper` with its attachment points, bones and default pieces.
void AddOutfitRig(sky::SceneObject& body, sky::SceneObject* model);

} // namespace content

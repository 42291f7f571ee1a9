/*
 * Dresses a body in boxes: one table gives the place and size of each region, a second the piece
 * drawn there by default. `AddOutfitRig` joins the two, making the pieces first, then one renderer
 * per region, then putting each piece's mesh and materials on its renderer before the rig is
 * filled from the model. `OutfitMesh` and `OutfitMaterial` supply the looks both there and for the
 * accessory templates registered at the end. Meshes are kept for the life of the program under
 * their name, while materials are made afresh on each call.
 */
#include "content/items/Outfits.h"

#include "content/Content.h"
#include "items/StuffHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

#include <map>
#include <vector>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

// One row ties a slot to its renderer's object name, its box and, as a pointer to member, the
// field of `SlotRenderer` that holds the renderer. A loop can thus fill the fields without a
// switch over the slots.
struct Region {
    SkinSlot slot;
    const char* object; // the renderer's object under the model
    sky::Ref<sky::SkinnedMeshRenderer> SlotRenderer::*renderer;
    Vector3 center, size;
};

// The regions of a standing body 1.8 m tall, feet at the origin, facing +Z.
const std::vector<Region>& Regions() {
    using R = SlotRenderer;
    // Built on the first call and shared afterwards. Arms, forearms and hands share a centre at
    // 1.42 and nest: they reach 0.48, 0.76 and 0.99 to either side, the inner ones slightly
    // thicker.
    static const std::vector<Region> regions = {
        {SkinSlot::Head, "Head", &R::HeadRenderer, {0, 1.66f, 0}, {0.22f, 0.26f, 0.24f}},
        {SkinSlot::Face, "Face", &R::FaceRenderer, {0, 1.64f, 0.11f}, {0.16f, 0.16f, 0.02f}},
        {SkinSlot::Body, "Body", &R::BodyRenderer, {0, 1.25f, 0}, {0.38f, 0.55f, 0.22f}},
        {SkinSlot::Arms, "Arms", &R::ArmsRenderer, {0, 1.42f, 0}, {0.96f, 0.12f, 0.12f}},
        {SkinSlot::Forearms, "Forearms", &R::ForearmsRenderer, {0, 1.42f, 0}, {1.52f, 0.1f, 0.1f}},
        {SkinSlot::Hands, "Hands", &R::HandsRenderer, {0, 1.42f, 0}, {1.98f, 0.09f, 0.09f}},
        {SkinSlot::Thighs, "Thighs", &R::ThighsRenderer, {0, 0.72f, 0}, {0.34f, 0.42f, 0.18f}},
        {SkinSlot::Shins, "Shins", &R::ShinsRenderer, {0, 0.32f, 0}, {0.3f, 0.42f, 0.14f}},
        {SkinSlot::Foots, "Foots", &R::FootsRenderer, {0, 0.05f, 0.05f}, {0.3f, 0.1f, 0.26f}},
        {SkinSlot::ExternalBody,
         "ExternalBody",
         &R::ExternalBodyRenderer,
         {0, 1.2f, 0},
         {0.44f, 0.72f, 0.26f}},
        {SkinSlot::ExternalFoots,
         "ExternalFoots",
         &R::ExternalFootsRenderer,
         {0, 0.1f, 0.05f},
         {0.32f, 0.2f, 0.28f}},
    };
    return regions;
}

// The default outfit: a piece per drawn region, the two outer regions empty.
struct DefaultPiece {
    const char* name;
    SkinSlot slot;
    sky::Color color;
    bool hidden;
};
// Each piece takes one slot, and that slot must also have a row in `Regions()`: the row gives the
// piece its box and the renderer that `AddOutfitRig` dresses.
const DefaultPiece defaultOutfit[] = {
    {"DefaultHead", SkinSlot::Head, {0.86f, 0.68f, 0.55f, 1}, false},
    {"DefaultFace", SkinSlot::Face, {0.86f, 0.68f, 0.55f, 1}, false},
    {"DefaultShirt", SkinSlot::Body, {0.2f, 0.35f, 0.75f, 1}, false},
    {"DefaultArms", SkinSlot::Arms, {0.2f, 0.35f, 0.75f, 1}, false},
    {"DefaultForearms", SkinSlot::Forearms, {0.86f, 0.68f, 0.55f, 1}, false},
    {"DefaultHands", SkinSlot::Hands, {0.86f, 0.68f, 0.55f, 1}, false},
    {"DefaultTrousers", SkinSlot::Thighs, {0.15f, 0.15f, 0.2f, 1}, false},
    {"DefaultShins", SkinSlot::Shins, {0.15f, 0.15f, 0.2f, 1}, false},
    {"DefaultShoes", SkinSlot::Foots, {0.9f, 0.9f, 0.9f, 1}, false},
    {"NoCoat", SkinSlot::ExternalBody, {0, 0, 0, 1}, true},
    {"NoBoots", SkinSlot::ExternalFoots, {0, 0, 0, 1}, true},
};

} // namespace

// The box is centred on the object's own origin, so the model surrounds whatever point it is
// attached to.
void AccessoryModel(SceneObject& o, const Vector3& size, const sky::Color& color) {
    o.AddComponent<sky::MeshFilter>()->sharedMesh = OutfitMesh(o.name(), sky::Vec3::zero, size);
    o.AddComponent<sky::MeshRenderer>()->SetSharedMaterial(OutfitMaterial(color));
}

// The first call under a name fixes the box. A later call with the same name and another centre or
// size gets the first mesh back unchanged, so different shapes need different names.
std::shared_ptr<sky::Mesh> OutfitMesh(const std::string& name, const Vector3& center, const Vector3& size) {
    static std::map<std::string, std::shared_ptr<sky::Mesh>> meshes;
    // A reference into the map: an unknown name inserts a null pointer here, and the assignment
    // below fills that same entry.
    auto& mesh = meshes[name];
    if (!mesh) {
        mesh = std::make_shared<sky::Mesh>();
        mesh->name = name;
        mesh->bounds = sky::Bounds(center, size);
    }
    return mesh;
}

// Not shared, so recolouring one piece's material leaves other pieces of the same colour alone.
std::shared_ptr<sky::Material> OutfitMaterial(const sky::Color& color) {
    auto material = std::make_shared<sky::Material>("Standard");
    material->SetColor("_Color", color);
    return material;
}

// A slot without a row, such as `Hat` or `Glass`, yields a zero box at the origin rather than an
// error.
void RegionBox(SkinSlot slot, Vector3& center, Vector3& size) {
    for (const Region& r : Regions())
        if (r.slot == slot) {
            center = r.center;
            size = r.size;
            return;
        }
    center = sky::Vec3::zero;
    size = sky::Vec3::zero;
}

void AddOutfitRig(SceneObject& body, SceneObject* model) {
    auto* rig = body.AddComponent<StuffHelper>();
    // The default pieces are not wares: they sit on the body, out of the registry's reach.
    SceneObject* outfit = SceneObject::Create("DefaultOutfit", &body);
    // Switched off before the pieces are added, so none of them is active while its fields are
    // still being set.
    outfit->SetActive(false);
    for (const DefaultPiece& p : defaultOutfit) {
        auto* piece = SceneObject::Create(p.name, outfit)->AddComponent<GameItemClothes>();
        piece->Type = ItemsTypes::Clothes;
        piece->ShopVariables.Name = p.name;
        piece->OccupiedSlots = {p.slot};
        piece->HideByDefault = p.hidden;
        Vector3 center, size;
        RegionBox(p.slot, center, size);
        piece->SkinMesh = OutfitMesh(p.name, center, size);
        piece->SkinMaterials = {OutfitMaterial(p.color)};
        rig->DefaultClotheses.emplace_back(piece);
    }
    for (const Region& r : Regions()) {
        SceneObject* o = SceneObject::Create(r.object, model);
        o->SetLayer(body.layer());
        auto* renderer = o->AddComponent<sky::SkinnedMeshRenderer>();
        // Applies the row's pointer to member, for example storing the "Head" renderer in
        // `HeadRenderer`.
        rig->SlotRenderers.*r.renderer = renderer;
    }
    // Dressed as the rig draws the default outfit on an empty loadout.
    for (const auto& ref : rig->DefaultClotheses) {
        const GameItemClothes* piece = ref.Get();
        // Reading the front slot suffices because the loop above gave each piece exactly one.
        sky::SkinnedMeshRenderer* renderer = rig->SlotRenderers.GetRenderer(piece->OccupiedSlots.front());
        renderer->SetSharedMesh(piece->SkinMesh);
        renderer->SetSharedMaterials(piece->SkinMaterials);
        // A hidden piece switches off its region's whole object, so "NoCoat" and "NoBoots" leave
        // the two outer regions undrawn.
        renderer->sceneObject()->SetActive(!piece->HideByDefault);
    }
    // Comes last, when the renderers and default pieces are in place. A model that is the body
    // itself is passed as null.
    rig->StuffFillingWithRoot(model == &body ? nullptr : model);
}

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(AccessoryModels::Cap, [](SceneObject& o) {
        AccessoryModel(o, {0.24f, 0.1f, 0.28f}, {0.8f, 0.1f, 0.1f, 1});
    });
    sky::Engine::RegisterTemplate(AccessoryModels::Fedora, [](SceneObject& o) {
        AccessoryModel(o, {0.34f, 0.14f, 0.34f}, {0.25f, 0.2f, 0.15f, 1});
    });
    sky::Engine::RegisterTemplate(AccessoryModels::Sunglasses, [](SceneObject& o) {
        AccessoryModel(o, {0.16f, 0.05f, 0.04f}, {0.05f, 0.05f, 0.05f, 1});
    });
    sky::Engine::RegisterTemplate(AccessoryModels::GoldBracelet, [](SceneObject& o) {
        AccessoryModel(o, {0.08f, 0.08f, 0.08f}, {0.95f, 0.8f, 0.2f, 1});
    });
    sky::Engine::RegisterTemplate(AccessoryModels::HeroMask, [](SceneObject& o) {
        AccessoryModel(o, {0.2f, 0.1f, 0.04f}, {0.1f, 0.1f, 0.6f, 1});
    });
}

} // namespace content

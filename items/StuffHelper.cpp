/*
 * Resolves where an outfit hangs on a body's skeleton and answers which renderer or attachment
 * object belongs to a slot. Both filling entry points record the owner, then settle the model root
 * and path prefix, and only then walk the skeleton, since each lookup is built on that prefix. The
 * table of points drives the filling and the copying into a preview rig, so those two stay in
 * step. The slot queries only read stored references, so they give null for points until a filling
 * has run or the references were set some other way.
 */
#include "items/StuffHelper.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Renderer.h"

namespace {

constexpr const char* HeadEnd = "metarig/hips/spine/chest/neck/head/head_end";
constexpr const char* Head = "metarig/hips/spine/chest/neck/head";
constexpr const char* LeftForearm = "metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L";
constexpr const char* RightForearm = "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R";
constexpr const char* LeftUpperArmBone = "metarig/hips/spine/chest/shoulder.L/upper_arm.L";
constexpr const char* RightUpperArmBone = "metarig/hips/spine/chest/shoulder.R/upper_arm.R";
constexpr const char* LeftShin = "metarig/hips/thigh.L/shin.L";
constexpr const char* RightShin = "metarig/hips/thigh.R/shin.R";

// Ties one attachment point to the member that stores it. The pointer to member lets a single loop
// assign the matching field on whichever rig it is applied to, a plain one or a preview.
struct Point {
    sky::Ref<sky::SceneObject> StuffHelper::*field;
    const char* name;
    std::string bone;
};

const std::vector<Point>& Points() {
    // Built once, on the first call, and shared by every rig, so it holds only paths relative to
    // the model and nothing about one body. A new attachment point needs a row here and a case in
    // GetPlaceholder.
    static const std::vector<Point> points = {
        {&StuffHelper::HatPlaceholder, "HatPlaceholder", HeadEnd},
        {&StuffHelper::GlassPlaceholder, "GlassPlaceholder", Head},
        {&StuffHelper::MaskPlaceholder, "MaskPlaceholder", Head},
        {&StuffHelper::LeftBraceletPlaceholder, "LeftBraceletPlaceholder", LeftForearm},
        {&StuffHelper::RightBraceletPlaceholder, "RightBraceletPlaceholder", RightForearm},
        {&StuffHelper::LeftHucklePlaceholder, "LeftHucklePlaceholder", LeftShin},
        {&StuffHelper::RightHucklePlaceholder, "RightHucklePlaceholder", RightShin},
        {&StuffHelper::LeftPalmPlaceholder, "LeftPalmPlaceholder", std::string(LeftForearm) + "/hand.L"},
        {&StuffHelper::RightPalmPlaceholder, "RightPalmPlaceholder", std::string(RightForearm) + "/hand.R"},
        {&StuffHelper::LeftToePlaceholder, "LeftToePlaceholder", std::string(LeftShin) + "/foot.L"},
        {&StuffHelper::RightToePlaceholder, "RightToePlaceholder", std::string(RightShin) + "/foot.R"},
    };
    return points;
}

} // namespace

sky::SkinnedMeshRenderer* SlotRenderer::GetRenderer(SkinSlot slot) const {
    switch (slot) {
    case SkinSlot::Head:
        return HeadRenderer.Get();
    case SkinSlot::Face:
        return FaceRenderer.Get();
    case SkinSlot::Body:
        return BodyRenderer.Get();
    case SkinSlot::Arms:
        return ArmsRenderer.Get();
    case SkinSlot::Forearms:
        return ForearmsRenderer.Get();
    case SkinSlot::Hands:
        return HandsRenderer.Get();
    case SkinSlot::Thighs:
        return ThighsRenderer.Get();
    case SkinSlot::Shins:
        return ShinsRenderer.Get();
    case SkinSlot::Foots:
        return FootsRenderer.Get();
    case SkinSlot::ExternalBody:
        return ExternalBodyRenderer.Get();
    case SkinSlot::ExternalFoots:
        return ExternalFootsRenderer.Get();
    default:
        return nullptr;
    }
}

sky::SceneObject* StuffHelper::GetPlaceholder(SkinSlot slot) const {
    switch (slot) {
    case SkinSlot::Hat:
        return HatPlaceholder.Get();
    case SkinSlot::Glass:
        return GlassPlaceholder.Get();
    case SkinSlot::Mask:
        return MaskPlaceholder.Get();
    case SkinSlot::LeftBracelet:
        return LeftBraceletPlaceholder.Get();
    case SkinSlot::RightBracelet:
        return RightBraceletPlaceholder.Get();
    case SkinSlot::LeftHuckle:
        return LeftHucklePlaceholder.Get();
    case SkinSlot::RightHuckle:
        return RightHucklePlaceholder.Get();
    case SkinSlot::LeftPalm:
        return LeftPalmPlaceholder.Get();
    case SkinSlot::RightPalm:
        return RightPalmPlaceholder.Get();
    case SkinSlot::LeftToe:
        return LeftToePlaceholder.Get();
    case SkinSlot::RightToe:
        return RightToePlaceholder.Get();
    default:
        return nullptr;
    }
}

void StuffHelper::StuffFilling() {
    // The owner's own model root is used here, while StuffFillingWithRoot takes the root from its
    // caller. With no owner the root is null and the paths start at this object.
    player = FindOwner();
    StuffFillingWith(player ? player->rootModel.Get() : nullptr);
}

void StuffHelper::StuffFillingWithRoot(sky::SceneObject* rootMod) {
    player = FindOwner();
    StuffFillingWith(rootMod);
}

::Player* StuffHelper::FindOwner() const {
    // A Player on this same object wins. Otherwise, as for a rig standing apart from the hero, the
    // interactions manager's player is taken if it really is a Player, and null is returned if
    // not.
    if (::Player* own = GetComponent<::Player>()) return own;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    return interactions ? dynamic_cast<::Player*>(interactions->Player()) : nullptr;
}

void StuffHelper::StuffFillingWith(sky::SceneObject* root) {
    rootModel = root;
    // The prefix stays empty when the skeleton hangs directly under this object or no root is
    // given. Otherwise a root named Body gives "Body/", so the head is looked up at
    // "Body/metarig/hips/spine/chest/neck/head".
    modPath = sceneObject()->FindChild("metarig") || !root ? std::string() : root->name() + "/";
    FillPoints();
}

void StuffHelper::FillPoints() {
    sky::SceneObject* self = sceneObject();
    for (const Point& p : Points()) {
        // An existing point is reused with its authored offset, so filling again does not add a
        // second one. With an empty prefix the hat is sought at
        // "metarig/hips/spine/chest/neck/head/head_end/HatPlaceholder".
        sky::SceneObject* point = self->FindPath(modPath + p.bone + "/" + p.name);
        if (!point)
            if (sky::SceneObject* bone = self->FindPath(modPath + p.bone)) {
                // A made point sits exactly on its bone, with no offset or turn of its own.
                point = sky::SceneObject::Create(p.name, bone);
                point->transform().SetLocalPosition(sky::Vec3::zero);
                point->transform().SetLocalRotation(sky::Quat::Identity());
            }
        // Assigned even when null: if the bone is missing too, the field is emptied and does not
        // keep a point from an earlier filling.
        this->*p.field = point;
    }
    // Bones are the authored skeleton's: looked up, never made.
    LeftUpperArm = self->FindPath(modPath + LeftUpperArmBone);
    LeftForeArm = self->FindPath(modPath + LeftForearm);
    RightUpperArm = self->FindPath(modPath + RightUpperArmBone);
    RightForeArm = self->FindPath(modPath + RightForearm);
    Spine = self->FindPath(modPath + "metarig/hips/spine");
    Chest = self->FindPath(modPath + "metarig/hips/spine/chest");
}

PreviewStuffHelper* StuffHelper::CreatePreviewStuffHelper() {
    // The preview is a second component on the same object and takes over references, so both rigs
    // draw through the same points and renderers. Fill this rig first, because the preview
    // receives whatever the fields hold at this moment.
    auto* preview = sceneObject()->AddComponent<PreviewStuffHelper>();
    for (const Point& p : Points())
        preview->*p.field = this->*p.field;
    preview->SlotRenderers = SlotRenderers;
    preview->DefaultClotheses = DefaultClotheses;
    preview->LeftUpperArm = LeftUpperArm;
    preview->LeftForeArm = LeftForeArm;
    preview->RightUpperArm = RightUpperArm;
    preview->RightForeArm = RightForeArm;
    // The weapon holder is sought among the siblings of the right bracelet point, which the
    // filling places under the right forearm. Without a bracelet point, a parent or such a child
    // it stays null.
    const sky::SceneObject* bracelet = RightBraceletPlaceholder.Get();
    sky::SceneObject* holder = bracelet ? bracelet->parent() : nullptr;
    preview->PreviewWeaponPlaceholder = holder ? holder->FindChild("WeaponsPlaceholder") : nullptr;
    return preview;
}

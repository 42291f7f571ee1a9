#pragma once
// The outfit rig of one body (the hero, its ragdoll, the shop's dummy): a skinned renderer per body region,
// the accessory attachment points on the skeleton, the body's default outfit, and the arm, spine and chest
// bones other rigs bind to. The rig filling finds or makes the attachment points of an authored body.

#include "items/GameItem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class Player;
namespace sky {
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
} // namespace sky

// The body's renderers, one per clothed region.
class SlotRenderer {
public:
    sky::Ref<sky::SkinnedMeshRenderer> HeadRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> FaceRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> BodyRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> ArmsRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> ForearmsRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> HandsRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> ThighsRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> ShinsRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> FootsRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> ExternalBodyRenderer;
    sky::Ref<sky::SkinnedMeshRenderer> ExternalFootsRenderer;

    // The renderer of the same-named region (Head to ExternalFoots); none for every other slot.
    sky::SkinnedMeshRenderer* GetRenderer(SkinSlot slot) const;
};

class StuffHelper : public sky::Component {
public:
    sky::Ref<sky::SceneObject> HatPlaceholder;
    sky::Ref<sky::SceneObject> GlassPlaceholder;
    sky::Ref<sky::SceneObject> MaskPlaceholder;
    sky::Ref<sky::SceneObject> LeftBraceletPlaceholder;
    sky::Ref<sky::SceneObject> RightBraceletPlaceholder;
    sky::Ref<sky::SceneObject> LeftHucklePlaceholder;
    sky::Ref<sky::SceneObject> RightHucklePlaceholder;
    sky::Ref<sky::SceneObject> LeftPalmPlaceholder;
    sky::Ref<sky::SceneObject> RightPalmPlaceholder;
    sky::Ref<sky::SceneObject> LeftToePlaceholder;
    sky::Ref<sky::SceneObject> RightToePlaceholder;
    SlotRenderer SlotRenderers;
    // Drawn where the loadout leaves every slot of a piece empty.
    std::vector<sky::Ref<GameItemClothes>> DefaultClotheses;
    sky::Ref<sky::SceneObject> LeftUpperArm;
    sky::Ref<sky::SceneObject> LeftForeArm;
    sky::Ref<sky::SceneObject> RightUpperArm;
    sky::Ref<sky::SceneObject> RightForeArm;
    sky::Ref<sky::SceneObject> Spine;
    sky::Ref<sky::SceneObject> Chest;
    sky::Ref<::Player> player;
    sky::Ref<sky::SceneObject> rootModel;
    std::string modPath; // from the rig's object to the skeleton root: "" or the model root's name + "/"

    // The attachment point of an accessory slot (Hat to RightToe); none for every other slot.
    sky::SceneObject* GetPlaceholder(SkinSlot slot) const;

    // Finds the owner and its model root, then finds (or makes, under their bones) the attachment points
    // and looks up the bones.
    void StuffFilling();
    void StuffFillingWithRoot(sky::SceneObject* rootMod);
    // A preview rig beside this one with the same points, renderers, default outfit and arm bones.
    class PreviewStuffHelper* CreatePreviewStuffHelper();

private:
    ::Player* FindOwner() const;
    void StuffFillingWith(sky::SceneObject* root);
    void FillPoints();
};

// The shop dummy's rig, which also shows weapons.
class PreviewStuffHelper : public StuffHelper {
public:
    sky::Ref<sky::SceneObject> PreviewWeaponPlaceholder;
};

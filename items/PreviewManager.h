#pragma once
// The shop's preview room: a small room with its own camera where a dummy of the hero wears the outfit
// looked at, holds the weapon looked at or stands beside the item. The camera travels between spots with
// a backdrop fade covering the jump; the dummy keeps a loadout of its own, apart from the player's.

#include "character/ShootinIKHandler.h"
#include "foundation/SceneInstance.h"
#include "items/GameItem.h"
#include "items/Loadout.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <optional>
#include <vector>

class PreviewStuffHelper;
class ShopItem;
namespace sky {
class Animator;
class Camera;
class Image;
class SceneObject;
class Transform;
} // namespace sky

namespace Game::Shop {

class PrevewAnimationController : public sky::Component {
public:
    using PreviewAnimType = ::PreviewAnimType;
    static constexpr const char* AnimationTypeParameter = "AnimationType";

    sky::Ref<sky::Animator> animator;
    PreviewAnimType currenAnimType = PreviewAnimType::None;
    int animationStateHash = 0;
    PreviewAnimType animationToPlay = PreviewAnimType::Rifle;

    // Writes the animator's pose parameter when the pose differs from the one set last.
    void SetPreviewAnimation(PreviewAnimType animaType);

    void Awake() override;
};

// The dummy's left hand on the grip of the weapon it holds.
class PreviewIKHandler : public sky::Component, public sky::IKReceiver, public LeftHandGrip {
public:
    void TurnThisShitOn() { DoIKAnimation = true; }
    void TurnThisShitOff() { DoIKAnimation = false; }

    void OnIKPass(sky::Animator& animator, int layer) override;
};

// Drag to spin the room's dummy; let go and the spin eases back to its idle speed.
class PreviewRotator : public sky::Component {
public:
    std::vector<sky::Ref<sky::SceneObject>> RotatableTransforms;
    float normalRotationSpeed = 0.1f; // degrees per frame
    float drug = 0.0f;
    float startRotationSpeed = 0.0f;
    float rotationSpeed = 1.0f;
    float x = 0.0f;
    std::vector<sky::Quaternion> defaultRotations;

    void ResetRotators();

    void Start() override;
    void Update() override;
};

struct CamPositionToTransform {
    PreviewCameraPositions CamPosition = PreviewCameraPositions::Сounter;
    sky::Ref<sky::SceneObject> CamTransform;
};
struct DummyPositionToTransform {
    PreviewDummyPositions DummyPosition = PreviewDummyPositions::None;
    sky::Ref<sky::SceneObject> DummyTransform;
};
struct ItemPositionToTransform {
    PreviewItemPositions ItemPosition = PreviewItemPositions::None;
    sky::Ref<sky::SceneObject> ItemTransform;
};

class PreviewManager : public sky::Component {
public:
    PreviewAnimType currentPreviewAnim = PreviewAnimType::None;
    sky::Ref<sky::SceneObject> ShopObject; // the room, shown only while the shop is open
    sky::Ref<sky::SceneObject> PreviewDummy;
    sky::Ref<sky::Camera> PreviewCamera;
    float CameraLerpMult = 1.0f;
    int FadeOutSpeedMultipler = 1;
    bool UseFadeOut = false;
    std::vector<CamPositionToTransform> CamPositionsToTransforms;
    std::vector<DummyPositionToTransform> DummyPositionsToTransforms;
    std::vector<ItemPositionToTransform> ItemPositionsToTransforms;
    sky::Ref<PrevewAnimationController> animController;
    sky::Ref<sky::SceneObject> currentPreviewObject; // the item model shown now
    sky::Ref<PreviewStuffHelper> previewHelper;
    sky::Ref<sky::SceneObject> cameraTargetTransform;
    bool needToMove = false;
    std::optional<Loadout> PreviewLoadout;
    sky::Ref<PreviewRotator> rotator;
    bool faded = false;
    sky::Ref<sky::Image> background;
    float currentAddCameraDistance = 0.0f;

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static PreviewManager* Instance();

    // The entry's spots, then the dummy dressed in the player's outfit with the item put on (or, with
    // showOrigin, the outfit alone), and its pose.
    void ShowItem(ShopItem* item, bool showOrigin);
    void OnShopOpening();
    void OnShopClosed();
    void ResetRotators();

    void MoveDummyTo(PreviewDummyPositions targetPosition, const sky::Vector3& offset);
    void MoveCameraTo(PreviewCameraPositions targetPosition, float addDistance);
    void SetNewItem(GameItem* item);
    void SetNewWeapon(GameItem* item);
    void SetNewClothes(GameItem* item);
    void SetNewAccessory(GameItem* item);
    void SetNewAbility(GameItem* item);
    void ShowDefaultPreview(GameItem* item);
    void AnimateDummy(GameItem* item);
    void ResetPreviewLoadout();
    static void CopyTransform(sky::Transform* from, sky::Transform* to);
    sky::SceneObject* GetTransform(PreviewItemPositions position) const;
    sky::SceneObject* GetTransform(PreviewDummyPositions position) const;
    sky::SceneObject* GetTransform(PreviewCameraPositions position) const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Clears the slots of what the player wears where the piece goes, then puts the piece on.
    void PutOnSkin(const GameItemSkin* skin);
    void MoveCamera();
    void FadeBackground();

    static inline SceneInstance<PreviewManager> instance;
};

} // namespace Game::Shop

namespace IKanimations {

// On a weapon's preview model at its fore-grip: while the model is shown the dummy's left hand holds it.
class PreviewHandTarget : public sky::Component {
public:
    sky::Ref<Game::Shop::PreviewIKHandler> IKHandler;
    sky::Ref<sky::SceneObject> LeftHandTargetOnPlayer;
    sky::Ref<sky::SceneObject> LeftHandHintOnWeapon;
    sky::Ref<sky::SceneObject> LeftHandHintOnPlayer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace IKanimations

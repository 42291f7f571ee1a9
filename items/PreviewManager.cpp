/*
 * Runs the shop's preview room, where a dummy tries on the chosen item while a camera travels to
 * the spot that suits it. ShowItem is the way in: it places dummy and camera, rebuilds a scratch
 * loadout from the hero's current skins, adds the item to it or places a model, dresses the dummy
 * and sets its pose. The hero's own loadout is only read. The camera's travel and the backdrop's
 * fade are spread over later frames in Update and share needToMove and faded. Small helper
 * components handle the pose, the left hand's grip and the spin.
 */
#include "items/PreviewManager.h"

#include "camera/CameraManager.h"
#include "character/PlayerManager.h"
#include "foundation/SceneLookup.h"
#include "items/GameItemAbility.h"
#include "items/PlayerStoreProfile.h"
#include "items/ShopElements.h"
#include "items/ShopManager.h"
#include "items/StuffHelper.h"
#include "items/StuffManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Game::Shop {

namespace {

constexpr const char* NoSpotText = "Для выбранной позиции не задан соответствующий трансформ!";

const char* const PreviewWeaponKeys[] = {"MeleeWeaponID", "AdditionalWeaponID", "MainWeaponID",
                                         "HeavyWeaponID", "UniversalWeaponID",  "SpecialWeaponID"};

// One search serves the item, dummy and camera tables; the member pointers say which field is the
// key and which the place. The first entry with the key wins, and its place may itself be empty,
// which gives null without a log line.
template <class Map, class Key, class Field>
sky::SceneObject* FindSpot(const std::vector<Map>& map, Key key, Key Map::*spot, Field Map::*transform) {
    for (const Map& entry : map)
        if (entry.*spot == key) return (entry.*transform).Get();
    sky::Log::Error(NoSpotText);
    return nullptr;
}

// A copy of the model under `parent`, at the local position and with no turn of its own.
sky::SceneObject* PlaceModel(const std::string& model, sky::SceneObject* parent, const sky::Vector3& at) {
    sky::SceneObject* copy = sky::Instantiate(model, sky::Vec3::zero, sky::Quat::Identity(), parent);
    if (!copy) return nullptr;
    copy->transform().SetLocalPosition(at);
    copy->transform().SetLocalRotation(sky::Quat::Identity());
    return copy;
}

} // namespace

// ---- pose

void PrevewAnimationController::Awake() {
    // An animator set beforehand is kept; otherwise the one on the same object is used.
    if (!animator) animator = GetComponent<sky::Animator>();
    animationStateHash = sky::Animator::StringToHash(AnimationTypeParameter);
    if (sky::Animator* a = animator.Get())
        currenAnimType = static_cast<PreviewAnimType>(a->GetInteger(animationStateHash));
}

void PrevewAnimationController::SetPreviewAnimation(PreviewAnimType animaType) {
    // The pose already playing is not sent again.
    if (animaType == currenAnimType) return;
    currenAnimType = animaType;
    if (sky::Animator* a = animator.Get()) a->SetInteger(animationStateHash, static_cast<int>(animaType));
}

// ---- left-hand grip

void PreviewIKHandler::OnIKPass(sky::Animator& animator, int) {
    // The hand is pulled only while the flag is up; PreviewHandTarget switches the handler on and
    // off with the weapon model that carries it.
    if (!DoIKAnimation) return;
    PullLeftHand(animator);
}

// ---- spin

void PreviewRotator::Start() {
    // A missing object still gets an entry, so that the index of a rotation matches the index of
    // its object in ResetRotators.
    defaultRotations.clear();
    for (const auto& rotatable : RotatableTransforms)
        defaultRotations.push_back(rotatable ? rotatable->transform().localRotation()
                                             : sky::Quat::Identity());
}

void PreviewRotator::Update() {
    drug = -sky::VirtualInput::GetAxis("Horizontal");
    if (drug != 0.0f) {
        // The speed follows the input directly: an axis of 0.5 gives drug = -0.5 and a speed of
        // -150. It is also kept as the start of the run-down after release.
        startRotationSpeed = rotationSpeed = drug * 300.0f;
        x = 0.0f;
    } else if (rotationSpeed != normalRotationSpeed) {
        // After release x grows by 0.01 a frame, so the speed slides in a straight line back to
        // normal in about 100 frames. At x = 0.5 it is halfway between the two.
        x += 0.01f;
        rotationSpeed =
            startRotationSpeed + (normalRotationSpeed - startRotationSpeed) * std::clamp(x, 0.0f, 1.0f);
    }
    for (const auto& rotatable : RotatableTransforms)
        if (sky::SceneObject* o = rotatable.Get()) o->transform().Rotate(sky::Vec3::up, rotationSpeed);
}

void PreviewRotator::ResetRotators() {
    rotationSpeed = normalRotationSpeed;
    // Before Start has run there are no stored rotations, and the second bound then leaves the
    // objects as they are.
    for (size_t i = 0; i < RotatableTransforms.size() && i < defaultRotations.size(); ++i)
        if (sky::SceneObject* o = RotatableTransforms[i].Get())
            o->transform().SetLocalRotation(defaultRotations[i]);
}

// ---- the room

PreviewManager* PreviewManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void PreviewManager::Awake() {
    instance.Register(this);
    sky::SceneObject* dummy = PreviewDummy.Get();
    if (dummy) {
        // Both helpers are looked up once on the dummy. Without a dummy they stay empty, and the
        // later steps that use them are skipped.
        animController = dummy->GetComponent<PrevewAnimationController>();
        previewHelper = dummy->GetComponent<PreviewStuffHelper>();
    }
    rotator = GetComponent<PreviewRotator>();

    const PlayerManager* players = PlayerManager::Find();
    const StuffHelper* origin = players ? players->DefaultStuffHelper() : nullptr;
    if (PreviewStuffHelper* preview = previewHelper.Get(); preview && origin) {
        // The dummy wears the same default clothes as the player's rig.
        preview->DefaultClotheses = origin->DefaultClotheses;
        const std::pair<sky::Ref<sky::SceneObject>, sky::Ref<sky::SceneObject>> points[] = {
            {origin->LeftBraceletPlaceholder, preview->LeftBraceletPlaceholder},
            {origin->RightBraceletPlaceholder, preview->RightBraceletPlaceholder},
            {origin->LeftHucklePlaceholder, preview->LeftHucklePlaceholder},
            {origin->RightHucklePlaceholder, preview->RightHucklePlaceholder},
            {origin->GlassPlaceholder, preview->GlassPlaceholder},
            {origin->HatPlaceholder, preview->HatPlaceholder},
            {origin->MaskPlaceholder, preview->MaskPlaceholder},
        };
        // Each accessory point takes the local placement it has on the player's rig, so that items
        // sit on the dummy as they do on the hero. Points missing on either side are passed over.
        for (const auto& [from, to] : points)
            if (from && to) CopyTransform(&from->transform(), &to->transform());
    }
    // This creates the scratch loadout, which the rest of the class dereferences without a check.
    ResetPreviewLoadout();
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->ShopOpeningEvent.Add(this, &PreviewManager::OnShopOpening);
        shop->ShopCloseningEvent.Add(this, &PreviewManager::OnShopClosed);
        background = shop->Links.Background;
    }
    // The room stays switched off until the shop's opening event.
    if (sky::SceneObject* room = ShopObject.Get()) room->SetActive(false);
}

void PreviewManager::OnDestroy() {
    if (ShopManager* shop = ShopManager::Instance()) {
        // The shop may outlive this object, so its events must stop pointing here.
        shop->ShopOpeningEvent.RemoveTarget(this);
        shop->ShopCloseningEvent.RemoveTarget(this);
    }
    instance.Unregister(this);
}

void PreviewManager::OnShopOpening() {
    if (sky::SceneObject* room = ShopObject.Get()) room->SetActive(true);
    // The preview camera's depth goes up to 2 while the shop is open, and the game's camera is
    // switched off below. OnShopClosed puts both back, with a depth of -2.
    if (sky::Camera* camera = PreviewCamera.Get()) camera->depth = 2.0f;
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetCameraStatus(false);
    if (PreviewRotator* spin = rotator.Get()) spin->ResetRotators();
}

void PreviewManager::OnShopClosed() {
    if (sky::SceneObject* room = ShopObject.Get()) room->SetActive(false);
    if (sky::Camera* camera = PreviewCamera.Get()) camera->depth = -2.0f;
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetCameraStatus(true);
}

void PreviewManager::ResetRotators() {
    if (PreviewRotator* spin = rotator.Get()) spin->ResetRotators();
}

void PreviewManager::ShowItem(ShopItem* item, bool showOrigin) {
    GameItem* gameItem = item ? item->GameItem.Get() : nullptr;
    if (!gameItem) return;
    const ::PreviewVariables& v = gameItem->PreviewVariables;
    // Dummy and camera are placed first, from the item's own preview settings, whether or not the
    // item itself is put on.
    MoveDummyTo(v.DummyPosition, v.PositionOffset);
    MoveCameraTo(v.CameraPosition, v.AdditionalCameraDistance);
    // The last item's model goes before a new one is placed, as only one is remembered for
    // removal.
    if (sky::SceneObject* shown = currentPreviewObject.Get()) sky::Engine::Get().Destroy(shown);
    currentPreviewObject.Reset();
    // This must come before SetNewItem, which writes into the loadout; done after it, the hero's
    // own skins would cover the item again.
    ResetPreviewLoadout();
    // With showOrigin the dummy shows just what the hero wears now, at the item's spot and in its
    // pose.
    if (!showOrigin) SetNewItem(gameItem);
    // Without a rig of its own the dressing would fall back to the player's.
    if (PreviewStuffHelper* rig = previewHelper.Get())
        if (StuffManager* stuff = StuffManager::Instance()) {
            // The rig is dressed from the scratch loadout, so the item shows on the dummy without
            // being put on the hero.
            stuff->UpdateAllAccesories(rig, &*PreviewLoadout);
            stuff->UpdateClothes(rig, &*PreviewLoadout);
        }
    AnimateDummy(gameItem);
}

void PreviewManager::MoveDummyTo(PreviewDummyPositions targetPosition, const sky::Vector3& offset) {
    sky::SceneObject* dummy = PreviewDummy.Get();
    if (!dummy) return;
    sky::SceneObject* spot = GetTransform(targetPosition);
    dummy->SetParent(spot, false);
    // Set after the new parent, since the offset is measured from the spot.
    dummy->transform().SetLocalPosition(offset);
    dummy->transform().SetLocalRotation(sky::Quat::Identity());
}

void PreviewManager::MoveCameraTo(PreviewCameraPositions targetPosition, float addDistance) {
    sky::SceneObject* spot = GetTransform(targetPosition);
    if (!spot) return;
    // Asking again for the same spot and distance doesn't restart the travel or the fade.
    if (spot == cameraTargetTransform.Get() && addDistance == currentAddCameraDistance) return;
    cameraTargetTransform = spot;
    currentAddCameraDistance = addDistance;
    needToMove = true;
    // A new travel lets the backdrop come up again, even if the last fade had already turned.
    faded = false;
}

void PreviewManager::SetNewItem(GameItem* item) {
    if (!item) return;
    // The type picks the handler, and each handler then checks by cast that the item really is of
    // that class.
    switch (item->Type) {
    case ItemsTypes::Weapon:
        SetNewWeapon(item);
        break;
    case ItemsTypes::Clothes:
        SetNewClothes(item);
        break;
    case ItemsTypes::Accessory:
        SetNewAccessory(item);
        break;
    case ItemsTypes::Ability:
        SetNewAbility(item);
        break;
    default:
        // Other types are shown as a bare model at their item spot, if they name one.
        if (!item->PreviewVariables.PreviewModel.empty())
            ShowDefaultPreview(item);
        else
            sky::Log::Info("Невозможно отобразить предмет, т.к не задана превью модель!");
        break;
    }
}

void PreviewManager::PutOnSkin(const GameItemSkin* skin) {
    Loadout& loadout = *PreviewLoadout;
    // What the hero wears in a wanted slot must come off whole. If a worn suit covers slots A and
    // B and the new skin takes only A, both are set to 0 here.
    for (SkinSlot slot : skin->OccupiedSlots)
        if (const auto* worn = dynamic_cast<const GameItemSkin*>(StuffManager::ItemInSkinSlot(slot)))
            for (SkinSlot wornSlot : worn->OccupiedSlots)
                loadout.Skin.Set(Loadout::KeyFromSkinSlot(wornSlot), 0);
    // The second pass comes after the clearing, which may have emptied these same slots. The
    // skin's ID goes into each slot it covers.
    for (SkinSlot slot : skin->OccupiedSlots)
        loadout.Skin.Set(Loadout::KeyFromSkinSlot(slot), skin->ID);
}

void PreviewManager::SetNewClothes(GameItem* item) {
    const auto* clothes = dynamic_cast<const GameItemClothes*>(item);
    if (!clothes) {
        sky::Log::Warning("Trying to preview unknown item as skin.");
        return;
    }
    PutOnSkin(clothes);
}

void PreviewManager::SetNewAccessory(GameItem* item) {
    const auto* accessory = dynamic_cast<const GameItemAccessory*>(item);
    if (!accessory) {
        sky::Log::Warning("Trying to preview unknown item as accessory.");
        return;
    }
    PutOnSkin(accessory);
}

void PreviewManager::SetNewWeapon(GameItem* item) {
    if (!dynamic_cast<GameItemWeapon*>(item)) {
        sky::Log::Warning("Trying to preview unknown item as weapon.");
        return;
    }
    PreviewStuffHelper* rig = previewHelper.Get();
    // A weapon doesn't touch the scratch loadout, whose weapon entries are created as 0; its model
    // is hung on the rig's weapon placeholder instead.
    sky::SceneObject* hand = rig ? rig->PreviewWeaponPlaceholder.Get() : nullptr;
    currentPreviewObject = PlaceModel(item->PreviewVariables.PreviewModel, hand, sky::Vec3::zero);
}

void PreviewManager::SetNewAbility(GameItem* item) {
    auto* ability = dynamic_cast<GameItemAbility*>(item);
    if (!ability) {
        sky::Log::Warning("Trying to preview unknown item as ability.");
        return;
    }
    // An ability is shown through the skins worn with it; both kinds end in PutOnSkin, and empty
    // references are passed over.
    for (const auto& skin : ability->RelatedSkins) {
        if (!skin) continue;
        if (dynamic_cast<GameItemAccessory*>(skin.Get()))
            SetNewAccessory(skin.Get());
        else
            SetNewClothes(skin.Get());
    }
    // A model of its own is shown as well as the skins, not in their place.
    if (!ability->PreviewVariables.PreviewModel.empty()) ShowDefaultPreview(ability);
}

void PreviewManager::ShowDefaultPreview(GameItem* item) {
    const ::PreviewVariables& v = item->PreviewVariables;
    // The model is remembered in currentPreviewObject, through which the next ShowItem removes it.
    currentPreviewObject = PlaceModel(v.PreviewModel, GetTransform(v.ItemPosition), v.PositionOffset);
}

void PreviewManager::AnimateDummy(GameItem* item) {
    currentPreviewAnim = item->PreviewVariables.PreviewAnimation;
    // The controller ignores a pose it already plays, so going through items with the same pose
    // doesn't disturb it.
    if (PrevewAnimationController* pose = animController.Get()) pose->SetPreviewAnimation(currentPreviewAnim);
}

void PreviewManager::ResetPreviewLoadout() {
    // The empty loadout is built once, with the weapon and skin keys at 0. Later calls only
    // refresh the skins.
    if (!PreviewLoadout) {
        Loadout fresh;
        for (const char* key : PreviewWeaponKeys)
            fresh.Weapons.Set(key, 0);
        for (const char* key : Loadout::SkinKeys())
            fresh.Skin.Set(key, 0);
        PreviewLoadout = std::move(fresh);
    }
    // The hero's stored skin IDs overwrite what an earlier preview left under the same keys.
    for (const auto& [key, id] : PlayerStoreProfile::CurrentLoadout.Skin.entries)
        PreviewLoadout->Skin.Set(key, id);
}

void PreviewManager::CopyTransform(sky::Transform* from, sky::Transform* to) {
    if (!from || !to) return;
    // Local values are copied because the two points hang under different rigs; world values would
    // put the dummy's point where the player stands.
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
}

sky::SceneObject* PreviewManager::GetTransform(PreviewItemPositions position) const {
    return FindSpot(ItemPositionsToTransforms, position, &ItemPositionToTransform::ItemPosition,
                    &ItemPositionToTransform::ItemTransform);
}

sky::SceneObject* PreviewManager::GetTransform(PreviewDummyPositions position) const {
    return FindSpot(DummyPositionsToTransforms, position, &DummyPositionToTransform::DummyPosition,
                    &DummyPositionToTransform::DummyTransform);
}

sky::SceneObject* PreviewManager::GetTransform(PreviewCameraPositions position) const {
    return FindSpot(CamPositionsToTransforms, position, &CamPositionToTransform::CamPosition,
                    &CamPositionToTransform::CamTransform);
}

// ---- travel and fade, per rendered frame at the fixed step's pace, so also while the game is paused

void PreviewManager::Update() {
    // Moving comes first, so the fade sees in the same frame whether the camera has arrived.
    if (needToMove) MoveCamera();
    if (UseFadeOut) FadeBackground();
}

void PreviewManager::MoveCamera() {
    sky::Camera* camera = PreviewCamera.Get();
    sky::SceneObject* spot = cameraTargetTransform.Get();
    // If the camera or the spot has gone, the travel ends, which also lets the backdrop clear.
    if (!camera || !spot) {
        needToMove = false;
        return;
    }
    sky::Transform& view = camera->transform();
    const sky::Transform& target = spot->transform();
    // The extra distance pulls the goal back along the way the camera looks now, so the goal
    // shifts while the camera is still turning.
    const sky::Vector3 goal = target.position() - view.forward() * currentAddCameraDistance;
    const float distance = sky::Vec3::Magnitude(view.position() - goal);
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from pushing acos out of its range.
    const float d = std::min(std::fabs(sky::Quat::Dot(view.rotation(), target.rotation())), 1.0f);
    // Twice the arc cosine of the dot is the angle between the rotations: a dot of 0.9 gives about
    // 51.7 degrees. Nearly equal rotations count as 0.
    const float angle = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * sky::Mathf::Rad2Deg;
    const bool mustTurn = angle > 1.0f;
    const float step = sky::Time::fixedDeltaTime() * CameraLerpMult;
    // Each frame closes a fixed part of the gap that is left. With a step of 0.1 a gap of 1
    // becomes 0.9, then 0.81; the clamp keeps the position from overshooting.
    const float t = std::clamp(step, 0.0f, 1.0f);
    if (distance > 0.01f) view.SetPosition(view.position() + (goal - view.position()) * t);
    if (mustTurn) view.SetRotation(sky::Quat::Slerp(view.rotation(), target.rotation(), step));
    // Both measures date from before this frame's step, so the travel ends one frame after the
    // camera gets within 0.01 and 1 degree.
    needToMove = distance > 0.01f || mustTurn;
}

void PreviewManager::FadeBackground() {
    sky::Image* backdrop = background.Get();
    if (!backdrop) return;
    // Held within 0 and 1, so a large multiplier can't carry the alpha past its goal.
    const float rate =
        std::clamp(sky::Time::fixedDeltaTime() * static_cast<float>(FadeOutSpeedMultipler), 0.0f, 1.0f);
    sky::Color color = backdrop->color;
    // While the camera travels, the backdrop closes over the view. At a rate of 0.1 the alpha goes
    // 0.1, 0.19, 0.271 and passes 0.95 on the 29th frame, which turns the fade round.
    if (needToMove && !faded) {
        color.a += (1.0f - color.a) * rate;
        if (color.a >= 0.95f) faded = true;
    } else {
        color.a += (0.0f - color.a) * rate;
        // The flag stays up while the backdrop is still visible. Below 0.05 it stays up only if
        // the camera is still moving, so one travel doesn't bring the backdrop up twice.
        faded = color.a >= 0.05f ? true : needToMove;
    }
    backdrop->color = color;
}

} // namespace Game::Shop

namespace IKanimations {

void PreviewHandTarget::OnEnable() {
    // The handler is looked up at each enabling, and the hand and hint targets are taken from it.
    // With none found, Update has no targets to move.
    IKHandler = sky::FindObjectOfType<Game::Shop::PreviewIKHandler>();
    Game::Shop::PreviewIKHandler* handler = IKHandler.Get();
    if (!handler) return;
    handler->TurnThisShitOn();
    LeftHandTargetOnPlayer = handler->leftIKHandTarget.Get();
    LeftHandHintOnPlayer = handler->leftIKHandHint.Get();
}

void PreviewHandTarget::OnDisable() {
    // The handler is held by reference, so one that went before this object is simply skipped.
    if (Game::Shop::PreviewIKHandler* handler = IKHandler.Get()) handler->TurnThisShitOff();
}

void PreviewHandTarget::Update() {
    // The hand target follows this object's position each frame, and the handler pulls the left
    // hand by it. Only the position is carried over, not the rotation.
    if (sky::SceneObject* target = LeftHandTargetOnPlayer.Get())
        target->transform().SetPosition(transform().position());
    const sky::SceneObject* onWeapon = LeftHandHintOnWeapon.Get();
    sky::SceneObject* hint = LeftHandHintOnPlayer.Get();
    // The hint moves only when both ends exist, so a weapon without a hint point leaves the
    // player's hint where it is.
    if (onWeapon && hint) hint->transform().SetPosition(onWeapon->transform().position());
}

} // namespace IKanimations

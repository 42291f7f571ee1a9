/*
 * Registers the builder of the preview scene and makes simple box models under template names. The
 * builder hangs the stands, camera spots, camera and dummy under an inactive root, fills the
 * PreviewManager's tables and the PreviewRotator's list with them, and activates the root last.
 * PreviewModelOf works apart from the scene: it registers a template with the engine and hands
 * back its name.
 */
#include "content/items/ShopRoom.h"

#include "content/Content.h"
#include "content/character/Hero.h"
#include "content/items/Outfits.h"
#include "content/scenes/SceneKit.h"
#include "items/PreviewManager.h"
#include "items/ShopManager.h"
#include "items/StuffHelper.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"

#include <memory>
#include <string>

namespace content {

using namespace sky;
using namespace Game::Shop;

namespace {

// A spot of the room at `position` facing toward `lookAt`.
SceneObject* Spot(const std::string& name, SceneObject* parent, Vector3 position, Vector3 lookAt) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(position);
    // Both points are in the parent's space, so their difference is a local direction: {11, 0, 0}
    // looking at {11, 0, -1} faces {0, 0, -1}. The points must differ, as a zero vector gives no
    // direction.
    o->transform().SetLocalRotation(Quat::LookRotation(lookAt - position));
    return o;
}

// One pose per preview kind, chosen by the integer "AnimationType".
std::shared_ptr<AnimatorController> PoseController() {
    AnimatorControllerBuilder b("PreviewDummy");
    b.Layer("Base").IKPass();
    b.Int(PrevewAnimationController::AnimationTypeParameter, 0);
    // The kind's integer value is its pose number, and the bound is inclusive. A kind numbered
    // above SuperKick would get no state or transition unless both loops are extended.
    for (int pose = 0; pose <= static_cast<int>(PreviewAnimType::SuperKick); ++pose)
        b.State("Pose" + std::to_string(pose));
    // Leaving from any state lets the pose change directly, whatever is playing; the parameter's
    // default of 0 selects Pose0.
    for (int pose = 0; pose <= static_cast<int>(PreviewAnimType::SuperKick); ++pose)
        b.AnyState("Pose" + std::to_string(pose))
            .Equals(PrevewAnimationController::AnimationTypeParameter, pose)
            .Duration(0.2f);
    return b.Build();
}

// The dummy: the hero's skeleton and outfit rig, with a weapon point in the right hand.
SceneObject* BuildDummy(SceneObject* parent) {
    SceneObject* dummy = SceneObject::Create("PreviewDummy", parent);
    auto* animator = dummy->AddComponent<Animator>(PoseController());
    // Unscaled time keeps the dummy moving even when the game's time scale is zero.
    animator->updateMode = Animator::UpdateMode::Unscaled;
    auto* pose = dummy->AddComponent<PrevewAnimationController>();
    pose->animator = animator;
    SceneObject* model = SceneObject::Create("Model", dummy);
    AddHumanRig(model);
    AddOutfitRig(*dummy, model);
    // The weapon point is a child of the bone so that it follows the arm. If the rig has no bone
    // of this name, the dummy is still built, without the point.
    if (SceneObject* forearm = model->FindDeep("forearm.R"))
        SceneObject::Create("WeaponsPlaceholder", forearm)
            ->transform()
            .SetLocalPosition({0.0f, 0.25f, 0.05f});
    // The left hand reaches for a held weapon's grip.
    auto* ik = dummy->AddComponent<PreviewIKHandler>();
    ik->anim = animator;
    // Both points hang under the dummy rather than the arm bones, so bending the arm does not drag
    // its own target along.
    ik->leftIKHandTarget = SceneObject::Create("LeftHandTarget", dummy);
    ik->leftIKHandHint = SceneObject::Create("LeftElbowHint", dummy);
    // AddOutfitRig must have put a StuffHelper on the dummy by now. The preview helper is made
    // from it, so that call has to come before its removal.
    auto* rig = dummy->GetComponent<StuffHelper>();
    rig->CreatePreviewStuffHelper();
    // Only the preview rig stays, so a lookup of the dummy's rig finds the one that shows weapons.
    Engine::Get().DestroyImmediate(rig);
    return dummy;
}

void BuildShopRoom() {
    SceneObject* root = InactiveRoot(ShopManager::ShopRoomScene);
    // Only the root is moved down; the positions below are local to the room and stay near zero.
    root->transform().SetPosition({0.0f, ShopRoomDepth, 0.0f});
    SceneObject* managerObject = SceneObject::Create("PreviewManager", root);
    auto* manager = managerObject->AddComponent<PreviewManager>();
    auto* rotator = managerObject->AddComponent<PreviewRotator>();
    SceneObject* room = SceneObject::Create("Room", root);
    manager->ShopObject = room;
    SceneObject* floor = SceneObject::Create("Floor", room);
    // The floor spans x from -6 to 18, under all three stands, and its top lies at -0.05 + 0.05 =
    // 0, the height the dummy stands on.
    floor->transform().SetLocalPosition({6.0f, -0.05f, 0.0f});
    AccessoryModel(*floor, {24.0f, 0.1f, 12.0f}, {0.3f, 0.3f, 0.35f, 1.0f});

    // The three stands: the wardrobe, the weapon rack with its counter, the garage.
    const Vector3 wardrobe{0.0f, 0.0f, 0.0f}, weaponry{6.0f, 0.0f, 0.0f}, garage{14.0f, 0.0f, 0.0f};
    const Vector3 chest{0.0f, 1.3f, 0.0f};
    SceneObject* wardrobeSpot = Spot("DummyWardrobe", room, wardrobe, wardrobe + Vec3::back);
    SceneObject* weaponrySpot = Spot("DummyWeaponry", room, weaponry, weaponry + Vec3::back);
    // The dummy's spot is 3 to the side of the garage item, at x = 11 against 14, so the two do
    // not overlap.
    SceneObject* garageSpot =
        Spot("DummyGarage", room, garage + Vector3{-3.0f, 0.0f, 0.0f}, garage + Vector3{-3.0f, 0.0f, -1.0f});
    SceneObject* counter = Spot("ItemCounter", room, weaponry + Vector3{1.5f, 1.0f, 0.0f},
                                weaponry + Vector3{1.5f, 1.0f, -1.0f});
    SceneObject* garageItem = Spot("ItemGarage", room, garage, garage + Vec3::back);
    manager->DummyPositionsToTransforms = {{PreviewDummyPositions::Wardrobe, wardrobeSpot},
                                           {PreviewDummyPositions::Weaponry, weaponrySpot},
                                           {PreviewDummyPositions::Garage, garageSpot}};
    // The first letter of Сounter is Cyrillic here and in the camera list, so typing the name with
    // a Latin C will not match it.
    manager->ItemPositionsToTransforms = {{PreviewItemPositions::Сounter, counter},
                                          {PreviewItemPositions::Garage, garageItem}};

    // The camera's spots, each facing what it shows from the front.
    const Vector3 front{0.0f, 0.0f, -3.5f};
    using C = PreviewCameraPositions;
    // Keep the entries in the order of the enumerator values, because the starting spot is later
    // fetched by using the value as an index: Wardrobe is second here, so its value must be 1.
    // Positions are local to the room; CamWardrobe works out at {0, 1.3, -3.5}, looking at {0, 1,
    // 0}.
    const struct {
        C spot;
        const char* name;
        Vector3 at, lookAt;
    } cameraSpots[] = {
        {C::Сounter, "CamCounter", counter->transform().localPosition() + Vector3{0.0f, 0.2f, -2.0f},
         counter->transform().localPosition()},
        {C::Wardrobe, "CamWardrobe", wardrobe + chest + front, wardrobe + Vector3{0.0f, 1.0f, 0.0f}},
        {C::Weaponry, "CamWeaponry", weaponry + chest + front, weaponry + Vector3{0.0f, 1.1f, 0.0f}},
        {C::Garage, "CamGarage", garage + Vector3{0.0f, 2.5f, -8.0f}, garage + Vector3{0.0f, 0.8f, 0.0f}},
        {C::WardrobeHead, "CamWardrobeHead", wardrobe + Vector3{0.0f, 1.7f, -1.5f},
         wardrobe + Vector3{0.0f, 1.65f, 0.0f}},
        {C::WardrobeLegs, "CamWardrobeLegs", wardrobe + Vector3{0.0f, 0.6f, -2.0f},
         wardrobe + Vector3{0.0f, 0.5f, 0.0f}},
        {C::GarageRobot, "CamGarageRobot", garage + Vector3{0.0f, 4.0f, -10.0f},
         garage + Vector3{0.0f, 2.0f, 0.0f}},
        {C::CounterHigh, "CamCounterHigh", counter->transform().localPosition() + Vector3{0.0f, 1.2f, -1.8f},
         counter->transform().localPosition()},
    };
    for (const auto& c : cameraSpots)
        manager->CamPositionsToTransforms.push_back({c.spot, Spot(c.name, room, c.at, c.lookAt)});

    SceneObject* cameraObject = SceneObject::Create("PreviewCamera", room);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->depth = -2.0f;
    // The room lies 400 below height zero, so a range of 100 keeps the city out of the picture.
    camera->farClipPlane = 100.0f;
    const Transform& first =
        manager->CamPositionsToTransforms[static_cast<int>(C::Wardrobe)].CamTransform->transform();
    // Local values can be copied directly because the camera and its spots share the same parent.
    // The camera thus starts in front of the wardrobe, where the dummy is placed too.
    cameraObject->transform().SetLocalPosition(first.localPosition());
    cameraObject->transform().SetLocalRotation(first.localRotation());
    manager->PreviewCamera = camera;
    manager->CameraLerpMult = 5.0f;
    manager->FadeOutSpeedMultipler = 8;
    manager->UseFadeOut = true;

    manager->PreviewDummy = BuildDummy(wardrobeSpot);
    // The stands are turned rather than the things on them, so whatever is parented to a stand
    // turns with it.
    rotator->RotatableTransforms = {wardrobeSpot, weaponrySpot, garageSpot, counter, garageItem};
    // Activation comes last so that the components find their tables and references filled when
    // they wake.
    root->SetActive(true);
}

} // namespace

// The name depends on the prefab alone, so the first call fixes the model: a later call with
// another size or grip choice returns the same name and changes nothing. The size is captured by
// value because the template may be built after the caller's vector is gone.
std::string PreviewModelOf(const std::string& prefab, const Vector3& size, bool withGrip) {
    const std::string name = "Preview/" + prefab;
    if (!Engine::HasTemplate(name))
        Engine::RegisterTemplate(name, [size, withGrip](SceneObject& o) {
            AccessoryModel(o, size, {0.6f, 0.6f, 0.65f, 1.0f});
            if (!withGrip) return;
            // The fore-grip, two thirds of the way to the muzzle, with the elbow's hint below it.
            SceneObject* grip = SceneObject::Create("Grip", &o);
            // The box is centred on its origin, so z / 6 is two thirds from the rear: with a
            // length of 0.9 the grip sits at 0.15, which is 0.6 from the rear end at -0.45.
            grip->transform().SetLocalPosition({0.0f, -0.05f, size.z / 6.0f});
            SceneObject* hint = SceneObject::Create("ElbowHint", grip);
            hint->transform().SetLocalPosition({-0.2f, -0.3f, -0.2f});
            // The hint is a child of the grip, so hand and elbow targets move together with the
            // weapon.
            grip->AddComponent<IKanimations::PreviewHandTarget>()->LeftHandHintOnWeapon = hint;
        });
    return name;
}

} // namespace content

// The same constant names the scene here and its root in the builder, so the two cannot drift
// apart.
CONTENT_REGISTER {
    sky::Engine::RegisterScene(ShopManager::ShopRoomScene, content::BuildShopRoom);
}

#include "content/camera/CameraRig.h"

#include "camera/CameraCollision.h"
#include "camera/CameraManager.h"
#include "camera/CarConfig.h"
#include "camera/CollisionConfig.h"
#include "camera/DeadCameraMode.h"
#include "camera/DeadConfig.h"
#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "camera/EmptyCameraMode.h"
#include "camera/FlyCameraMode.h"
#include "camera/FlyConfig.h"
#include "camera/LookAtCameraMode.h"
#include "camera/PostEffectDrawingCrosshatch.h"
#include "camera/ShopCameraMode.h"
#include "camera/ThirdPersonCameraMode.h"
#include "camera/ThirdPersonConfig.h"
#include "camera/UnderwaterEffect.h"
#include "camera/VehicleCameraMode.h"
#include "character/Tweener.h"
#include "content/scenes/SceneKit.h"
#include "controls/InputManager.h"
#include "controls/ThirdPersonInput.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

using sky::SceneObject;

namespace content {

namespace {

// A mode's own object under the rig: its tuning first (the mode takes it up when it starts), then the mode.
template <class Mode, class Tuning = void> Mode* AddMode(SceneObject* rig, const char* name) {
    SceneObject* o = SceneObject::Create(name, rig);
    if constexpr (!std::is_void_v<Tuning>) o->AddComponent<Tuning>();
    return o->AddComponent<Mode>();
}

// The hero's effects with their authored feel; the kit's other kinds are made when something asks.
void AddEffects(SceneObject* rig) {
    SceneObject* o = SceneObject::Create("CameraEffects", rig);
    auto* host = o->AddComponent<EffectManager>();

    auto* sprint = o->AddComponent<SprintShake>();
    sprint->Size = 0.6f;
    sprint->Speed = 12.0f;

    // A hard landing: a short firm push into a well-damped spring.
    auto* fall = o->AddComponent<Fall>();
    fall->Mass = 1.0f;
    fall->Distance = 0.0f;
    fall->Strength = 60.0f;
    fall->Damping = 8.0f;
    fall->Force = 3.0f;
    fall->ForceFrames = 4;
    fall->Length = 1.2f;
    fall->FadeIn = 0.05f;
    fall->FadeOut = 0.6f;

    // Each shot: a quick tip up and a slower way back; the weapon sets the angle.
    auto* kick = o->AddComponent<FireKick>();
    kick->KickTime = 0.05f;
    kick->Length = 0.25f;
    kick->FadeIn = 0.0f;
    kick->FadeOut = 0.0f;

    for (CameraEffect* effect : {static_cast<CameraEffect*>(sprint), static_cast<CameraEffect*>(fall),
                                 static_cast<CameraEffect*>(kick)})
        host->Register(effect);
}

} // namespace

SceneObject* BuildCameraRig(SceneObject* target) {
    SceneObject* rig = InactiveRoot("GameCamera");

    SceneObject* input = SceneObject::Create("CameraInput", rig);
    input->AddComponent<InputManager>();
    input->AddComponent<ThirdPersonInput>();
    SceneObject::Create("Tweener", rig)->AddComponent<Tweener>();

    // The director registers the modes beside its own object, so they come first.
    auto* thirdPerson = AddMode<ThirdPersonCameraMode, ThirdPersonConfig>(rig, "ThirdPerson");
    AddMode<ThirdPersonCameraModeBIG, ThirdPersonConfigBIG>(rig, "ThirdPersonBig");
    AddMode<VehicleCameraMode, CarConfig>(rig, "Vehicle");
    AddMode<FlyCameraMode, FlyConfig>(rig, "Fly");
    AddMode<DeadCameraMode, DeadConfig>(rig, "Dead");
    AddMode<LookAtCameraMode, LookAtConfig>(rig, "LookAt");
    AddMode<EmptyCameraMode, EmptyConfig>(rig, "Empty");
    auto* shop = AddMode<ShopCameraMode>(rig, "Shop");
    shop->Indent = {0.0f, 1.2f, 3.5f};
    shop->CameraSpeed = 3.0f;

    SceneObject* cameraObject = SceneObject::Create("Camera", rig);
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(target->transform().position() + sky::Vector3(0.0f, 3.0f, -6.0f));
    auto* camera = cameraObject->AddComponent<sky::Camera>();
    cameraObject->AddComponent<CollisionConfig>();
    cameraObject->AddComponent<CameraCollision>();
    cameraObject->AddComponent<PostEffectDrawingCrosshatch>();
    auto* director = cameraObject->AddComponent<CameraManager>();
    director->ViewCamera = camera;
    director->ActivateModeOnStart = thirdPerson;
    director->CameraTarget = target;

    AddEffects(rig);
    SceneObject::Create("UnderwaterView", rig)->AddComponent<UnderwaterEffect>();
    rig->SetActive(true);
    return rig;
}

} // namespace content

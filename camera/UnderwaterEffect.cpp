#include "camera/UnderwaterEffect.h"

#include "camera/CameraManager.h"
#include "foundation/QualityManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/graphics/RenderState.h"

using sky::RenderState;

sky::Ref<UnderwaterEffect> UnderwaterEffect::instance;

namespace {

// The camera must be this far below the surface before the view switches on.
constexpr float kSurfaceMargin = 0.1f;

} // namespace

UnderwaterEffect* UnderwaterEffect::Instance() {
    if (auto* registered = instance.Get()) return registered;
    if (!sky::Engine::Current()) return nullptr;
    UnderwaterEffect* found = sky::FindObjectOfType<UnderwaterEffect>();
    instance = found;
    return found;
}

void UnderwaterEffect::Awake() {
    instance = this;
    noramalColor = RenderState::fogColor();
}

void UnderwaterEffect::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void UnderwaterEffect::Update() {
    if (!camera) {
        auto* director = CameraManager::Instance();
        camera = director && director->ViewCamera ? director->ViewCamera.Get() : sky::Camera::main();
    }
    sky::Camera* view = camera.Get();
    if (!view) return;

    if (depth >= view->transform().position().y + kSurfaceMargin) {
        if (!effectEnabled) SwitchOn(*view);
    } else {
        if (effectEnabled) SwitchOff();
        // The surface sensor reports the water every frame the hero is at it; a height it reported earlier
        // somewhere else must not switch the view on.
        depth = NoWater;
    }
}

void UnderwaterEffect::OnDisable() {
    if (effectEnabled) SwitchOff();
}

void UnderwaterEffect::SwitchOn(sky::Camera& view) {
    RenderState::SetFogEndDistance(FogStartDistance);
    RenderState::SetFogStartDistance(FogStartDistance * 0.25f);
    RenderState::SetFogColor(FogColor);
    view.clearFlags = sky::CameraClearFlags::SolidColor;
    view.backgroundColor = FogColor;
    effectEnabled = true;
}

void UnderwaterEffect::SwitchOff() {
    RenderState::SetFogColor(noramalColor);
    // The fog of the quality as it is now: a quality chosen while under water holds once out of it.
    QualityManager::ChangeFog(false);
    if (auto* view = camera.Get()) view->clearFlags = sky::CameraClearFlags::Skybox;
    effectEnabled = false;
    depth = NoWater;
}

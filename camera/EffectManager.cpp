/*
 * Runs the playing camera effects on top of the mode's pose and can undo their combined offset.
 * PostUpdate records the camera's local pose before the first playing effect and after the last
 * one. TakeBack compares the camera with the later pose and, if they match, restores the earlier
 * one, so it has to run before the mode reads the camera again.
 */
#include "camera/EffectManager.h"

#include "camera/CameraManager.h"
#include "camera/KitEffects.h"
#include "platform/core/Transform.h"

#include <algorithm>

sky::Ref<EffectManager> EffectManager::instance;

CameraEffect* EffectManager::Create(CameraEffects::Type type) {
    using CameraEffects::Type;
    switch (type) {
    case Type::Explosion:
        return Create<ExplosionCFX>();
    case Type::Stomp:
        return Create<Stomp>();
    case Type::Earthquake:
        return Create<Earthquake>();
    case Type::Yes:
        return Create<Yes>();
    case Type::No:
        return Create<No>();
    case Type::FireKick:
        return Create<FireKick>();
    case Type::SprintShake:
        return Create<SprintShake>();
    }
    return nullptr;
}

void EffectManager::Register(CameraEffect* effect) {
    if (!effect) return;
    // A second entry would run the effect twice per frame.
    if (std::find(effects.begin(), effects.end(), effect) != effects.end()) return;
    effects.emplace_back(effect);
}

void EffectManager::Delete(CameraEffect* effect) {
    auto it = std::find(effects.begin(), effects.end(), effect);
    // The null test keeps a null argument from erasing an entry that has itself become null.
    if (effect && it != effects.end()) effects.erase(it);
}

void EffectManager::StopAll() {
    // Iterates over a copy, so a Stop that changes the list can't invalidate the loop.
    auto snapshot = effects;
    for (auto& effect : snapshot)
        if (effect) effect->Stop();
}

EffectManager::Pose EffectManager::PoseOf(const sky::Camera& camera) {
    return {camera.transform().localPosition(), camera.transform().localRotation()};
}

void EffectManager::PostUpdate() {
    CameraManager* director = CameraManager::Instance();
    sky::Camera* view = director && director->ViewCamera ? director->ViewCamera.Get() : sky::Camera::main();
    // Stays null when no effect plays, which makes the next TakeBack do nothing.
    shaken = nullptr;
    // A snapshot (in a reused list): an effect may delete itself or another one while it runs.
    running.assign(effects.begin(), effects.end());
    for (auto& effect : running) {
        if (!effect || !effect->Playing()) continue;
        // Saved once, before the first playing effect, so a single restore removes the offsets of
        // all of them.
        if (view && !shaken) {
            placed = PoseOf(*view);
            shaken = view;
        }
        effect->PostUpdate();
    }
    if (view && shaken) shown = PoseOf(*view);
}

void EffectManager::TakeBack() {
    sky::Camera* view = shaken.Get();
    // Cleared at once, so a second call can't restore the same pose again.
    shaken = nullptr;
    if (!view) return;
    const Pose now = PoseOf(*view);
    if (now.position != shown.position || now.rotation != shown.rotation) return;
    view->transform().SetLocalPosition(placed.position);
    view->transform().SetLocalRotation(placed.rotation);
}

void EffectManager::OnDestroy() {
    // Destroying an older manager leaves a newer instance in place.
    if (instance.Get() == this) instance = nullptr;
}

#include "camera/EffectManager.h"

#include "camera/KitEffects.h"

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
    if (std::find(effects.begin(), effects.end(), effect) != effects.end()) return;
    effects.emplace_back(effect);
}

void EffectManager::Delete(CameraEffect* effect) {
    auto it = std::find(effects.begin(), effects.end(), effect);
    if (effect && it != effects.end()) effects.erase(it);
}

void EffectManager::StopAll() {
    auto snapshot = effects;
    for (auto& effect : snapshot)
        if (effect) effect->Stop();
}

void EffectManager::PostUpdate() {
    // A snapshot: an effect may delete itself or another one while it runs.
    auto snapshot = effects;
    for (auto& effect : snapshot)
        if (effect && effect->Playing()) effect->PostUpdate();
}

void EffectManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

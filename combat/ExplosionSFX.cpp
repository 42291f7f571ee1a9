/*
 * Plays the blast's sound first, then shows it in one of two ways. A template name brings a copy
 * from the pool that goes back after PrefabDestructTime; an empty name moves this object to the
 * point and fires the emitters gathered in Awake.
 */
#include "combat/ExplosionSFX.h"

#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "platform/graphics/ParticleSystem.h"

void ExplosionSFX::Awake() {
    s_instance.Register(this);
    for (auto* system : sceneObject()->GetComponentsInChildren<sky::ParticleSystem>(true))
        emmiters.emplace_back(system);
}

void ExplosionSFX::Emit(const sky::Vector3& pos, const std::string& prefub) {
    Emit(pos, prefub, nullptr, 1.0f);
}

void ExplosionSFX::Emit(const sky::Vector3& pos, const std::string& prefub,
                        std::shared_ptr<sky::AudioClip> customSound, float customVolume) {
    ExplosionPrefab = prefub;
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        // A custom clip replaces the shared explosion sound, and customVolume counts only for that
        // clip.
        if (customSound)
            sounds->PlaySoundAtPoint(pos, std::move(customSound), customVolume);
        else
            sounds->PlaySoundAtPoint(pos, TypeOfSound::Explosion);
    }
    // With a template the shared object stays where it is and its own emitters keep silent.
    if (!prefub.empty()) {
        EmitExplosionPrefab(pos, prefub);
        return;
    }
    transform().SetPosition(pos);
    for (auto& emitter : emmiters)
        if (sky::ParticleSystem* system = emitter.Get()) system->Emit(1);
}

void ExplosionSFX::EmitExplosionPrefab(const sky::Vector3& pos, const std::string& prefab) {
    // Without a pool nothing is shown, though the sound has already been played.
    if (!PoolManager::HasInstance()) return;
    PoolManager& pool = PoolManager::Instance();
    // The pool's own delayed return never reaches a later take of the same copy.
    if (sky::SceneObject* effect = pool.GetFromPool(prefab, pos, sky::Quat::Identity()))
        pool.ReturnToPoolWithDelay(effect, PrefabDestructTime);
}

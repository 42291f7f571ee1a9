/*
 * Shows hits by moving a shared component to the point and emitting from its particle systems, and
 * animates a ground marker. BloodSFX and SparksSFX gather their systems and register themselves in
 * Awake, so Emit has nothing of its own to fire before that. RTSProjector is started by Project,
 * after which Update counts timeout down and derives the field of view from it.
 */
#include "combat/HitEffects.h"

#include "foundation/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/ParticleSystem.h"

void BaseHitEffect::Emit(const sky::Vector3& pos) {
    transform().SetPosition(pos);
    for (auto& ps : m_Particles)
        if (ps) ps->Emit(countEmit);
}

void BloodSFX::Awake() {
    const auto found = sceneObject()->GetComponentsInChildren<sky::ParticleSystem>(true);
    emmiters.assign(found.begin(), found.end());
    s_instance.Set(this);
}

void BloodSFX::Emit(const sky::Vector3& pos) {
    transform().SetPosition(pos);
    // Template names take the place of the component's own emitters: one is picked at random for
    // each hit.
    if (!BloodSFXPrefabs.empty()) {
        const auto& name = BloodSFXPrefabs[static_cast<size_t>(
            sky::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size())))];
        auto& pool = PoolManager::Instance();
        if (auto* o = pool.GetFromPool(name, pos, sky::Quat::Identity()))
            pool.ReturnToPoolWithDelay(o, DestructPrefabTime);
        return;
    }
    for (auto& ps : emmiters)
        if (ps) ps->Emit(1);
}

void SparksSFX::Awake() {
    const auto found = sceneObject()->GetComponentsInChildren<sky::ParticleSystem>(true);
    emmiters.assign(found.begin(), found.end());
    s_instance.Set(this);
}

void SparksSFX::Emit(const sky::Vector3& pos) {
    transform().SetPosition(pos);
    for (auto& ps : emmiters)
        if (ps) ps->Emit(1);
}

void RTSProjector::Awake() {
    s_instance.Set(this);
}

void RTSProjector::Update() {
    timeout -= sky::Time::deltaTime();
    // Testing AnimTimeout as well keeps the division below from being by zero.
    if (timeout > 0.0f && AnimTimeout > 0.0f) {
        float t = timeout / AnimTimeout;
        // Folds the countdown into two equal falls. With the defaults, t from 1 to just above 0.5
        // narrows the view from 30 towards 10, then it jumps back to 30 and narrows again; t =
        // 0.75 gives u = 0.25 and a view of 20.
        float u = t > 0.5f ? t - 0.5f : t;
        fieldOfView = FovMin + 2.0f * u * (FovMax - FovMin);
    } else {
        fieldOfView = FovMax;
    }
}

void RTSProjector::Project(const sky::Vector3& pos, const sky::Color& c) {
    color = c;
    projectorEnabled = true;
    fieldOfView = FovMax;
    timeout = AnimTimeout;
    transform().SetPosition(pos + sky::Vec3::up * Distance);
}

#include "combat/HitEffects.h"

#include "foundation/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/ParticleSystem.h"

BloodHitEffect* BloodHitEffect::s_instance = nullptr;
SparksHitEffect* SparksHitEffect::s_instance = nullptr;
BloodSFX* BloodSFX::s_instance = nullptr;
SparksSFX* SparksSFX::s_instance = nullptr;
RTSProjector* RTSProjector::s_instance = nullptr;

template <class T> static void Unregister(T*& slot, T* self) {
    if (slot == self) slot = nullptr;
}

BloodHitEffect::~BloodHitEffect() {
    Unregister(s_instance, this);
}
SparksHitEffect::~SparksHitEffect() {
    Unregister(s_instance, this);
}
BloodSFX::~BloodSFX() {
    Unregister(s_instance, this);
}
SparksSFX::~SparksSFX() {
    Unregister(s_instance, this);
}
RTSProjector::~RTSProjector() {
    Unregister(s_instance, this);
}

void BaseHitEffect::Emit(const sky::Vector3& pos) {
    transform().SetPosition(pos);
    for (auto* ps : m_Particles)
        if (ps) ps->Emit(countEmit);
}

void BloodSFX::Awake() {
    emmiters = sceneObject()->GetComponentsInChildren<sky::ParticleSystem>(true);
    s_instance = this;
}

void BloodSFX::Emit(const sky::Vector3& pos) {
    transform().SetPosition(pos);
    if (!BloodSFXPrefabs.empty()) {
        const auto& name = BloodSFXPrefabs[static_cast<size_t>(
            sky::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size())))];
        auto& pool = PoolManager::Instance();
        if (auto* o = pool.GetFromPool(name, pos, sky::Quat::Identity()))
            pool.ReturnToPoolWithDelay(o, DestructPrefabTime);
        return;
    }
    for (auto* ps : emmiters)
        ps->Emit(1);
}

void SparksSFX::Awake() {
    emmiters = sceneObject()->GetComponentsInChildren<sky::ParticleSystem>(true);
    s_instance = this;
}

void SparksSFX::Emit(const sky::Vector3& pos) {
    transform().SetPosition(pos);
    for (auto* ps : emmiters)
        ps->Emit(1);
}

void RTSProjector::Awake() {
    s_instance = this;
}

void RTSProjector::Update() {
    timeout -= sky::Time::deltaTime();
    if (timeout > 0.0f && AnimTimeout > 0.0f) {
        float t = timeout / AnimTimeout;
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

#pragma once
// Shared hit effects: one scene component per kind jumps to the hit point and emits; nothing is spawned
// per hit. Also the plain emitters and the ground marker of the click-to-move controller.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace sky {
class ParticleSystem;
}

class BaseHitEffect : public sky::Component {
public:
    std::vector<sky::Ref<sky::ParticleSystem>> m_Particles;
    int countEmit = 1;
    virtual void Emit(const sky::Vector3& pos);
};

class BloodHitEffect : public BaseHitEffect {
public:
    static BloodHitEffect* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance.Set(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

private:
    static inline SceneInstance<BloodHitEffect> s_instance;
};

class SparksHitEffect : public BaseHitEffect {
public:
    static SparksHitEffect* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance.Set(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

private:
    static inline SceneInstance<SparksHitEffect> s_instance;
};

class BloodSFX : public sky::Component {
public:
    static constexpr float DestructPrefabTime = 5.0f;
    static BloodSFX* Instance() { return s_instance.Get(); }
    std::vector<std::string> BloodSFXPrefabs; // template names
    std::vector<sky::Ref<sky::ParticleSystem>> emmiters;
    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }
    void Emit(const sky::Vector3& pos);

private:
    static inline SceneInstance<BloodSFX> s_instance;
};

class SparksSFX : public sky::Component {
public:
    static SparksSFX* Instance() { return s_instance.Get(); }
    std::vector<sky::Ref<sky::ParticleSystem>> emmiters;
    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }
    void Emit(const sky::Vector3& pos);

private:
    static inline SceneInstance<SparksSFX> s_instance;
};

// A marker cast onto the ground; pulses twice from full size when placed.
class RTSProjector : public sky::Component {
public:
    static RTSProjector* Instance() { return s_instance.Get(); }
    float AnimTimeout = 1.0f;
    float Distance = 5.0f;
    float FovMax = 30.0f;
    float FovMin = 10.0f;
    float timeout = 0.0f;
    // The projector's state (engine projectors are not modelled beyond these).
    bool projectorEnabled = false;
    float fieldOfView = 30.0f;
    sky::Color color = sky::Color::White();

    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }
    void Update() override;
    void Enable() { projectorEnabled = true; }
    void Disable() { projectorEnabled = false; }
    void Project(const sky::Vector3& pos, const sky::Color& c);

private:
    static inline SceneInstance<RTSProjector> s_instance;
};

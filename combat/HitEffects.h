#pragma once
// Shared hit effects: one scene component per kind jumps to the hit point and emits; nothing is spawned
// per hit. Also the plain emitters and the ground marker of the click-to-move controller.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace sky {
class ParticleSystem;
}

class BaseHitEffect : public sky::Component {
public:
    std::vector<sky::ParticleSystem*> m_Particles;
    int countEmit = 1;
    virtual void Emit(const sky::Vector3& pos);
};

class BloodHitEffect : public BaseHitEffect {
public:
    ~BloodHitEffect() override;
    static BloodHitEffect* Instance() { return s_instance; }
    void Awake() override { s_instance = this; }

private:
    static BloodHitEffect* s_instance;
};

class SparksHitEffect : public BaseHitEffect {
public:
    ~SparksHitEffect() override;
    static SparksHitEffect* Instance() { return s_instance; }
    void Awake() override { s_instance = this; }

private:
    static SparksHitEffect* s_instance;
};

class BloodSFX : public sky::Component {
public:
    static constexpr float DestructPrefabTime = 5.0f;
    ~BloodSFX() override;
    static BloodSFX* Instance() { return s_instance; }
    std::vector<std::string> BloodSFXPrefabs; // template names
    std::vector<sky::ParticleSystem*> emmiters;
    void Awake() override;
    void Emit(const sky::Vector3& pos);

private:
    static BloodSFX* s_instance;
};

class SparksSFX : public sky::Component {
public:
    ~SparksSFX() override;
    static SparksSFX* Instance() { return s_instance; }
    std::vector<sky::ParticleSystem*> emmiters;
    void Awake() override;
    void Emit(const sky::Vector3& pos);

private:
    static SparksSFX* s_instance;
};

// A marker cast onto the ground; pulses twice from full size when placed.
class RTSProjector : public sky::Component {
public:
    ~RTSProjector() override;
    static RTSProjector* Instance() { return s_instance; }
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
    void Update() override;
    void Enable() { projectorEnabled = true; }
    void Disable() { projectorEnabled = false; }
    void Project(const sky::Vector3& pos, const sky::Color& c);

private:
    static RTSProjector* s_instance;
};

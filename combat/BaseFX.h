#pragma once
// Timed visual effects: switched on for a duration (a stackable one extends its end instead of
// restarting it) and switched off again. Buffs and effect areas start and stop them; they stop themselves
// once their time is up.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class ParticleSystem;
class SceneObject;
class SphereCollider;
class TrailRenderer;
} // namespace sky

class BaseFX : public sky::Component {
public:
    bool DebugLog = false;
    float EffectDuration = 5.0f; // 0: no automatic stop
    bool StackableDuration = false;

    bool IsActive() const { return effectIsActive; }
    float TimeToStop() const { return timeToStop; }

    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    virtual void ActivateFX() {}
    virtual void DeactivateFX() {}
    void CheckAutoStop();

protected:
    float activationTime = 0.0f; // not read
    bool effectIsActive = false;
    float timeToStop = 0.0f;
    int currStacks = 0; // not read
};

// Particle systems played while the effect runs.
class BaseParticlesVFX : public BaseFX {
public:
    bool DebugLog_BaseParticlesVFX = false;
    std::vector<sky::Ref<sky::ParticleSystem>> ParticleEffects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};

// Adds one-shot bursts, one particle from each system as the effect starts.
class BaseComboVFX : public BaseParticlesVFX {
public:
    bool DebugLog_BaseComboVFX = false;
    std::vector<sky::Ref<sky::ParticleSystem>> OneshotParticles;

    void ActivateFX() override;
};

// Adds trails whose objects are shown while the effect runs.
class TrailedComboVFX : public BaseComboVFX {
public:
    bool DebugLog_TrailedComboVFX = false;
    std::vector<sky::Ref<sky::TrailRenderer>> Trails;

    void ActivateFX() override;
    void DeactivateFX() override;
};

// Objects shown while the effect runs.
class BaseObjectsVFX : public BaseFX {
public:
    bool DebugLog_BaseObjectsVFX = false;
    std::vector<sky::Ref<sky::SceneObject>> EffectObjects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};

// Particle systems scaled with an area's radius: following a sample collider, or growing on their own.
class AreaVFX : public BaseFX {
public:
    bool DebugLog_AreaVFX = false;
    std::vector<sky::Ref<sky::SceneObject>> EffectObjects;
    sky::Vector3 ScaleMultiplier{1.0f, 1.0f, 1.0f};
    sky::Ref<sky::SphereCollider> SampleCollider;
    float MinRadius = 1.0f;
    float MaxRadius = 1.0f;
    float GrowPerSecond = 0.0f;
    bool StartFromMin = true;

    float CurrRadius() const { return currRadius; }
    float DefaultRadius() const { return defaultRadius; }

    void FixedUpdate() override;
    void StartEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
    void SetAreaRadius(float radius);
    void AutoChangeSize();
    void StopParticleSystems();
    void StopAndClearParticleSystems();

private:
    static constexpr size_t ParticleRoom = 10;
    std::vector<sky::Ref<sky::ParticleSystem>> particleSystems;
    float defaultRadius = 0.0f;
    float currRadius = 0.0f;
    bool started = false;
};

#pragma once
// Trigger volumes that, while active, keep track of the colliders (and, for the damage area, the
// damageable entities) inside them. A growing area widens its sphere over time; the damage-over-time area
// hurts everything inside once per tick.

#include "character/Defence.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class Collider;
class SphereCollider;
} // namespace sky
class BaseFX;
class HitEntity;

class EffectArea : public sky::Component {
public:
    bool DebugLog = false;
    sky::Ref<sky::Collider> TriggerCollider; // own collider when unset
    float EffectDuration = 0.0f;             // below 0.001: permanent, active while enabled
    int AffectedLayers = 0;
    sky::Ref<BaseFX> VisualEffects;

    bool IsActive() const { return effectIsActive; }
    const std::vector<sky::Ref<sky::Collider>>& AffectedColliders() const { return affectedColliders; }
    HitEntity* AreaInitiator() const { return areaInitiator.Get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;

    virtual void Activate();
    virtual void Activate(HitEntity* initiator);
    virtual void Deactivate();
    virtual void StartEffect();
    virtual void StopEffect() {}
    // Colliders on the affected layers overlapping the given collider's shape placed at the area.
    virtual std::vector<sky::Collider*> CheckTrigger(sky::Collider* collider) const;

    void SetIgnorable(const std::vector<sky::Collider*>& colliders);
    void UpdateAffectedColliders(const std::vector<sky::Collider*>& colliders, bool remove);
    void UpdateAffectedColliders(sky::Collider* collider, bool remove);

protected:
    bool OnAffectedLayer(const sky::Collider* collider) const;

    // Weak handles: a collider destroyed while inside reads as gone.
    std::vector<sky::Ref<sky::Collider>> affectedColliders;
    bool effectIsActive = false;
    std::vector<sky::Ref<sky::Collider>> ignoreColliders;
    float activationTime = 0.0f;
    sky::Ref<HitEntity> areaInitiator;
};

class EffectGrowingArea : public EffectArea {
public:
    bool DebugLog_EGArea = false;
    float MinRadius = 1.0f;
    float MaxRadius = 1.0f;
    float GrowPerSecond = 0.0f;
    bool StartFromMin = true;

    float CurrRadius() const { return currRadius; }

    void Awake() override;
    void FixedUpdate() override;
    using EffectArea::Activate;
    void Activate() override;
    void SetAreaRadius(float radius);
    void AutoChangeSize();

protected:
    float defaultRadius = 1.0f;
    float currRadius = 1.0f;
    sky::Ref<sky::SphereCollider> sphereTriggerCollider;
};

class DamageOverTimeArea : public EffectGrowingArea {
public:
    bool DebugLog_DoTArea = false;
    float TicPeriod = 1.0f;
    float DamagePerTic = 100.0f;
    ::DamageType DamageType = ::DamageType::Instant;

    const std::vector<sky::Ref<HitEntity>>& AffectedHitEntities() const { return affectedHitEntities; }

    void FixedUpdate() override;
    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;
    using EffectGrowingArea::Activate;
    void Activate() override;
    void Deactivate() override;

    void HitThemAll();
    void SetIgnorable(const std::vector<HitEntity*>& entities);
    void UpdateAffectedHitEntities();
    void UpdateAffectedHitEntities(const std::vector<HitEntity*>& entities, bool remove);
    void UpdateAffectedHitEntities(HitEntity* entity, bool remove);

private:
    std::vector<sky::Ref<HitEntity>> affectedHitEntities;
    std::vector<sky::Ref<HitEntity>> ignoreHitEntities;
    float lastTicTime = 0.0f;
};

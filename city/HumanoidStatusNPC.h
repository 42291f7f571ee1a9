#pragma once
// The humanoid NPC's health: it reports the hero's attacks and kills as crimes, drowns, and swaps the
// animated NPC for a pooled ragdoll body that copies its pose (a knock-down it may get up from, or death).

#include "city/BaseStatusNPC.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

class CharacterWaterSensor;
class RagdollWakeUper;

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    static constexpr float DeductedHpForDrowning = 12.0f;
    static constexpr float VelocityTreshold = 30.0f;
    static constexpr float VelocityReduction = 5.0f;
    static constexpr const char* HipsPath = "metarig/hips";

    // "SmallDynamic", the layer of every ragdoll part, looked up by the first status made.
    static inline int SmallDynamicLayerNumber = -1;

    sky::Ref<CharacterWaterSensor> WaterSensor;
    bool Ragdollable = true;
    std::string Ragdoll; // template of the ragdoll body; without it the NPC never falls
    // Seconds a dead ragdoll stays before it goes back to the pool.
    float RagdollDestroyTime = 0.0f;
    // Template of the get-up object; without it a knocked-down NPC never gets up.
    std::string RagdollWakeUper;
    bool IsTransformer = false; // robots never get a damage-type ragdoll
    // The height the last drowning tick held the body at.
    float LastWaterHeight = 0.0f;

    void Drowning(float waterHeight, float drowningDamageCounter) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    void OnDie() override;
    void Init() override;
    void DeInit() override;
    void OnCollisionSpecific(const sky::Collision* collision) override;

    // The swap: nothing without a ragdoll template or while a ragdoll lies. The force form pushes the
    // ragdoll's hips by `force` (an impulse); the health form may wake up while health is left.
    virtual void ReplaceOnRagdoll(bool canWakeUp);
    virtual void ReplaceOnRagdoll(bool canWakeUp, const sky::Vector3& force);
    virtual void ReplaceOnRagdoll(float health, sky::SceneObject*& ragdoll);
    virtual void ReplaceOnRagdoll(bool canWakeUp, sky::SceneObject*& ragdoll);

    // "metarig/hips" of the ragdoll in use; none while the NPC stands.
    virtual sky::SceneObject* GetRagdollHips() const;
    sky::SceneObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    ::RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper.Get(); }
    const sky::Vector3& RagdollStartVelocity() const { return ragdollStartVelocity; }

    void Awake() override;

private:
    sky::Ref<sky::SceneObject> currentRagdoll;
    sky::Ref<::RagdollWakeUper> currentWakeUper;
    sky::Vector3 ragdollStartVelocity{0.0f};
};

#pragma once
// The damageable state of a ragdoll body: it holds the owner's health while the body lies, routes hits to
// the owner, checks once a second whether the body has come to rest, and drowns in deep water.

#include "character/HitEntity.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CharacterWaterSensor;
class RagdollDamageReciever;
class RagdollWakeUper;
namespace sky {
class RigidBody;
}

class RagdollStatus : public HitEntity {
public:
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
    static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
    static constexpr float BeginCheckWakeUpAbilityTime = 1.0f;
    static constexpr float CheckWakeUpAbilityPeriod = 1.0f;
    static constexpr float HeadDamageMultiplier = 5.0f;
    static constexpr float DefaultDamageMultiplier = 1.0f;
    static constexpr const char* HeadName = "head";
    static constexpr const char* ChestName = "chest";
    static constexpr float ToSpecificBodyForceCounter = 1.5f;
    static constexpr std::array<std::string_view, 7> SourcedBonesNames = {
        "hips", "head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R"};

    std::string BoneSource; // pooled sensor fitted to the chest
    sky::Ref<CharacterWaterSensor> WaterSensor;

    void Init(float maxHealth, float currentHealth, const ::Defence& defence, sky::SceneObject* root,
              ::Faction faction);
    void DeInit();
    // The rest check: 1 s after the knock-down, then once a second.
    void CheckWakeUpAbility();
    // Every body of the ragdoll takes `force` as a velocity change, the one that was hit 1.5 times as much.
    void ApplyForce(const RagdollDamageReciever* part, const sky::Vector3& force);

    RagdollWakeUper* WakeUper() const { return wakeUper.Get(); }
    sky::SceneObject* MainRootObject() const { return mainRootObject.Get(); }
    const std::vector<sky::Ref<RagdollDamageReciever>>& DamageRecievers() const { return damageRecievers; }
    float CanNotWakeUpSpeed() const { return canNotWakeUpSpeed; }

    void Awake() override;
    void Drowning(float waterHeight, float drowningDamageMult) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    void OnDie() override;

private:
    sky::Routine RestCheck();
    void OnHealthChange(float damage);

    sky::Ref<RagdollWakeUper> wakeUper;
    std::vector<sky::Ref<RagdollDamageReciever>> damageRecievers;
    float canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
    sky::Ref<sky::SceneObject> mainRootObject;
    std::vector<sky::Ref<sky::RigidBody>> rigidbodies;
    sky::RoutineHandle restCheck;
};

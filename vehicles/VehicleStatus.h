#pragma once
// The damageable entity of a vehicle body: smoke by health grade, fire when the health is critical, the
// burn-down, and on death a pooled wreck and an explosion that take the body's place. Also the crimes when
// the hero damages somebody else's vehicle, the repair, and the camera's pass-through while driven.

#include "character/HitEntity.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace sky {
class Collider;
class ParticleSystem;
} // namespace sky
class DrivableVehicle;
class DriverStatus;
class IgnoreCollision;

class VehicleStatus : public HitEntity {
public:
    enum class SmokeState { None = 0, Low = 1, Medium = 2, Critical = 3 };
    struct Smoke {
        VehicleStatus::SmokeState SmokeState = VehicleStatus::SmokeState::None;
        std::string SmokeParticle; // effect template shown at that grade
    };
    // Health fraction thresholds, walked in order: the first one strictly below the fraction decides.
    static inline const std::vector<std::pair<float, SmokeState>> SmokeRates = {{0.75f, SmokeState::None},
                                                                                {0.5f, SmokeState::Low},
                                                                                {0.25f, SmokeState::Medium},
                                                                                {0.0f, SmokeState::Critical}};

    static constexpr float DeadVelocity = 250000.0f;    // upward force on the wreck
    static constexpr float CorpseVelocityPower = 10.0f; // push on the dead hero's ragdoll
    static constexpr float BurnDamage = 10.0f;          // per second while burning
    static constexpr float BurnPeriod = 1.0f;

    bool IsArmored = false;
    std::vector<sky::Ref<sky::Collider>> AdditionalColliders;
    std::string DestroyReplace; // wreck template
    sky::Vector3 DestroyOffset{0.0f};
    sky::Ref<sky::SceneObject> SmokePoint;
    std::vector<Smoke> CarSmokes;
    std::string Explosion; // explosion template
    float ReplacementDestroyTime = 5.0f;

    void OnEnable() override;
    void Start() override;
    void Initialization(bool setUpHealth = true, bool registerInManager = true) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    void SpecifficEffect(const sky::Vector3& hitPos) override;
    void OnDie() override;

    // Current over maximum health, rounded to one decimal with an exact half going to the even digit.
    float HealthProcent() const;
    SmokeState CalculateSmokeState(float fraction) const;
    void UpdateSmokeState();
    // The effect template of a grade; empty when no entry has it.
    std::string GetCurrentSmoke(SmokeState state) const;
    void IgniteCar();
    void Repair(float amount);
    void DeInitOnExplosion();
    DriverStatus* GetVehicleDriver() const;
    void SetCameraIgnoreCollision();
    void RemoveCameraIgnoreCollision();

    SmokeState CurrentSmokeState() const { return currentSmokeState; }
    bool IsBurning() const { return burned; }
    sky::SceneObject* CurrentSmoke() const { return currentSmoke.Get(); }
    sky::SceneObject* DestroyedObject() const { return destroyedObject.Get(); }
    DrivableVehicle* RootDrivableVehicle() const { return rootDrivableVehicle.Get(); }
    const std::vector<sky::Ref<IgnoreCollision>>& IgnoreCollisionsInstance() const {
        return ignoreCollisionsInstance;
    }

private:
    bool FindRoot();
    void OnRootReturn(sky::SceneObject* root);
    void OnDrivenRootReturn(sky::SceneObject* root);
    void WorsenRelations();
    void ReturnSmoke();
    sky::Routine CarBurned();

    sky::Ref<DrivableVehicle> rootDrivableVehicle;
    SmokeState currentSmokeState = SmokeState::None;
    sky::Ref<sky::SceneObject> rootObject;
    sky::Ref<sky::SceneObject> destroyedObject;
    sky::Ref<sky::SceneObject> currentSmoke;
    std::vector<sky::Ref<sky::ParticleSystem>> currentSmokeParticleSystems;
    bool burned = false;
    std::vector<sky::Ref<IgnoreCollision>> ignoreCollisionsInstance;
};

template <> struct sky::EnumMembers<VehicleStatus::SmokeState> {
    using E = VehicleStatus::SmokeState;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"}, {E::Low, "Low"}, {E::Medium, "Medium"}, {E::Critical, "Critical"}};
};

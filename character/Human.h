#pragma once
// The humanoid body on the damageable base: the hero's (the hero is its only subclass) and any person's.
// It swaps itself for a physics ragdoll (knock-downs, deaths, drowning), keeps counted invulnerability
// against knock-downs and explosions, is knocked down by hard collisions and by being carried too fast,
// swims, plays its footsteps and splashes, holds the attack request of the step and drops pick-ups when
// it dies.

#include "character/AttackState.h"
#include "character/HitEntity.h"
#include "combat/WeaponTypes.h"
#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

class AnimationController;
class RagdollDrowning;
class WeaponController;
namespace sky {
class AudioClip;
class AudioSource;
class ParticleSystem;
class RigidBody;
class Transform;
} // namespace sky

class Human : public HitEntity, public IInitable {
public:
    static constexpr float OnBackCollisionRelativeForceCouter = 2.0f;
    static constexpr float OnBigDynamicCollisionForceCounter = 3.0f;
    static constexpr float OnCollisionDamageCounter = 1.0f;
    static constexpr float VelocityReduction = 5.0f;
    static constexpr float VelocityTreshold = 35.0f;
    static constexpr float AlarmShoutRange = 20.0f;
    static constexpr float MinVelocityToFall = 22.0f;
    static constexpr float CheckSpeedTime = 2.0f;
    static constexpr float lowInputMultiplier = 4.0f;
    static constexpr float MinPlayerHealthToHealthPack = 50.0f;

    // The layers "Character" and "BigDynamic", resolved by the first body.
    static inline int chatacterLayerNumber = -1;
    static inline int bigDynamicLayerNumber = -1;

    sky::Ref<sky::AudioSource> AudioSource;
    std::vector<std::shared_ptr<sky::AudioClip>> footsteps;
    bool IsSwiming = false;
    bool IsDrowning = false;
    std::vector<std::shared_ptr<sky::AudioClip>> SwimSplashes;
    // Height of the swimming body relative to the water surface.
    float SwimOffset = -1.6f;
    float SwimLerpMult = 5.0f;
    float DamagePerDrow = 10.0f;
    sky::Ref<sky::ParticleSystem> WaterEffect;
    std::string Ragdoll;         // template of the body's normal ragdoll
    std::string RagdollWakeUper; // pooled get-up controller of a ragdoll that may wake up
    float DestroyTime = 0.0f;    // seconds a final ragdoll stays (0: it stays)
    int LayerNumber = 12;        // layer of every part of the ragdoll
    std::string PickupPrefab;    // not used by the body
    sky::Ref<sky::SceneObject> rootModel;
    bool IsTransformer = false;
    float OnCollisionKnockingTreshold = 10.0f;
    float DestroyRagdollTime = 0.0f; // when the final ragdoll is removed (0: never)

    // ---- counted invulnerability: each true counts up, each false down (never below 0)

    bool RDCollInvul() const { return rdCollInvulCount > 0; }
    void SetRDCollInvul(bool value);
    bool RDExpInvul() const { return rdExpInvulCount > 0; }
    void SetRDExpInvul(bool value);
    bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
    int RDCollInvulCount() const { return rdCollInvulCount; }
    int RDExpInvulCount() const { return rdExpInvulCount; }
    void SetRDFullInvul(bool value);

    // ---- ragdoll

    sky::SceneObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    sky::SceneObject* GetCurrentRagdoll() const { return currentRagdoll.Get(); }
    const std::string& specificRagdoll() const { return _specificRagdoll; }
    // "metarig/hips" of the current ragdoll; none without one.
    sky::Transform* GetRagdollHips() const;
    static sky::Transform* GetHipsTransform(sky::SceneObject* model);
    sky::Transform* GetHips();
    sky::Transform* GetMetarig();
    const sky::Vector3& VelocityDamage() const { return velocityDamage; }

    virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning = false);
    virtual void ReplaceOnRagdoll(bool canWakeUp, const sky::Vector3& forceVector, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, sky::SceneObject*& initRagdoll, bool isDrowning);
    // Poses `ragdoll` like `source`, part by part matched by name, with the launch velocity.
    void CopyTransformRecurse(sky::Transform& source, sky::Transform& ragdoll);
    // The same for any body: every matched part on `layer`, its rigid body (if any) at `velocity`.
    static void CopyTransformRecurse(sky::Transform& source, sky::Transform& ragdoll, int layer,
                                     const sky::Vector3& velocity);
    void ClearCurrentRagdoll();

    // ---- the rest of the body

    // The body's rigid body, looked up once.
    virtual sky::RigidBody* MainRigidbody();
    AnimationController* AnimController() const { return animController.Get(); }
    AttackState& CurrentAttackState() { return attackState; }
    // The attack request of this step, reset first.
    AttackState& UpdateAttackState(bool attack);
    // The current weapon's archetype; Melee without a weapon controller.
    WeaponArchetype GetWeaponType() const;
    // The weapon controller beside the body, looked up once; none without one.
    ::WeaponController* WeaponController() const;
    ::RangedWeaponType GetRangedWeaponType() const;
    bool ChangeTypeOfWeapon(WeaponArchetype archetype);
    // True for a weapon without ammunition, else whether the gun has any.
    bool CheckWeaponAmmoExist() const;
    void Attack();
    void Attack(const sky::Vector3& direction);
    // The weapon controller aims, or holds the weapon.
    void Aim(bool aim);
    // Lets the weapon controller reload a gun that is empty (after a ragdoll or a vehicle).
    void CheckReloadOnWakeUp();
    void SetRootModel(sky::SceneObject* model) { rootModel = model; }
    void InitializationWithoutHPAndAnimator();
    virtual void Footsteps();
    virtual void Swim();
    virtual void OnDieSpecific();
    virtual void DropPickup();
    virtual void OnCollisionSpecific();
    virtual void VelocityCheck();
    bool Remote() const { return remote; }
    void SetRemote(bool value) { remote = value; }

    // ---- damageable base

    void Initialization(bool setUpHealth = true, bool registerIManager = true) override;
    void Drowning(float waterHight, float drowningDamageMult) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    void OnDie() override;

    // Pool hooks: full health, no death listeners, alive and registered; the ragdoll cleared.
    void Init() override;
    void DeInit() override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const sky::Collision& collision) override;

protected:
    void SlowUpdate();
    bool InPool() const;

    sky::Ref<sky::SceneObject> currentRagdoll;
    sky::Ref<::RagdollDrowning> ragdollDrowning;
    sky::Ref<AnimationController> animController;
    int rdCollInvulCount = 0;
    int rdExpInvulCount = 0;
    float timeToClipEnd = 0.0f;
    int footstepIndex = 0;
    int SplashIndex = 0;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    sky::Vector3 lastPosition{0.0f};
    sky::Vector3 velocityDamage{0.0f};
    float checkSpeedTimer = 0.0f;
    sky::Ref<sky::RigidBody> mainRigidbody;
    mutable sky::Ref<::WeaponController> weaponController;
    sky::Ref<sky::SceneObject> metarig, hips;
    AttackState attackState;
    std::string _specificRagdoll;
    bool remote = false;
};

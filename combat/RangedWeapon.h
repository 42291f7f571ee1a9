#pragma once
// A gun: a cartridge fed from a reserve (the hero's ammunition container, or the gun's own count), a timed
// reload, a scatter cone, several rays per shot for a shotgun, a trace, and the alarm a hero's shot raises.
// Every shot ray is cast through the aiming service.

#include "character/AttackState.h"
#include "combat/Weapon.h"

#include <string>

class JointAmmoContainer;
class Player;
namespace sky {
class Transform;
}

class RangedWeapon : public Weapon {
public:
    static constexpr int TimeToDisableBigGunModel = 1;
    static constexpr const char* MuzzleName = "Muzzle";

    ::RangedWeaponType RangedWeaponType = ::RangedWeaponType::None;
    bool BigGun = false;
    ShotSFXType ShotSfx = ShotSFXType::Gun;
    std::string Tracer; // template; when set, each ray shows the shared trace
    std::shared_ptr<sky::AudioClip> RechargeSound;
    int ShotgunBulletsCount = 8;
    float RechargeDelay = 1.0f;
    float ScatterAngle = 0.0f; // half-angle of the cone, degrees
    float FireKickPower = 0.0f;
    bool IsFiniteAmmo = true;
    float ShootAlarmRange = 10.0f;
    sky::Ref<sky::SceneObject> Muzzle;
    bool IgnoreMuzzleDirection = false;
    bool IsRecharging = false;
    sky::Ref<JointAmmoContainer> AmmoContainer;
    float RangedFireDistanceNPC = 15.0f;
    int AmmoCartridgeCapacity = 1;
    int AmmoOutOfCartridgeCount = 0;
    float EnergyCost = 0.0f;
    sky::Vector3 LastHitDirectionVector{0.0f};
    sky::Vector3 LastHitPosition{0.0f};
    float LastGetStateTime = 0.0f;

    AttackEvent AmmoChangedEvent;
    AttackEvent RechargeStartedEvent;
    AttackEvent RechargeSuccessfullEvent;
    AttackEvent AfterAttackEvent;

    void Start() override;
    void Init() override;
    void DeInit() override;
    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, const sky::Vector3& direction) override;
    void Attack(HitEntity* owner, HitEntity* victim) override;

    virtual int AmmoInCartridgeCount() const;
    virtual void SetAmmoInCartridgeCount(int value) { ammoInCartridgeCount = value; }
    virtual int AmmoCount() const { return Reserve() + ammoInCartridgeCount; }
    virtual std::string AmmoCountText() const;
    virtual RangedAttackState GetRangedAttackState();
    virtual void ChangeAmmo(int amount);

    int GetAmmoInCartrige() const { return AmmoInCartridgeCount(); }
    bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
    sky::Vector3 ScatterVector() { return GetScatterVector(); }
    sky::Vector3 GetScatterVector();
    float GetRechargeStatus() const;
    // Starts the reload with no check (vehicle and mech guns after every shot).
    void RechargeCall();
    void CheckRecharge();
    void RechargeFinish();
    void PlayRechargeSound(sky::AudioSource* audioSource) const { PlaySound(audioSource, RechargeSound); }
    void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }
    void OnShootAlarm(HitEntity* owner, HitEntity* victim);
    // The common head of every shot: false (nothing spent) unless the weapon may shoot now.
    bool PrepareAttack();

    // Ammunition outside the cartridge: the container's count, else the gun's own.
    int Reserve() const;
    Player* player() const { return m_player.Get(); }
    float maxScatterRadius() const { return m_maxScatterRadius; }
    static int CharacterLayerMask() { return characterLayerMask; }

    void Update() override;
    void OnDisable() override;

protected:
    void Discharge();
    void RechargeStart();
    void MakeShootTrace(const sky::Vector3& direction, float length);
    // What follows one ray's cast: the hit, the trace, the record, the after-attack event and the alarm.
    void FinishRay(HitEntity* owner, const class CastResult& r, const sky::Vector3& traceDirection);
    // A stopped reload finishes nothing: the weapon is being put away.
    void CancelRecharge();
    // The friendly-fire probe of the state query; `humanOnly` counts only colliders of a human body.
    bool FriendInTheWay(bool fromCamera, bool humanOnly) const;
    sky::Transform* MuzzleTransform() const;
    void ShowModels(bool show);
    // The weapon's hero is the default body (whose reserves are stored).
    bool IsDefaultHeroWeapon() const;
    void OfferAmmoHelp() const;
    // The stamina that pays for this hero's shots, read at each use.
    static class CharacterStat* HeroStamina();

    int ammoInCartridgeCount = 0;
    float rechargeStartTime = 0.0f;
    bool scatterCalculateFromMuzzle = false;
    sky::Ref<Player> m_player;
    float m_maxScatterRadius = 0.0f;

    static inline int characterLayerMask = 0;
    static inline int charactetLayerNumber = -1;

private:
    void AddToReserve(int amount);
    sky::Routine RechargeRoutine();
    sky::RoutineHandle rechargeRoutine;
};

#pragma once
// The weapons of a combat NPC: a pooled case holding its guns and melee weapons, one of them in hand, the
// attack state reported each frame to the locomotion's animator, and the recorded victim that the shooting
// and melee animation states attack. Weapon events become sounds, muzzle flashes and the victim's hits.

#include "character/AttackState.h"
#include "combat/WeaponController.h"
#include "combat/WeaponTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class BaseNPC;
class BaseStatusNPC;
class HitEntity;
class SmartHumanoidWeaponController;
class Weapon;
namespace sky {
class AudioSource;
}

// The pooled case: its weapons (found among its children once), each gun's authored reserve, and the two
// hand placeholders that ride in the NPC's hands while the case is in use.
class WeaponForSmartHumanoidNPC : public sky::Component {
public:
    sky::Ref<sky::SceneObject> RightHandWeaponPlaceholder;
    sky::Ref<sky::SceneObject> LeftHandWeaponPlaceholder;

    void Init(BaseNPC* npc, SmartHumanoidWeaponController* controller);
    void DeInit();
    const std::vector<sky::Ref<Weapon>>& WeaponsInCase() const { return weaponsInCase; }

private:
    void InitWeapons();

    std::vector<sky::Ref<Weapon>> weaponsInCase;
    std::vector<int> weaponsStartAmmo;
    bool weaponsFound = false;
    sky::Ref<SmartHumanoidWeaponController> currentWeaponController;
};

class SmartHumanoidWeaponController : public sky::Component {
public:
    bool DebugLog = false;
    sky::Ref<sky::AudioSource> WeaponAudio;
    std::vector<sky::Ref<Weapon>> Weapons;

    void Init(BaseNPC* npc);
    void DeInit();
    bool ActivateWeaponByType(WeaponArchetype archetype);
    const AttackState& UpdateAttackState(bool attack);
    // Records the victim; the shooting or melee state does the attacking.
    void Attack(HitEntity* victim);
    void AttackWithWeapon();
    void InvokedAttack() { AttackWithWeapon(); }
    void MeleeWeaponAttack(int meleeAttackState);
    bool CheckCurrentWeaponAmmoExist() const;
    void HideWeapon();
    void ShowWeapon();
    void CheckReloadOnWakeUp();

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    WeaponArchetype CurrentArchetype() const;
    BaseStatusNPC* Owner() const { return controllerOwner.Get(); }
    const AttackTargetParameters& AttackTarget() const { return attackTargetParameters; }
    WeaponForSmartHumanoidNPC* WeaponCase() const { return currentInitedWeapons.Get(); }

    void OnEnable() override { CheckReloadOnWakeUp(); }
    void Update() override;

private:
    void ChangeWeapon(Weapon* weapon);
    void OnPerformAttack(Weapon* weapon);
    void OnInflictDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim, sky::Vector3 hitPos,
                         sky::Vector3 hitVector, float defenceReduction);
    void OnRechargeStarted(Weapon* weapon);

    sky::Ref<BaseStatusNPC> controllerOwner;
    std::string usingWeapons;
    sky::Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
    sky::Ref<Weapon> currentWeapon;
    AttackTargetParameters attackTargetParameters;
    AttackState attackState;
};

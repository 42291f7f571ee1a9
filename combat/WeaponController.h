#pragma once
// A character's weapon holder: the weapon in hand, the hero's slot set (equipped through the loadout) or a
// plain list for others, the recorded attack request that the shooting animation carries out, and the
// turning of a weapon's attacks and hits into sound, flash, camera kick and the victim's damage.

#include "character/HitEntity.h"
#include "combat/WeaponSet.h"
#include "combat/WeaponTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class GameItemWeapon;
class Player;
class PlayerStoreProfile;
class RangedWeapon;
class Weapon;
namespace Game::UI {
class UIGame;
}
namespace sky {
class AudioSource;
class Image;
class Text;
} // namespace sky

enum class AttackMethod : int { None = -1, Attack = 0, AttackByDirection = 1, AttackEntity = 2 };

// The recorded attack request; it stays until the next request replaces it.
class AttackTargetParameters {
public:
    ::AttackMethod AttackMethod = ::AttackMethod::None;
    sky::Ref<HitEntity> Victim; // dropped when the victim is destroyed
    sky::Vector3 Direction{0.0f};
};

class WeaponController : public sky::Component {
public:
    bool DebugLog = false;
    sky::Ref<sky::AudioSource> AudioSource;
    sky::Ref<HitEntity> Owner;
    sky::Ref<sky::Text> AmmoText;
    sky::Ref<sky::Image> WeaponImage;
    std::vector<sky::Ref<Weapon>> Weapons;
    ::WeaponSet WeaponSet;
    int currentSlotIndex = 0;
    int currentWeaponIndex = 0;
    AttackTargetParameters attackTargetParameters;
    float meleeWeaponDamageMultipler = 0.0f;

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    ::Player* player() const { return m_player.Get(); }

    // The hero's set-up: fists in hand, the owner, the exit-to-menu hook.
    void Initialization();
    // Puts the current weapon down for good (its cartridge goes back to the stored reserve).
    void Deinitialization();
    void OnExitToMenu();

    // Attack side.
    void Attack();
    void Attack(HitEntity* entity);
    void Attack(const sky::Vector3& direction);
    // Carries out the recorded request now.
    void AttackWithWeapon();
    void MeleeWeaponAttack(int attackState);
    void Aim() {}
    void Hold() {}
    void LostCurrentWeapon() {}
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const {
        return weapon && weapon == CurrentWeapon();
    }
    void CheckReloadOnWakeUp();
    void HideWeapon();
    void ShowWeapon();
    void UpdateAmmoText(RangedWeapon* rangedWeapon);
    void UpdateAmmoText();
    void UpdatePlayerStats();

    // Slot side (the hero).
    static WeaponSlotTypes GetTargetSlot(const Weapon* incWeapon);
    bool WeaponSlotIsEmpty(int targetSlotIndex) const;
    // The item ID the slot held (0 for none); -1 when refused.
    int EquipWeapon(GameItemWeapon* weaponItem, int slotIndex, bool temporary);
    void UnEquipWeapon(int slotIndex);
    void ChooseSlot(int slotIndex);
    void ActivateFists();
    void LockWeponSet() { WeaponSet.Locked = true; }
    void UnlockWeponSet() { WeaponSet.Locked = false; }
    void UpdateWeaponSlotPlaceholder(int slotIndex);

    // List side (characters without slots).
    void AddWeaponInList(Weapon* newWeapon);
    void RemoveWeaponFromList(Weapon* oldWeapon);
    bool ActivateWeaponByType(WeaponArchetype weapArchetype);
    void SwitchWeapon(bool right);
    void InitWeapon(int index);
    void GetWeapon(int index);
    void GetWeapon(const std::string& name);

    void InitWeapon();
    void DeInitWeapon(Weapon* weapon);

    void OnDestroy() override;

private:
    void InvokedAttack();
    void OnPerformAttack(Weapon* weapon);
    void OnInflictDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim, sky::Vector3 hitPos,
                         sky::Vector3 hitVector, float defenceReduction);
    void AmmoChanged(Weapon* weapon);
    void RechargeStarted(Weapon* weapon);
    void SetAmmoTextShown(bool shown);
    void ReleaseInstance(WeaponSlot& slot);
    void SubscribeToInterface();
    void UnsubscribeFromInterface();

    sky::Ref<Weapon> currentWeapon;
    sky::Ref<PlayerStoreProfile> playerProfile;
    sky::Ref<::Player> m_player;
    sky::Ref<Game::UI::UIGame> interfaceRoot; // the root whose exit-to-menu event this listens to
};

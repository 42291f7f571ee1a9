/*
 * Carries a weapon from selection to damage. The slots or the plain list decide currentWeapon;
 * InitWeapon then activates it and hooks this controller to its events, and DeInitWeapon undoes
 * that before another weapon takes its place. The Attack overloads store a request that
 * AttackWithWeapon later hands to the weapon in hand, and the weapon answers through its events,
 * which become sound, flash, camera kick and a hit on the victim. Equipping changes the loadout
 * entry, the slot's template and its hidden copy together. For the hero, Initialization has to
 * come first: it fills m_player, on which the camera kick and the melee multiplier depend.
 */
#include "combat/WeaponController.h"

#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponManager.h"
#include "foundation/BaseSoundController.h"
#include "foundation/PoolManager.h"
#include "frontend/UIGame.h"
#include "items/GameItem.h"
#include "items/Loadout.h"
#include "items/PlayerStoreProfile.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

// ---------------------------------------------------------------- set-up

void WeaponController::Initialization() {
    playerProfile = GetComponent<PlayerStoreProfile>();
    m_player = GetComponent<::Player>();
    // With an unlocked set this puts the slot of type None in hand; with a locked set the imposed
    // weapon stays.
    ActivateFists();
    Owner = GetComponent<HitEntity>();
    if (!Owner) sky::Log::Error("Can't find owner!");
    // Only a Player owner shows an ammo count, so a missing text is an error for the hero alone.
    if (dynamic_cast<::Player*>(Owner.Get()) && !AmmoText) sky::Log::Error("AmmoText is not set");
    if (auto* sound = GetComponent<BaseSoundController>()) sound->IsInGameSound = true;
    attackTargetParameters.AttackMethod = AttackMethod::None;
    SubscribeToInterface();
}

// The menu event reaches each subscribed controller, but just the player manager's default one
// puts its weapon down.
void WeaponController::OnExitToMenu() {
    const PlayerManager* players = PlayerManager::Find();
    if (players && players->DefaultWeaponController() == this) Deinitialization();
}

// Calls the weapon's own DeInit and nothing else: unlike DeInitWeapon, the listeners stay attached
// and the object stays active.
void WeaponController::Deinitialization() {
    if (Weapon* w = CurrentWeapon()) w->DeInit();
}

// Can be called repeatedly: the same root returns early, so OnExitToMenu is not added twice, and a
// new root first drops the handler held on the old one.
void WeaponController::SubscribeToInterface() {
    Game::UI::UIGame* root = Game::UI::UIGame::Instance();
    if (!root || root == interfaceRoot.Get()) return;
    UnsubscribeFromInterface();
    root->OnExitInMenu.Add(this, &WeaponController::OnExitToMenu);
    interfaceRoot = root;
}

void WeaponController::UnsubscribeFromInterface() {
    if (Game::UI::UIGame* root = interfaceRoot.Get())
        root->OnExitInMenu.Remove(this, &WeaponController::OnExitToMenu);
    interfaceRoot = nullptr;
}

// The interface root can outlive this controller, so the handler must be taken off before the
// controller goes.
void WeaponController::OnDestroy() {
    UnsubscribeFromInterface();
}

// ---------------------------------------------------------------- attack requests

void WeaponController::Attack() {
    // With empty hands nothing is recorded and the earlier request stays as it was; the other two
    // overloads do the same.
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* entity) {
    if (!CurrentWeapon()) return;
    // Stored as a Ref, because the victim may be destroyed between this request and the
    // animation's call to AttackWithWeapon.
    attackTargetParameters.Victim = entity;
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
}

void WeaponController::Attack(const sky::Vector3& direction) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.Direction = direction;
    attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
}

void WeaponController::AttackWithWeapon() {
    InvokedAttack();
}

// Picks the weapon's Attack form from the recorded method. The request is not cleared after a
// successful attack, so several calls from one animation repeat the same attack until a new
// request replaces it.
void WeaponController::InvokedAttack() {
    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    HitEntity* owner = Owner.Get();
    AttackTargetParameters& request = attackTargetParameters;
    switch (request.AttackMethod) {
    case AttackMethod::Attack:
        weapon->Attack(owner);
        break;
    case AttackMethod::AttackByDirection:
        weapon->Attack(owner, request.Direction);
        break;
    case AttackMethod::AttackEntity:
        if (HitEntity* victim = request.Victim.Get()) {
            weapon->Attack(owner, victim);
        } else {
            // The victim is gone: the request goes with it.
            request.Victim = nullptr;
            // This call ends quietly, but another one without a new request finds None and reaches
            // the error in the default case.
            request.AttackMethod = AttackMethod::None;
        }
        break;
    default:
        sky::Log::Error("Unsupported attack method!");
        break;
    }
}

// Passes attackState on only when a melee weapon is in hand; with a gun or empty hands the call
// does nothing.
void WeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon())) melee->MeleeAttack(attackState);
}

// Handler of PerformAttackEvent. The attack sound plays for any weapon, the muzzle flash needs a
// ranged weapon with a Muzzle, and the camera kick also needs m_player, so shots by other
// characters do not shake the view.
void WeaponController::OnPerformAttack(Weapon* weapon) {
    weapon->PlayAttackSound(AudioSource.Get());
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    if (!gun) return;
    WeaponManager* effects = WeaponManager::Instance();
    if (effects && gun->Muzzle) effects->StartShootSFX(gun->Muzzle->transform(), gun->ShotSfx);
    if (!m_player) return;
    EffectManager* camera = EffectManager::Instance();
    if (auto* kick =
            camera ? dynamic_cast<FireKick*>(camera->Create(CameraEffects::Type::FireKick)) : nullptr) {
        // The angle is set before Play so that the effect starts with this gun's strength.
        kick->KickAngle = gun->FireKickPower;
        kick->Play();
    }
}

void WeaponController::OnInflictDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                       sky::Vector3 hitPos, sky::Vector3 hitVector, float defenceReduction) {
    if (!victim) return;
    // The stat multiplier applies to the hero's melee hits alone. With Damage 20 and a multiplier
    // of 1.5 the hero's bat deals 30, while the hero's gun or another character's bat deals 20.
    // The field starts at 0, so UpdatePlayerStats has to run before the hero's melee hits can
    // count.
    const float multiplier =
        m_player && weapon->Archetype == WeaponArchetype::Melee ? meleeWeaponDamageMultipler : 1.0f;
    victim->OnHit(weapon->WeaponDamageType, owner, multiplier * weapon->Damage, hitPos, hitVector,
                  defenceReduction);
}

void WeaponController::AmmoChanged(Weapon* weapon) {
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) UpdateAmmoText(gun);
}

void WeaponController::RechargeStarted(Weapon* weapon) {
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->PlayRechargeSound(AudioSource.Get());
}

// A gun with an empty cartridge goes straight to RechargeFinish; one with rounds left, a melee
// weapon or empty hands are left alone.
void WeaponController::CheckReloadOnWakeUp() {
    auto* gun = dynamic_cast<RangedWeapon*>(CurrentWeapon());
    if (gun && gun->AmmoInCartridgeCount() <= 0) gun->RechargeFinish();
}

// Only toggles the object: the weapon stays current and keeps its listeners, so ShowWeapon can
// bring it back without InitWeapon.
void WeaponController::HideWeapon() {
    if (Weapon* w = CurrentWeapon()) w->sceneObject()->SetActive(false);
}

void WeaponController::ShowWeapon() {
    if (Weapon* w = CurrentWeapon()) w->sceneObject()->SetActive(true);
}

void WeaponController::UpdateAmmoText(RangedWeapon* rangedWeapon) {
    sky::Text* text = AmmoText.Get();
    // The text belongs to the hero's display, so a gun held by any other owner must not write to
    // it.
    if (!rangedWeapon || !text || !dynamic_cast<::Player*>(Owner.Get())) return;
    text->text = rangedWeapon->AmmoCountText();
}

void WeaponController::UpdateAmmoText() {
    if (auto* gun = dynamic_cast<RangedWeapon*>(CurrentWeapon())) UpdateAmmoText(gun);
}

void WeaponController::SetAmmoTextShown(bool shown) {
    if (sky::Text* text = AmmoText.Get()) text->SetEnabled(shown);
}

// Refreshes the melee multiplier and the melee weapon in slot 1. EquipWeapon calls it after
// placing a melee copy, since a fresh copy has not yet been given the hero's stats. It does
// nothing while the hero is a transformer.
void WeaponController::UpdatePlayerStats() {
    ::Player* hero = m_player.Get();
    if (!hero || hero->IsTransformer) return;
    if (const StatsManager* stats = StatsManager::Instance())
        meleeWeaponDamageMultipler = stats->GetPlayerStat(StatsList::MeleeWeaponDamage);
    if (!WeaponSet.HasSlot(1)) return;
    if (auto* melee = dynamic_cast<MeleeWeapon*>(WeaponSet.Slots[1].WeaponInstance.Get()))
        melee->UpdateStats(hero);
}

// ---------------------------------------------------------------- taking weapons up and down

void WeaponController::InitWeapon() {
    // Works on whatever currentWeapon already is, so callers set that first; with no weapon it
    // returns before touching the icon or the ammo text.
    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    if (sky::Image* icon = WeaponImage.Get()) icon->sprite = weapon->image;
    weapon->sceneObject()->SetActive(true);
    weapon->Init();
    // Clearing before adding keeps exactly one listener when the same weapon is taken up again.
    // With two, a single hit would call OnHit twice and deal its damage twice. It also removes the
    // listeners of an earlier holder.
    weapon->PerformAttackEvent.Clear();
    weapon->PerformAttackEvent.Add(this, &WeaponController::OnPerformAttack);
    weapon->InflictDamageEvent.Clear();
    weapon->InflictDamageEvent.Add(this, &WeaponController::OnInflictDamage);
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    // Guns with an energy cost do not report ammo here and share the else branch with melee
    // weapons, which hides the counter.
    if (gun && gun->EnergyCost == 0.0f) {
        gun->AmmoChangedEvent.Clear();
        gun->AmmoChangedEvent.Add(this, &WeaponController::AmmoChanged);
        gun->RechargeStartedEvent.Clear();
        gun->RechargeStartedEvent.Add(this, &WeaponController::RechargeStarted);
        SetAmmoTextShown(true);
        UpdateAmmoText(gun);
    } else {
        SetAmmoTextShown(false);
    }
}

// Reverse of InitWeapon. The attack and hit listeners go before DeInit, so neither event can reach
// this controller while the weapon is being put down. A null weapon is accepted, which lets
// callers pass CurrentWeapon() unchecked.
void WeaponController::DeInitWeapon(Weapon* weapon) {
    if (!weapon) return;
    weapon->PerformAttackEvent.Clear();
    weapon->InflictDamageEvent.Clear();
    weapon->DeInit();
    SetAmmoTextShown(false);
    weapon->sceneObject()->SetActive(false);
}

// ---------------------------------------------------------------- slots

WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon* incWeapon) {
    if (!incWeapon) return WeaponSlotTypes::None;
    switch (incWeapon->Type) {
    case WeaponTypes::None:
        return WeaponSlotTypes::None;
    case WeaponTypes::Melee:
        return WeaponSlotTypes::Melee;
    case WeaponTypes::Pistol:
    case WeaponTypes::SMG:
        return WeaponSlotTypes::Additional;
    case WeaponTypes::Rifle:
    case WeaponTypes::Shotgun:
        return WeaponSlotTypes::Main;
    case WeaponTypes::Heavy:
        return WeaponSlotTypes::Heavy;
    }
    // Reached by a type that has no case above.
    return WeaponSlotTypes::Universal;
}

// An index outside the set counts as empty too, so a true result does not prove that the slot
// exists.
bool WeaponController::WeaponSlotIsEmpty(int targetSlotIndex) const {
    return !WeaponSet.HasSlot(targetSlotIndex) ||
           WeaponSet.Slots[static_cast<size_t>(targetSlotIndex)].WeaponPrefab.empty();
}

// The outgoing weapon is put down before currentWeapon changes, because InitWeapon sees only the
// new one. Choosing a slot without an instance leaves the hands empty. A locked set refuses the
// switch.
void WeaponController::ChooseSlot(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.HasSlot(slotIndex)) return;
    DeInitWeapon(CurrentWeapon());
    currentWeapon = WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponInstance.Get();
    InitWeapon();
    currentSlotIndex = slotIndex;
}

void WeaponController::ActivateFists() {
    if (!WeaponSet.Locked) {
        DeInitWeapon(CurrentWeapon());
        WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
        currentWeapon = fists ? fists->WeaponInstance.Get() : nullptr;
        InitWeapon();
        return;
    }
    // In a locked set the imposed weapon must stay in hand. Its sprite on the icon is taken as the
    // sign that InitWeapon already ran for it; without an icon there is no such sign, so it is
    // initialised again.
    const Weapon* imposed = CurrentWeapon();
    const sky::Image* icon = WeaponImage.Get();
    if (!icon || !imposed || icon->sprite != imposed->image) InitWeapon();
}

int WeaponController::EquipWeapon(GameItemWeapon* weaponItem, int slotIndex, bool temporary) {
    if (WeaponSet.Locked || !WeaponSet.HasSlot(slotIndex) || !weaponItem) return -1;
    const std::string key = Loadout::KeyFromWeaponSlot(slotIndex);
    LoadoutTable& weapons = PlayerStoreProfile::CurrentLoadout.Weapons;
    // Fists come up first, so the copy about to be released is no longer in hand.
    if (slotIndex == currentSlotIndex) ActivateFists();
    const int32_t* held = weapons.Find(key);
    // Copied before Set overwrites the entry. If the slot held item 12 and item 30 is equipped,
    // the table now holds 30 and the caller gets 12; a missing entry gives 0.
    const int previous = held ? *held : 0;
    weapons.Set(key, weaponItem->ID);
    WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponPrefab = weaponItem->Weapon;
    UpdateWeaponSlotPlaceholder(slotIndex);
    // Looked up after UpdateWeaponSlotPlaceholder, which has just replaced the slot's instance.
    Weapon* instance = WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponInstance.Get();
    if (auto* gun = dynamic_cast<RangedWeapon*>(instance)) gun->IsFiniteAmmo = !temporary;
    if (dynamic_cast<MeleeWeapon*>(instance)) UpdatePlayerStats();
    // A temporary weapon changes the loadout in memory but does not save it here, and its gun gets
    // IsFiniteAmmo false.
    if (!temporary) PlayerStoreProfile::SaveLoadout();
    return previous;
}

// Empties the slot's reference and gives the copy back to the pool or destroys it. If the copy is
// still in hand it is put down first, so no listeners of this controller remain on a pooled
// object.
void WeaponController::ReleaseInstance(WeaponSlot& slot) {
    Weapon* old = slot.WeaponInstance.Get();
    slot.WeaponInstance = nullptr;
    if (!old) return;
    if (old == CurrentWeapon()) {
        DeInitWeapon(old);
        currentWeapon = nullptr;
    }
    // A copy that did not come from the pool (one authored on the body) is not kept around hidden.
    if (!PoolManager::HasInstance() || !PoolManager::Instance().ReturnToPool(old->sceneObject()))
        sky::Destroy(old->sceneObject());
}

// Rebuilds the slot's copy from WeaponPrefab, so the template must be set or cleared beforehand.
// The old copy goes first, even when the new template is empty.
void WeaponController::UpdateWeaponSlotPlaceholder(int slotIndex) {
    if (!WeaponSet.HasSlot(slotIndex)) return;
    WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
    ReleaseInstance(slot);
    if (slot.WeaponPrefab.empty()) return;
    sky::SceneObject* copy = PoolManager::HasInstance()
                                 ? PoolManager::Instance().GetFromPool(slot.WeaponPrefab)
                                 : sky::Instantiate(slot.WeaponPrefab);
    Weapon* weapon = copy ? copy->GetComponent<Weapon>() : nullptr;
    if (!weapon) return;
    copy->SetParent(slot.Placeholder.Get(), false);
    // A pooled copy may carry the transform of its last use; resetting it seats the weapon exactly
    // on the placeholder.
    copy->transform().SetLocalRotation(sky::Quat::Identity());
    copy->transform().SetLocalPosition(sky::Vec3::zero);
    copy->transform().SetLocalScale(sky::Vec3::one);
    slot.WeaponInstance = weapon;
    // The copy waits hidden in its slot until InitWeapon activates it.
    copy->SetActive(false);
}

void WeaponController::UnEquipWeapon(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.HasSlot(slotIndex)) return;
    if (slotIndex == currentSlotIndex) ActivateFists();
    // Item ID 0 marks an empty slot, matching what EquipWeapon returns for one.
    PlayerStoreProfile::CurrentLoadout.Weapons.Set(Loadout::KeyFromWeaponSlot(slotIndex), 0);
    WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
    slot.WeaponPrefab.clear();
    ReleaseInstance(slot);
    PlayerStoreProfile::SaveLoadout();
}

// ---------------------------------------------------------------- the plain list

void WeaponController::AddWeaponInList(Weapon* newWeapon) {
    if (!newWeapon) return;
    // Ignores a weapon already in the list, so switching does not stop at it twice.
    for (auto& w : Weapons)
        if (w.Get() == newWeapon) return;
    Weapons.emplace_back(newWeapon);
}

void WeaponController::RemoveWeaponFromList(Weapon* oldWeapon) {
    for (auto it = Weapons.begin(); it != Weapons.end(); ++it) {
        if (it->Get() != oldWeapon) continue;
        // Tries to bring up a melee weapon before the entry goes; with fewer than two entries
        // nothing is switched.
        ActivateWeaponByType(WeaponArchetype::Melee);
        // The switch above may have changed nothing in the list, but look the entry up again to be safe.
        for (auto jt = Weapons.begin(); jt != Weapons.end(); ++jt)
            if (jt->Get() == oldWeapon) {
                Weapons.erase(jt);
                break;
            }
        // Leaving right after the erase matters, since it invalidates the outer iterator.
        return;
    }
}

// Takes up the first listed weapon of the archetype. Ranged ones without ammo are passed over, so
// a false result can mean that the guns are all empty. A list of fewer than two has nothing to
// switch to.
bool WeaponController::ActivateWeaponByType(WeaponArchetype weapArchetype) {
    if (Weapons.size() < 2) return false;
    for (size_t i = 0; i < Weapons.size(); ++i) {
        Weapon* w = Weapons[i].Get();
        if (!w || w->Archetype != weapArchetype) continue;
        if (weapArchetype == WeaponArchetype::Ranged) {
            auto* gun = dynamic_cast<RangedWeapon*>(w);
            if (!gun || gun->AmmoCount() <= 0) continue;
        }
        InitWeapon(static_cast<int>(i));
        return true;
    }
    return false;
}

void WeaponController::SwitchWeapon(bool right) {
    const int n = static_cast<int>(Weapons.size());
    if (n < 2) return;
    // Wraps at both ends. With three weapons, right from 2 gives 3 % 3 = 0; left from 0 gives -1 %
    // 3 = -1, then -1 + 3 = 2.
    const int index = right ? (currentWeaponIndex + 1) % n : ((currentWeaponIndex - 1) % n + n) % n;
    InitWeapon(index);
}

void WeaponController::InitWeapon(int index) {
    if (Weapons.empty()) return;
    // Must precede GetWeapon, which overwrites currentWeapon and would leave the old weapon active
    // with its listeners.
    DeInitWeapon(CurrentWeapon());
    GetWeapon(index);
    InitWeapon();
}

// Only selects; activation is left to InitWeapon. Any index is folded into the list: with three
// weapons, -4 % 3 is -1, plus 3 gives 2.
void WeaponController::GetWeapon(int index) {
    const int n = static_cast<int>(Weapons.size());
    if (n == 0) return;
    currentWeaponIndex = (index % n + n) % n;
    currentWeapon = Weapons[static_cast<size_t>(currentWeaponIndex)].Get();
}

// Selects by scene object name without activating the weapon. A name that matches nothing falls
// back to the first entry.
void WeaponController::GetWeapon(const std::string& name) {
    if (Weapons.empty()) return;
    size_t index = 0;
    for (size_t i = 0; i < Weapons.size(); ++i) {
        const Weapon* w = Weapons[i].Get();
        if (w && w->sceneObject()->name() == name) {
            index = i;
            break;
        }
    }
    currentWeaponIndex = static_cast<int>(index);
    Weapon* w = Weapons[index].Get();
    currentWeapon = w ? w : Weapons.front().Get();
}

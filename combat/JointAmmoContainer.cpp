/*
 * Moves an ammunition count between the component and the stored value kept under the item's ID;
 * without an item both directions do nothing. The energy variant can report stamina in place of
 * the count.
 */
#include "combat/JointAmmoContainer.h"

#include "character/Player.h"

#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "items/GameItem.h"
#include "items/ShopManager.h"

int JointAmmoContainer::ItemID() const {
    const ::GameItemAmmo* item = GameItemAmmo.Get();
    return item ? item->ID : 0;
}

void JointAmmoContainer::SaveAmmo() {
    if (!GameItemAmmo) return;
    // The virtual getter is used instead of the field, so a subclass stores the amount it reports.
    ShopManager::SetBIValue(ItemID(), GetAmmoCount());
}

void JointAmmoContainer::UpdateAmmo() {
    if (!GameItemAmmo) return;
    ammoCount = ShopManager::GetBIValue(ItemID(), false);
    const PlayerManager* players = PlayerManager::Find();
    WeaponController* controller = players ? players->WeaponController() : nullptr;
    auto* gun = controller ? dynamic_cast<RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    // A gun fed from another container keeps its own figure on the read-out.
    if (gun && gun->AmmoContainer.Get() == this) controller->UpdateAmmoText(gun);
}

int EnergyAmmoContainer::GetAmmoCount() const {
    if (!IsPlayer) return ammoCount;
    const CharacterStat* stamina = Player::CurrentStamina();
    // The fraction is cut off, so stamina of 7.9 counts as 7; without a stamina stat the reserve
    // is 0.
    return stamina ? static_cast<int>(stamina->Current) : 0;
}

#include "items/StuffManager.h"

#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "combat/WeaponController.h"
#include "foundation/SceneLookup.h"
#include "items/GameItem.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"
#include "items/ShopManager.h"
#include "platform/core/Log.h"

namespace {

void Bonus(const GameItemBonus& bonus) {
    const int v = bonus.BonusValue;
    switch (bonus.BonusType) {
    case BonusTypes::EXP:
        if (LevelManager* levels = LevelManager::Find()) levels->AddExperience(v, false);
        break;
    case BonusTypes::Money:
        PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + v);
        break;
    case BonusTypes::VIP:
        if (PlayerInfoManager::VipLevel() < v) PlayerInfoManager::SetVipLevel(v);
        break;
    case BonusTypes::WeaponSlot: // owning the item is what unlocks its slot
        break;
    }
}

} // namespace

StuffManager* StuffManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void StuffManager::OnDestroy() {
    instance.Unregister(this);
    ActivePowerUps.clear();
}

bool StuffManager::CanEquipInstantly(const GameItem* item, bool onBuy) const {
    if (!item) return false;
    switch (item->Type) {
    case ItemsTypes::Weapon: {
        if (onBuy) return true;
        // Given otherwise, a weapon is only put on where the hero has room for it.
        const auto* weapon = dynamic_cast<const GameItemWeapon*>(item);
        const PlayerManager* players = PlayerManager::Find();
        const WeaponController* controller = players ? players->WeaponController() : nullptr;
        return weapon && controller &&
               controller->WeaponSet.GetEmptySlotOfTypeInt(
                   WeaponController::GetTargetSlot(weapon->WeaponPrefab())) >= 0;
    }
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory:
    case ItemsTypes::Vehicle:
        return true;
    default:
        return false;
    }
}

void StuffManager::EquipItem(GameItem* item, bool) {
    if (!item) return;
    switch (item->Type) {
    case ItemsTypes::Pack:
        if (auto* pack = dynamic_cast<GameItemPack*>(item)) {
            ShopManager* shop = ShopManager::Instance();
            // A copy: giving may reach back into this pack.
            const std::vector<sky::Ref<GameItem>> packed = pack->PackedItems;
            for (const auto& packedItem : packed)
                if (shop && packedItem) shop->Give(packedItem.Get(), false);
        } else {
            sky::Log::Warning("Trying to proceed unknown item as ItemPack.");
        }
        break;
    case ItemsTypes::Bonus:
    case ItemsTypes::Money:
        if (auto* bonus = dynamic_cast<GameItemBonus*>(item))
            Bonus(*bonus);
        else
            sky::Log::Warning("Trying to proceed unknown item as bonus.");
        break;
    case ItemsTypes::PowerUp:
        if (auto* powerUp = dynamic_cast<GameItemPowerUp*>(item)) {
            if (powerUp->isActive)
                powerUp->Deactivate();
            else
                powerUp->Activate();
        } else {
            sky::Log::Warning("Trying to proceed unknown item as PowerUp.");
        }
        break;
    case ItemsTypes::None:
    case ItemsTypes::Property:
        sky::Log::Error("Unknown item type");
        break;
    default: // weapons, ammunition, outfit pieces, abilities and vehicles are put on by the loadout
        break;
    }
}

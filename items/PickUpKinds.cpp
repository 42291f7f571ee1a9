/*
 * Pays out what each kind of pick-up is worth. Each TakePickUp writes a message to the in-game
 * log, hands its gain to the manager concerned and ends in PickUp::TakePickUp, which books the
 * take and gives the object back. The gain comes before that base call, since the object may be
 * destroyed by it. The managers looked up for the gains may be missing; the gain is then skipped
 * and the pick-up is still used up.
 */
#include "items/PickUpKinds.h"

#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "combat/AmmoManager.h"
#include "combat/Weapon.h"
#include "foundation/PointSoundManager.h"
#include "frontend/InGameLogManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PickUpManager.h"
#include "items/ShopManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "quests/CollectionPickUpsManager.h"
#include "quests/GameEventManager.h"

#include <cmath>
#include <sstream>

namespace {

Player* Hero() {
    const PlayerManager* players = PlayerManager::Find();
    return players ? players->Hero() : nullptr;
}

// Shortest text of the amount: 35 reads "35", 35.5 reads "35.5".
std::string AmountText(float amount) {
    std::ostringstream out;
    // The stream keeps six significant digits by default, so 35.12346 reads "35.1235".
    out << amount;
    return out.str();
}

void AddAmmo(AmmoTypes type) {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(type);
}

} // namespace

void MoneyPickup::TakePickUp() {
    // The upper bound is exclusive, so the + 1 lets MaxMoney itself come up.
    const int amount = sky::Random::Range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1);
    InGameLogManager::TryRegisterNewMessage(MessageType::Money, std::to_string(amount));
    if (PlayerInfoManager* info = PlayerInfoManager::Instance())
        info->ChangeInfoValue(PlayerInfoType::Money, amount, true);
    PickUp::TakePickUp();
}

float HealthPickup::Share(::HealthPackType type) {
    switch (type) {
    case ::HealthPackType::Medium:
        return 0.4f;
    case ::HealthPackType::Large:
        return 0.8f;
    // Small and Random both land here and give a fifth of the maximum.
    default:
        return 0.2f;
    }
}

void HealthPickup::TakePickUp() {
    // Returning before the base call means no take is booked and no message appears, so the hero
    // can come back for the pack when hurt.
    Player* hero = Hero();
    // At full health the pack stays where it lies.
    if (!hero || hero->Health->Current >= hero->Health->Max) return;
    // The log shows the share in percent, while the hero gets points. A Medium pack at a maximum
    // of 112 logs "40" and adds floor(44.8) = 44.
    const float share = Share(HealthPackType);
    InGameLogManager::TryRegisterNewMessage(MessageType::HealthPack,
                                            std::to_string(static_cast<int>(std::floor(share * 100.0f))));
    hero->AddHealth(std::floor(share * hero->Health->Max));
    PickUp::TakePickUp();
}

void BulletsPickup::TakePickUp() {
    AddAmmo(BulletType);
    InGameLogManager::TryRegisterNewMessage(MessageType::Bullets, std::string(sky::EnumName(BulletType)));
    PickUp::TakePickUp();
}

void EnergyPickup::TakePickUp() {
    InGameLogManager::TryRegisterNewMessage(MessageType::Enegry, AmountText(enegryCountInPickUp));
    if (CharacterStat* stamina = Player::CurrentStamina()) stamina->SetAmount(enegryCountInPickUp);
    PickUp::TakePickUp();
}

// A weapon already bought pays ammo of its type, and a new one is given by the shop. Either way
// the shop then equips it.
void WeaponPickup::TakePickUp() {
    ItemsManager* registry = ItemsManager::Instance();
    WeaponItem = registry ? dynamic_cast<GameItemWeapon*>(registry->GetItem(GameItemWeaponId)) : nullptr;
    if (!WeaponItem) {
        // An unknown ID gives nothing; the pick-up is still used up so it can't be touched again and again.
        sky::Log::Error("Weapon pick-up " + sceneObject()->name() + ": no weapon item " +
                        std::to_string(GameItemWeaponId));
    } else {
        ShopManager* shop = ShopManager::Instance();
        if (ShopManager::BoughtAlredy(WeaponItem)) {
            if (const Weapon* weapon = WeaponItem->WeaponPrefab()) AddAmmo(weapon->AmmoType);
        } else if (shop) {
            shop->Give(WeaponItem, false);
        }
        if (shop) shop->Equip(WeaponItem, true);
        InGameLogManager::TryRegisterNewMessage(MessageType::Item, WeaponItem->ShopVariables.Name);
        if (PickUpManager::Instance().WeaponItemPickupSound)
            if (PointSoundManager* sounds = PointSoundManager::Instance())
                sounds->PlayCustomClipAtPoint(transform().position(),
                                              PickUpManager::Instance().WeaponItemPickupSound);
    }
    // Told even when the weapon ID was unknown, and before the base call, while the scene object
    // is still in place.
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
        collections->ElementWasTaken(sceneObject());
    PickUp::TakePickUp();
}

void QuestPickUp::TakePickUp() {
    InGameLogManager::TryRegisterNewMessage(MessageType::QuestItem, std::string(sky::EnumName(type)));
    // The event carries the position and the related task, so it goes out before the pick-up
    // leaves its place.
    if (GameEventManager* events = GameEventManager::Find())
        events->Event().PickedQwestItemEvent(transform().position(), type, RelatedTask);
    PickUp::TakePickUp();
}

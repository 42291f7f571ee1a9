/*
 * Pays out a reward and writes its log lines. GiveReward works through money, experience, item and
 * faction relations in turn, skipping amounts that aren't positive, unknown items and an empty
 * relation list; IsHaveReward applies the same tests without paying. PayMoney and RewardText are
 * static, so they work without a reward object.
 */
#include "quests/UniversalReward.h"

#include "character/Human.h"
#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "combat/AmmoManager.h"
#include "combat/Weapon.h"
#include "frontend/InGameLogManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/ShopManager.h"

namespace {

GameItem* RegisteredItem(int id) {
    const ItemsManager* items = ItemsManager::Instance();
    return items ? items->GetItem(id) : nullptr;
}

void Log(MessageType type, const std::string& text) {
    InGameLogManager::TryRegisterNewMessage(type, text);
}

} // namespace

std::string UniversalReward::RewardText(int amount, bool inGems, bool experience) {
    std::string text = std::to_string(amount);
    const PlayerInfoManager* counters = PlayerInfoManager::Instance();
    if (inGems || !counters || PlayerInfoManager::VipLevel() <= 0) return text;
    const float mult = counters->GetVipMult(experience ? PlayerInfoType::Experience : PlayerInfoType::Money);
    // The multiplier is a percentage: an amount of 200 with a multiplier of 25 gives 200 * 25 /
    // 100 = 50. This only builds the text and changes no counter.
    const float bonus = mult * static_cast<float>(amount) / 100.0f;
    return text + " + " + serialization::PlainToText(serialization::Codec<float>::ToPlain(bonus));
}

bool UniversalReward::HeroIsTransformer() {
    const PlayerManager* players = PlayerManager::Find();
    // A missing manager, no player and a player that isn't a Human all end as null and count as
    // not transformed.
    const auto* hero = players ? dynamic_cast<const Human*>(players->Player()) : nullptr;
    return hero && hero->IsTransformer;
}

void UniversalReward::PayMoney(int amount, bool inGems) {
    const MessageType type = inGems                ? MessageType::Gems
                             : HeroIsTransformer() ? MessageType::Experience
                                                   : MessageType::Money;
    Log(type, RewardText(amount, inGems, false));
    if (PlayerInfoManager* counters = PlayerInfoManager::Instance()) {
        if (inGems)
            counters->ChangeInfoValue(PlayerInfoType::Gems, amount, false);
        else
            counters->ChangeInfoValue(PlayerInfoType::Money, amount, true);
    }
}

void UniversalReward::GiveReward() const {
    const bool transformer = HeroIsTransformer();
    if (MoneyReward > 0) PayMoney(MoneyReward, RewardInGems);
    if (ExperienceReward > 0) {
        const std::string text = RewardText(ExperienceReward, false, true);
        if (transformer && !RewardInGems) Log(MessageType::Experience, text);
        LevelManager::Instance().AddExperience(ExperienceReward, true);
        Log(MessageType::Experience, text);
    }
    if (GameItem* item = RegisteredItem(ItemRewardID)) {
        Log(MessageType::Item, item->ShopVariables.Name);
        const auto* weapon = dynamic_cast<const GameItemWeapon*>(item);
        const ::Weapon* gun = weapon ? weapon->WeaponPrefab() : nullptr;
        // A weapon already bought doesn't go to the shop, even when its prefab or the ammunition
        // manager is missing. The bought test applies to weapons alone; other items go to the shop
        // either way.
        if (weapon && ShopManager::BoughtAlredy(item)) {
            // A second copy of a weapon is worth one stack of its ammunition.
            if (AmmoManager* ammo = AmmoManager::Instance(); ammo && gun) ammo->AddAmmo(gun->AmmoType);
        } else if (ShopManager* shop = ShopManager::Instance()) {
            shop->Give(item, false);
        }
    }
    if (!RelationRewards.empty()) {
        FactionsManager& factions = FactionsManager::Instance();
        for (const FactionRelationReward& r : RelationRewards) {
            factions.ChangePlayerRelations(r.Faction, r.ChangeRelationValue);
            factions.SavePlayerRelations();
        }
    }
}

bool UniversalReward::IsHaveReward() const {
    // The item counts only if the registry knows its ID, as in GiveReward. One relation entry is
    // enough, even with a change of 0.
    return MoneyReward > 0 || ExperienceReward > 0 || RegisteredItem(ItemRewardID) != nullptr ||
           !RelationRewards.empty();
}

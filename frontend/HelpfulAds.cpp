/*
 * Grants the rewards for accepted help. Each HelpAccepted looks up its target at that moment,
 * because the hero, vehicle or timer may have changed or gone since the offer; if the target is
 * missing it logs and grants nothing. Shares are taken of the maximum, not of what is left.
 */
#include "frontend/HelpfulAds.h"

#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "frontend/InGameLogManager.h"
#include "platform/core/Log.h"
#include "quests/QwestTimerManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

namespace Game::GlobalComponent::HelpfulAds {

namespace {

Player* Hero() {
    auto* players = PlayerManager::Find();
    return players ? dynamic_cast<Player*>(players->Player()) : nullptr;
}

} // namespace

void HealingAds::HelpAccepted() {
    Player* hero = Hero();
    if (!hero) {
        sky::Log::Warning("HealingAds: no hero to heal");
        return;
    }
    // Negative health is raised to 1 first, so the healing is not eaten up by the deficit: from
    // -20 with a maximum of 100 and a share of 0.25, the 25 points are added to 1.
    if (hero->Health->Current < 0.0f) hero->Health->Current = 1.0f;
    hero->AddHealth(hero->Health->Max * HealProcent);
    // The share is shown as a whole percentage: 0.25 becomes "25% ".
    InGameLogManager::TryRegisterNewMessage(MessageType::HealthPack,
                                            std::to_string(static_cast<int>(HealProcent * 100.0f)) + "% ");
}

void TimeAds::HelpAccepted() {
    auto* timer = QwestTimerManager::Find();
    if (!timer) {
        sky::Log::Error("TimeAds: Qwest Timer Manager not found!");
        return;
    }
    timer->AddAdditionalTimeOfProcentMaxTime(ProcentTime);
}

void SecondBreathAds::HelpAccepted() {
    CharacterStat* stamina = Player::CurrentStamina();
    if (!stamina) {
        sky::Log::Warning("SecondBreathAds: the hero has no stats");
        return;
    }
    // With a maximum of 200 and a share of 0.5 the change is 100, however much stamina is left.
    stamina->Change(stamina->Max * RecoveryProcent);
}

// Uses the last vehicle driven, so the hero need not be sitting in it when the video ends.
void RepairAds::HelpAccepted() {
    auto* interactions = PlayerInteractionsManager::Find();
    DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
    VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr;
    if (!status) {
        sky::Log::Warning("RepairAds: no vehicle to repair");
        return;
    }
    status->Repair(status->Health->Max * RepairProcent);
}

// ByGems alone picks the currency; AdsType only decides which offers find this object, so the two
// must be set to match. Only money is announced in the game log.
void MoneyAds::HelpAccepted() {
    if (ByGems) {
        PlayerInfoManager::SetGems(PlayerInfoManager::Gems() + AddedMoney);
        return;
    }
    PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + AddedMoney);
    InGameLogManager::TryRegisterNewMessage(MessageType::Money, std::to_string(AddedMoney));
}

void AmmoAds::HelpAccepted() {
    Player* hero = Hero();
    if (!hero) {
        sky::Log::Warning("AmmoAds: no hero to give ammunition");
        return;
    }
    hero->AddAmmoForCurrentWeapon();
}

} // namespace Game::GlobalComponent::HelpfulAds

#include "frontend/CheatManager.h"

#include "character/HitEntity.h"
#include "character/LevelManager.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "platform/device/Application.h"

using namespace sky;

namespace {
HitEntity* CurrentHero() {
    const PlayerManager* players = PlayerManager::Find();
    return players ? players->Player() : nullptr;
}
} // namespace

void CheatManager::Awake() {
    SetHandler("AddExperience", [this] { AddExperience(); });
    SetHandler("AddHealth", [this] { AddHealth(); });
    SetHandler("ResetStamina", [this] { ResetStamina(); });
    SetHandler("AddMoney", [this] { AddMoney(); });
    SetHandler("AddGems", [this] { AddGems(); });
    SetHandler("GetWeapon", [this] { GetWeapon(); });
    if (cheatPanel) cheatPanel->SetActive(Application::isDevelopmentBuild());
}

void CheatManager::Start() {
    hero = CurrentHero();
}

void CheatManager::AddExperience() {
    if (LevelManager* levels = LevelManager::Find()) levels->AddExperience(expForAdd, false);
}

void CheatManager::AddHealth() {
    if (!hero) hero = CurrentHero();
    if (hero) hero->Health->Setup(healthForAdd, healthForAdd);
}

void CheatManager::ResetStamina() {
    if (CharacterStat* stamina = Player::CurrentStamina()) stamina->Setup();
}

void CheatManager::AddMoney() {
    // Through the clamped change, so a full wallet cannot overflow.
    if (PlayerInfoManager* info = PlayerInfoManager::Instance())
        info->ChangeInfoValue(PlayerInfoType::Money, moneyForAdd, false);
}

void CheatManager::AddGems() {
    if (PlayerInfoManager* info = PlayerInfoManager::Instance())
        info->ChangeInfoValue(PlayerInfoType::Gems, GemsForAdd, false);
}

void PlayerKiller::Awake() {
    SetHandler("KillPlayer", [this] { KillPlayer(); });
    if (KillButton) KillButton->SetActive(Application::isDevelopmentBuild());
}

void PlayerKiller::Update() {
    if (Input::GetKeyDown(KillKey)) KillPlayer();
}

void PlayerKiller::KillPlayer() {
    HitEntity* hero = CurrentHero();
    if (hero && !hero->IsDead()) hero->Die();
}

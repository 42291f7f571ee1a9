/*
 * Backs the development cheats: button events reach the handlers that CheatManager and
 * PlayerKiller register in Awake, and each handler looks up the manager it needs and changes the
 * game through it. Lookups can come back empty, in which case a cheat does nothing. CheatManager
 * keeps the hero and the mini-map it found in Start and searches again later if one was absent.
 * Both classes show their buttons in development builds and hide them in others.
 */
#include "frontend/CheatManager.h"

#include "character/HitEntity.h"
#include "character/LevelManager.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "foundation/GameManager.h"
#include "frontend/MiniMap.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/physics/Physics.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

using namespace sky;

namespace {
// Null both when there is no player manager and when the manager has no hero, so callers need a
// single check.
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
    SetHandler("CompleteTask", [this] { CompleteTask(); });
    SetHandler("Teleport", [this] { Teleport(); });
    if (cheatPanel) cheatPanel->SetActive(Application::isDevelopmentBuild());
}

// Either lookup may still fail at this point; AddHealth and Teleport repeat it on demand.
void CheatManager::Start() {
    hero = CurrentHero();
    miniMap = MiniMap::Instance();
}

void CheatManager::AddExperience() {
    if (LevelManager* levels = LevelManager::Find()) levels->AddExperience(expForAdd, false);
}

// The hero is searched for again when the stored handle is empty, and the result is kept for the
// next press.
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

// Works on the marked quest only; without one it leaves everything unchanged and logs that just
// when debug output is on.
void CheatManager::CompleteTask() {
    GameEventManager* quests = GameEventManager::Find();
    Qwest* marked = quests ? quests->MarkedQwest : nullptr;
    if (!marked) {
        if (GameManager::ShowDebugs) Log::Info("no marked qwest");
        return;
    }
    // A quest with no running task has nothing to move past; moving on from nothing would complete it.
    if (BaseTask* current = marked->GetCurrentTask()) marked->MoveToTask(current->NextTask);
}

// Needs the mini-map, a visible way-point and the interactions manager; if one is missing the hero
// stays put.
void CheatManager::Teleport() {
    if (!miniMap) miniMap = MiniMap::Instance();
    // A hidden way-point is one the player has not set (or took away).
    sky::SceneObject* mark = miniMap ? miniMap->UserMark.Get() : nullptr;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (!mark || !mark->activeInHierarchy() || !interactions) return;
    // Starting high above the mark lets the ray meet roofs and hills from outside. With the mark
    // at height 0 the ray starts at 1000, and a roof at 35 stops it there, so the hero lands on
    // the roof and not inside the house. If the ray hits nothing, no teleport happens.
    const Vector3 from = mark->transform().position() + Vec3::up * TeleportRayHeight;
    RaycastHit hit;
    // Triggers are no ground to stand on.
    if (Physics::Raycast(from, Vec3::down, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
        interactions->TeleportPlayerToPosition(hit.point);
}

void PlayerKiller::Awake() {
    SetHandler("KillPlayer", [this] { KillPlayer(); });
    if (KillButton) KillButton->SetActive(Application::isDevelopmentBuild());
}

void PlayerKiller::Update() {
    if (Input::GetKeyDown(KillKey)) KillPlayer();
}

// Shared by the button and the key. The IsDead check keeps a second press from running Die again
// on a hero who is already dead.
void PlayerKiller::KillPlayer() {
    HitEntity* hero = CurrentHero();
    if (hero && !hero->IsDead()) hero->Die();
}

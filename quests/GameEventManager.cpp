#include "quests/GameEventManager.h"

#include "quests/Achievement.h"
#include "quests/BaseTask.h"
#include "quests/Qwest.h"

#include <stdexcept>

GameEventManager::GameEventManager() : m_event(std::make_unique<GameEvent>()) {}

GameEventManager& GameEventManager::Instance() {
    return s_instance.Require("GameEventManager is not initialized");
}

namespace {

// Snapshots keep delivery stable while handlers finish or start quests and achievements.
template <class Fn> void ToQuests(Fn&& fn) {
    GameEventManager& m = GameEventManager::Instance();
    auto quests = m.ActiveQwests;
    for (Qwest* q : quests) {
        Qwest* timed = GameEventManager::Instance().CurrentTimeQwest;
        if (timed && timed != q) continue;
        if (BaseTask* task = q->GetCurrentTask()) fn(*task);
    }
}

template <class Fn> void ToAchievements(Fn&& fn) {
    auto list = GameEventManager::Instance().activeAchievements;
    for (Achievement* a : list)
        fn(*a);
}

} // namespace

void GameEventManager::GameEvent::PlayerDeadEvent(DethType type) {
    ToQuests([](BaseTask& t) { t.PlayerDeadEvent(DethType::None); });
    ToAchievements([&](Achievement& a) { a.PlayerDeadEvent(type); });
}

void GameEventManager::GameEvent::NpcKilledEvent(const sky::Vector3& position, Faction npcFaction,
                                                 HitEntity* victim, HitEntity* killer) {
    ToQuests([&](BaseTask& t) { t.NpcKilledEvent(position, npcFaction, victim, killer); });
    ToAchievements([&](Achievement& a) { a.NpcKilledEvent(position, npcFaction, victim, killer); });
}

void GameEventManager::GameEvent::PickedQwestItemEvent(const sky::Vector3& position,
                                                       QwestPickupType pickupType, BaseTask* relatedTask) {
    ToQuests([&](BaseTask& t) { t.PickedQwestItemEvent(position, pickupType, relatedTask); });
    ToAchievements([&](Achievement& a) { a.PickedQwestItemEvent(position, pickupType, relatedTask); });
}

void GameEventManager::GameEvent::PointReachedEvent(const sky::Vector3& position, BaseTask* task) {
    ToQuests([&](BaseTask& t) { t.PointReachedEvent(position, task); });
    ToAchievements([&](Achievement& a) { a.PointReachedEvent(position, task); });
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(const sky::Vector3& position, BaseTask* task,
                                                             DrivableVehicle* vehicle) {
    ToQuests([&](BaseTask& t) { t.PointReachedByVehicleEvent(position, task, vehicle); });
    ToAchievements([&](Achievement& a) { a.PointReachedByVehicleEvent(position, task, vehicle); });
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    ToQuests([&](BaseTask& t) { t.GetIntoVehicleEvent(vehicle); });
    ToAchievements([&](Achievement& a) { a.GetIntoVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::GetOutVehicleEvent(DrivableVehicle* vehicle) {
    ToQuests([&](BaseTask& t) { t.GetOutVehicleEvent(vehicle); });
    ToAchievements([&](Achievement& a) { a.GetOutVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& collectionName) {
    ToAchievements([&](Achievement& a) { a.PickUpCollectionEvent(collectionName); });
}

void GameEventManager::GameEvent::GetLevelEvent(int level) {
    ToAchievements([&](Achievement& a) { a.GetLevelEvent(level); });
}

void GameEventManager::GameEvent::GetShopEvent() {
    ToAchievements([](Achievement& a) { a.GetShopEvent(); });
}

void GameEventManager::GameEvent::VehicleDrawingEvent(DrivableVehicle* vehicle) {
    ToAchievements([&](Achievement& a) { a.VehicleDrawingEvent(vehicle); });
}

void GameEventManager::GameEvent::BuyItemEvent(GameItem* item) {
    ToQuests([&](BaseTask& t) { t.BuyItemEvent(item); });
}

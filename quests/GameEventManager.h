#pragma once
// Owner of the game-event bus: forwards each event at once to the current task of every active quest and
// to every active achievement.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "quests/IEvent.h"

#include <memory>
#include <vector>

class Qwest;
class Achievement;

class GameEventManager : public sky::Component {
public:
    class GameEvent final : public IEvent {
    public:
        void PlayerDeadEvent(DethType type) override;
        void NpcKilledEvent(const sky::Vector3& position, Faction npcFaction, HitEntity* victim,
                            HitEntity* killer) override;
        void PickedQwestItemEvent(const sky::Vector3& position, QwestPickupType pickupType,
                                  BaseTask* relatedTask) override;
        void PointReachedEvent(const sky::Vector3& position, BaseTask* task) override;
        void PointReachedByVehicleEvent(const sky::Vector3& position, BaseTask* task,
                                        DrivableVehicle* vehicle) override;
        void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
        void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
        void PickUpCollectionEvent(const std::string& collectionName) override;
        void GetLevelEvent(int level) override;
        void GetShopEvent() override;
        void VehicleDrawingEvent(DrivableVehicle* vehicle) override;
        void BuyItemEvent(GameItem* item) override;
    };

    GameEventManager();
    // Throws "GameEventManager is not initialized" while none is registered.
    static GameEventManager& Instance();
    static GameEventManager* Find() { return s_instance.Get(); }

    void Awake() override { s_instance.Register(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

    IEvent& Event() { return *m_event; }

    std::vector<Qwest*> ActiveQwests;
    Qwest* CurrentTimeQwest = nullptr;
    std::vector<Achievement*> activeAchievements;

private:
    static inline SceneInstance<GameEventManager> s_instance;
    std::unique_ptr<GameEvent> m_event;
};

#pragma once
// Owner of the game scene's quests and of the game-event bus. At start it reads the quest asset, places a
// start point and a map mark for every quest that is available, and starts a quest when the hero walks
// into its start point. The bus forwards each event at once to the current task of every active quest
// (only the running timed quest's while one runs) and to every active achievement.

#include "foundation/OrvaneSerializier.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "quests/IEvent.h"

#include <memory>
#include <string>
#include <vector>

class Qwest;
class Achievement;
class StartSpontaiousQuest;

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

    IEvent& Event() { return *m_event; }

    // Authored. The quest asset's name (none: the scene has no quests).
    std::string SerializedQwests;
    // Parent of the quests' start marks, indexed by their MMMarkId.
    sky::Ref<sky::SceneObject> MapMarksListTransform;
    // Mark that follows the marked quest's current target.
    sky::Ref<sky::SceneObject> MMMark;
    std::vector<std::string> questPickUps; // quest item templates
    std::string QwestStartPrefab;          // templates of the start, on-foot and driving points
    std::string QwestPointPrefab;
    std::string QwestVehiclePointPrefab;
    sky::Ref<StartSpontaiousQuest> startSpontaniousQuest;
    bool AchievmentsReset = false;

    Qwest* MarkedQwest = nullptr;
    Qwest* CurrentTimeQwest = nullptr;
    bool MassacreTaskActive = false;
    std::vector<Achievement*> activeAchievements;
    std::vector<Achievement*> allAchievements;
    // Started and not yet ended; the bus delivers in this order.
    std::vector<Qwest*> ActiveQwests;

    bool TimeQwestActive() const { return CurrentTimeQwest != nullptr; }
    bool TaskSelectionAvailable() const { return !MassacreTaskActive; }

    void StartQwest(Qwest* qwest);
    void QwestFailed(Qwest* qwest);
    void QwestResolved(Qwest* qwest);
    void PlaceQuestOnMap(Qwest* quest);
    void GenerateQwestStartPoint(Qwest* qwest);
    void ToggleQwestMark(Qwest* qwest, bool toggle);
    void RefreshQwestArrow();
    bool IsSpontanious(const std::string& questName) const;
    bool StartSpontaiousQuestMethod();
    void SaveAchievements();
    void LoadAchievements();

    // Every quest read from the asset, and those placed in the world waiting to be started.
    const std::vector<Qwest*>& AllQwests() const { return allQwests; }
    const std::vector<Qwest*>& AvailableQwests() const { return availableQwests; }

    // Reads a quest asset text strictly: quests, their tasks and the links between them as one graph.
    // Throws serialization::DeserializeError with the source, the place in the text and the reason.
    static serialization::ObjectGraph<std::vector<Qwest*>> ReadQwests(const std::string& text,
                                                                      const std::string& source);
    static std::string WriteQwests(const std::vector<Qwest*>& qwests);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadQwests();
    void CheckDialogs() const;
    void CheckTasks() const;
    void SetMarkedToFirstActive(Qwest* leaving);

    static inline SceneInstance<GameEventManager> s_instance;
    std::unique_ptr<GameEvent> m_event;
    std::shared_ptr<serialization::SharedObjects> m_qwestObjects; // owns every quest and task
    std::vector<Qwest*> availableQwests;
    std::vector<Qwest*> allQwests;
    std::vector<Qwest*> nextQuests;
};

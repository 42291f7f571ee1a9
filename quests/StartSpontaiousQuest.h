#pragma once
// The spontaneous quests of the game scene: the authored branches (objects named after their quests), the
// offer candidates, the branch and offers chosen for this game and the offer car placed for a task. The
// scene's questTimer rolls now and then whether a branch starts.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

class GameItem;

class StartSpontaiousQuest : public sky::Component {
public:
    // Throws "StartSpontaiousQuest is not initialized" when none is registered.
    static StartSpontaiousQuest& Instance();
    static StartSpontaiousQuest* Find() { return instance.Get(); }

    int rand = 0;             // not used
    float probability = 1.0f; // chance of a start at each roll; negative means 1
    float timeBeforQuestRun = 60.0f;
    float timerTime = 0.0f;
    // Each object's name is the Name of its quests.
    std::vector<sky::Ref<sky::SceneObject>> spontaneousQuestBranches;
    std::vector<sky::Ref<GameItem>> bunchOfWeaponRewards;
    std::vector<sky::Ref<GameItem>> bunchOfVehicleRewards;
    sky::Ref<sky::SceneObject> spontaneousQuestBranche; // this game's branch, or none
    sky::Ref<GameItem> rewardItemCar;
    sky::Ref<GameItem> rewardItemWeapon;
    sky::Ref<sky::SceneObject> questCar;
    sky::Ref<sky::SceneObject> timer; // not used
    float discountValue = 0.3f;

    // Draws the offers: both without a branch, else the one each offer node of the branch asks for; a draw
    // that gives none clears the branch.
    void RandomiseTheRewards();
    // An item of the list the player doesn't own (the random pick, else the first such); none when all are
    // owned or the list is empty.
    static GameItem* takeRandomItemFromArray(const std::vector<sky::Ref<GameItem>>& items);
    // Places the offered car's vehicle at `position` (an earlier one goes back to the pool).
    void SummonCar(const sky::Vector3& position);
    void HideTheCar();

    void Awake() override { instance.Set(this); }
    void Start() override;
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<StartSpontaiousQuest> instance;
};

// Rolls every timeBeforQuestRun seconds whether a spontaneous quest starts; after a start it is destroyed.
class questTimer : public sky::Component {
public:
    void Start() override;
    void Update() override;

    float TimerTime() const { return timerTime; }

private:
    float probability = 1.0f;
    float timeBeforQuestRun = 60.0f;
    float timerTime = 0.0f;
};

#pragma once
// The spontaneous quests of the game scene: the authored branches (objects named after their quests), the
// offer candidates and the offer chosen for this game. The rolls that start a branch, the draws of the
// offers and the offer car join with the quest tasks that use them.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class GameItem;

class StartSpontaiousQuest : public sky::Component {
public:
    // Throws "StartSpontaiousQuest is not initialized" when none is registered.
    static StartSpontaiousQuest& Instance();
    static StartSpontaiousQuest* Find() { return instance.Get(); }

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
    float discountValue = 0.3f;

    void Awake() override { instance.Set(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<StartSpontaiousQuest> instance;
};

#pragma once
// The achievement kinds: kills, deaths, levels, purchases, taxi driving time, a list of cars to steal, a
// list of ways to die, a drowned tank and the three collections.

#include "quests/Achievement.h"
#include "quests/CollectionPickUpsManager.h"
#include "vehicles/VehicleList.h"

#include <vector>

class KillAchievement : public Achievement {
public:
    static constexpr int32_t ACHIEVTARGERT = 100;
    // A kill by the hero of anything but a vehicle counts.
    void NpcKilledEvent(const sky::Vector3& position, Faction npcFaction, HitEntity* victim,
                        HitEntity* killer) override;

protected:
    int32_t Target() const override { return ACHIEVTARGERT; }
};

class DieAchievment : public Achievement {
public:
    static constexpr int32_t ACHIEVTARGERT = 10;
    void PlayerDeadEvent(DethType type) override;

protected:
    int32_t Target() const override { return ACHIEVTARGERT; }
};

class GetLevellAchievement : public Achievement {
public:
    static constexpr int32_t ACHIEVTARGERT = 20;
    void GetLevelEvent(int level) override;

protected:
    int32_t Target() const override { return ACHIEVTARGERT; }
};

class GetStoreAchievement : public Achievement {
public:
    static constexpr int32_t ACHIEVTARGERT = 10;
    void GetShopEvent() override;

protected:
    int32_t Target() const override { return ACHIEVTARGERT; }
};

// Ten minutes of game time at the wheel of a taxi, over as many rides as it takes.
class TaxiDriverAchievement : public Achievement {
public:
    static constexpr float StartTime = 600.0f;
    float timeLeft = StartTime;
    bool isTimerOn = false;

    void Init() override;
    void SaveAchiev() override;
    void LoadAchiev() override;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(DethType type) override;
    void LateUpdate() override;
    void OnDestroy() override { isTimerOn = false; }

protected:
    int32_t Target() const override { return static_cast<int32_t>(StartTime); }
};

class CarThiefAchievement : public Achievement {
public:
    std::vector<VehicleList> carsYouNeed; // authored; the models still to steal
    std::vector<VehicleList> vehicleList;

    void Init() override;
    void SaveAchiev() override;
    void LoadAchiev() override;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;

protected:
    int32_t Target() const override { return static_cast<int32_t>(carsYouNeed.size()); }
};

class SuicideAchievment : public Achievement {
public:
    static constexpr int32_t ACHIEVTARGERT = 4; // not used
    std::vector<DethType> deathYouNeed;         // authored; the ways of dying still to go
    std::vector<DethType> DeathList;

    void Init() override;
    void SaveAchiev() override;
    void LoadAchiev() override;
    void PlayerDeadEvent(DethType type) override;

protected:
    int32_t Target() const override { return static_cast<int32_t>(deathYouNeed.size()); }
};

class DrownTankAchievement : public Achievement {
public:
    void VehicleDrawingEvent(DrivableVehicle* vehicle) override;
};

// Complete when the last collectible of its kind is taken.
class CollectionAchievement : public Achievement {
public:
    using CollectionTypes = CollectionPickUpsManager::CollectionTypes;
    CollectionTypes collectionType = CollectionTypes::Velmora;

    // Also takes the collectibles' totals, now when their manager is set up already, else when it is.
    void Init() override;
    void PickUpCollectionEvent(const std::string& collectionName) override;

private:
    void TakeTotals();
    void ElementTaken(CollectionTypes type);
    sky::Ref<CollectionPickUpsManager> listened;
};

class GetVelmoraCollectionAchievement : public CollectionAchievement {
public:
    GetVelmoraCollectionAchievement() { collectionType = CollectionTypes::Velmora; }
};
class GetTendrelCollectionAchievement : public CollectionAchievement {
public:
    GetTendrelCollectionAchievement() { collectionType = CollectionTypes::Tendrel; }
};
class GetQuorletCollectionAchievement : public CollectionAchievement {
public:
    GetQuorletCollectionAchievement() { collectionType = CollectionTypes::Quorlet; }
};

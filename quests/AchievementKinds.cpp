/*
 * Turns game events into achievement progress: plain counters, driving time, lists of things still
 * to do and collection totals. The kinds keep their progress in achiveParams and call
 * AchievComplite when the goal is met. The event handlers don't test isDone themselves; they count
 * on AchievComplite taking the achievement off the active list. Kinds with state beyond the record
 * override saving and loading to keep the two in step.
 */
#include "quests/AchievementKinds.h"

#include "character/Player.h"
#include "foundation/BaseProfile.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "quests/QuestEnums.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>

namespace {

// A null vehicle and one without a model both give None.
VehicleList ModelOf(const DrivableVehicle* vehicle) {
    const VehicleSpecific* model = vehicle ? vehicle->VehicleSpecificModel() : nullptr;
    return model ? model->Name : VehicleList::None;
}

// Removes one entry equal to `value`; false when there is none.
template <class T> bool RemoveOne(std::vector<T>& list, T value) {
    // Only the first match goes: taking A from A, A, B leaves A, B, so a value listed twice has to
    // be earned twice.
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace

// ---- counts ----

void KillAchievement::NpcKilledEvent(const sky::Vector3&, Faction, HitEntity* victim, HitEntity* killer) {
    // A cast of null gives null, so a death without a killer is not counted.
    if (dynamic_cast<VehicleStatus*>(victim) || !dynamic_cast<Player*>(killer)) return;
    if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

// The goal is met as the count reaches it: the tenth death, not the one after it.
void DieAchievment::PlayerDeadEvent(DethType) {
    if (achiveParams.achiveCounter < achiveParams.achiveTarget) ++achiveParams.achiveCounter;
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void GetLevellAchievement::GetLevelEvent(int level) {
    // The level replaces the count instead of adding to it, so a jump from 18 to 21 stores 21 and
    // meets a target of 20.
    if (achiveParams.achiveCounter < achiveParams.achiveTarget) achiveParams.achiveCounter = level;
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void GetStoreAchievement::GetShopEvent() {
    if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

// ---- taxi ----

void TaxiDriverAchievement::Init() {
    timeLeft = StartTime;
    Achievement::Init();
}

void TaxiDriverAchievement::SaveAchiev() {
    // The record holds whole seconds driven. With 412.7 seconds left it stores 600 - 412 = 188,
    // and loading brings back 412, so a save and load drops the fraction in the player's favour.
    achiveParams.achiveCounter = static_cast<int32_t>(StartTime) - static_cast<int32_t>(timeLeft);
    Achievement::SaveAchiev();
}

void TaxiDriverAchievement::LoadAchiev() {
    if (!ReadRecord()) {
        sky::Log::Info("Oops achiveParams");
        Init();
        SaveAchiev();
        return;
    }
    timeLeft = StartTime - static_cast<float>(achiveParams.achiveCounter);
}

void TaxiDriverAchievement::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    if (ModelOf(vehicle) == VehicleList::Taxi) isTimerOn = true;
}

void TaxiDriverAchievement::GetOutVehicleEvent(DrivableVehicle*) {
    isTimerOn = false;
}

void TaxiDriverAchievement::PlayerDeadEvent(DethType) {
    isTimerOn = false;
}

void TaxiDriverAchievement::LateUpdate() {
    // isDone is tested here because this runs as a component update, not as an event routed
    // through the active list.
    if (!isTimerOn || achiveParams.isDone) return;
    timeLeft -= sky::Time::deltaTime();
    if (timeLeft > 0.0f) return;
    isTimerOn = false;
    AchievComplite();
}

// ---- car thief ----

void CarThiefAchievement::Init() {
    vehicleList = carsYouNeed;
    // The base takes the target from the length of carsYouNeed at this moment, so five cars still
    // listed give a target of 5.
    Achievement::Init();
}

void CarThiefAchievement::SaveAchiev() {
    Achievement::SaveAchiev();
    // Stored under a second key, the achievement's name plus "CarsList"; LoadAchiev must build the
    // same key.
    BaseProfile::StoreArray(carsYouNeed, achievementName + "CarsList");
}

void CarThiefAchievement::LoadAchiev() {
    if (!ReadRecord()) {
        if (GameManager::ShowDebugs) sky::Log::Info("Oops achiveParams");
        Init();
        SaveAchiev();
    }
    if (achiveParams.isDone) return;
    // Without a stored list the authored one stays in force.
    if (auto stored = BaseProfile::ResolveArray<VehicleList>(achievementName + "CarsList"))
        carsYouNeed = *stored;
}

void CarThiefAchievement::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    const VehicleList model = ModelOf(vehicle);
    // The null test matters because ModelOf gives None for a null vehicle, which could otherwise
    // match a list entry.
    if (!vehicle || !RemoveOne(carsYouNeed, model)) return;
    if (GameManager::ShowDebugs) sky::Log::Info("Dude, You stole my " + sky::EnumName(model));
    ++achiveParams.achiveCounter;
    // The empty list decides completion; the counter only records progress.
    if (carsYouNeed.empty()) AchievComplite();
}

// ---- ways of dying ----

void SuicideAchievment::Init() {
    DeathList = deathYouNeed;
    Achievement::Init();
}

void SuicideAchievment::SaveAchiev() {
    Achievement::SaveAchiev();
    BaseProfile::StoreArray(deathYouNeed, achievementName + "deathYouNeed");
}

void SuicideAchievment::LoadAchiev() {
    if (!ReadRecord()) {
        sky::Log::Info("Oops achiveParams");
        Init();
        SaveAchiev();
    }
    if (auto stored = BaseProfile::ResolveArray<DethType>(achievementName + "deathYouNeed"))
        deathYouNeed = *stored;
    else
        sky::Log::Info("Oops, No dethYouNeed");
}

void SuicideAchievment::PlayerDeadEvent(DethType type) {
    sky::Log::Info("deth = " + sky::EnumName(type));
    // A way of dying that is no longer listed returns here, so repeating it adds nothing.
    if (!RemoveOne(deathYouNeed, type)) return;
    ++achiveParams.achiveCounter;
    if (deathYouNeed.empty()) AchievComplite();
}

// ---- drowned tank ----

void DrownTankAchievement::VehicleDrawingEvent(DrivableVehicle* vehicle) {
    // There is no count to reach: the first tank completes it.
    if (vehicle && vehicle->GetVehicleType() == VehicleType::Tank) AchievComplite();
}

// ---- collections ----

void CollectionAchievement::Init() {
    // Runs before the totals are taken, because it resets the counter to 0 and the target to
    // Target(), which would wipe them.
    Achievement::Init();
    CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
    // Subscribing twice to the same manager would count each element twice.
    if (!collections || listened.Get() == collections) return;
    listened = collections;
    collections->OnManagerInitAction.Add(this, [this] { TakeTotals(); });
    collections->OnElementTakenEvent.Add(this, [this](CollectionTypes type) { ElementTaken(type); });
    // Set up before this achievement: the totals are there already.
    if (collections->initialized()) TakeTotals();
}

void CollectionAchievement::TakeTotals() {
    const CollectionPickUpsManager* collections = listened.Get();
    if (!collections) return;
    achiveParams.achiveTarget = collections->Total(collectionType);
    // The manager's count replaces whatever the record held, so the two can't drift apart.
    achiveParams.achiveCounter = collections->Collected(collectionType);
}

void CollectionAchievement::ElementTaken(CollectionTypes type) {
    // Only counts; completion comes separately, through PickUpCollectionEvent.
    if (type == collectionType) ++achiveParams.achiveCounter;
}

void CollectionAchievement::PickUpCollectionEvent(const std::string& collectionName) {
    // Compared as text, so the sender has to spell the collection as the enumerator's name.
    if (collectionName == sky::EnumName(collectionType)) AchievComplite();
}

/*
 * Runs the quest tasks about vehicles: driving to a point, leaving a car there, stealing one and
 * getting into a summoned one. TaskStart sets up a driving point or a search, vehicle events are
 * checked against the wanted vehicle and move the quest on, and Finished takes the point or search
 * away. The two point tasks need the player to be driving, and step back when he dies or gets out
 * before the goal is met.
 */
#include "quests/VehicleTasks.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/physics/RigidBody.h"
#include "quests/QuestForBuyItem.h"
#include "quests/QwestPoints.h"
#include "quests/SearchProcess.h"
#include "quests/StartSpontaiousQuest.h"
#include "quests/UniversalReward.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

namespace {

bool PlayerDrives() {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    return interactions && interactions->IsDrivingAVehicle();
}

VehicleList ModelOf(const DrivableVehicle* vehicle) {
    const VehicleSpecific* model = vehicle ? vehicle->VehicleSpecificModel() : nullptr;
    return model ? model->Name : VehicleList::None;
}

// Waits while the hero still sits in the vehicle, then takes it out of the city (not in transformer form).
sky::Routine RemoveLeftVehicle(sky::Ref<DrivableVehicle> vehicle) {
    for (;;) {
        // Looked up again each frame, as the manager, hero or vehicle may go away during the wait;
        // any of them missing ends it.
        const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        const HitEntity* hero = interactions ? interactions->Player() : nullptr;
        if (!vehicle || !hero || hero->transform().parent() != &vehicle->transform()) break;
        co_await sky::Wait::Frame();
    }
    DrivableVehicle* left = vehicle.Get();
    if (!left || UniversalReward::HeroIsTransformer()) co_return;
    // Destroy covers both a missing pool and one that doesn't take the object back.
    if (!PoolManager::HasInstance() || !PoolManager::Instance().ReturnToPool(left->sceneObject()))
        sky::Destroy(left->sceneObject());
}

} // namespace

// None and Any are wildcards for the wanted model and type. A named model rejects a vehicle that
// has no model, and a null vehicle never matches, even with both wildcards.
bool VehicleMatches(const DrivableVehicle* vehicle, VehicleList model, VehicleType type) {
    if (!vehicle) return false;
    if (model != VehicleList::None && ModelOf(vehicle) != model) return false;
    return type == VehicleType::Any || vehicle->GetVehicleType() == type;
}

std::string VehicleModelName(const DrivableVehicle* vehicle) {
    return sky::EnumName(ModelOf(vehicle));
}

// ---- drive to a point ----

void DriveToPointTask::TaskStart() {
    if (!PlayerDrives()) {
        StepBack();
        return;
    }
    BaseTask::TaskStart();
    PlaceDrivingPoint(PointPosition, PointRadius, point);
}

void DriveToPointTask::Finished() {
    ReturnPoint(point.Get());
    BaseTask::Finished();
}

void DriveToPointTask::PointReachedByVehicleEvent(const sky::Vector3&, BaseTask* task,
                                                  DrivableVehicle* vehicle) {
    if (task != this || !VehicleMatches(vehicle, SpecificVehicleName, VehicleType)) return;
    ReturnPoint(point.Get());
    Advance(NextTask);
}

void DriveToPointTask::PlayerDeadEvent(DethType) {
    StepBack();
}

void DriveToPointTask::GetOutVehicleEvent(DrivableVehicle*) {
    StepBack();
}

void DriveToPointBuyCarTask::TaskStart() {
    // Null for any other kind of quest, in which case Advance falls back to MoveOn.
    CurrentQwestBuy = dynamic_cast<QuestForBuyItem*>(CurrentQwest);
    DriveToPointTask::TaskStart();
}

void DriveToPointBuyCarTask::Advance(BaseTask* task) {
    if (CurrentQwestBuy)
        CurrentQwestBuy->MoveToTask(task);
    else
        MoveOn(task);
}

// ---- leave a car at a point ----

void LeaveACarAtPointTask::TaskStart() {
    BaseTask::TaskStart();
    if (!PlayerDrives()) {
        StepBack();
        return;
    }
    PlaceDrivingPoint(PointPosition, PointRadius, point);
}

void LeaveACarAtPointTask::Finished() {
    ReturnPoint(point.Get());
    BaseTask::Finished();
}

void LeaveACarAtPointTask::PointReachedByVehicleEvent(const sky::Vector3&, BaseTask* task,
                                                      DrivableVehicle* vehicle) {
    // Arrival only starts the dialog; the task completes when the player gets out. The type is
    // left to GetOutVehicleEvent.
    if (task != this || !VehicleMatches(vehicle, SpecificVehicleName, VehicleType::Any)) return;
    StartDialog(AtPointDialog);
}

void LeaveACarAtPointTask::PlayerDeadEvent(DethType) {
    StepBack();
}

void LeaveACarAtPointTask::GetOutVehicleEvent(DrivableVehicle* vehicle) {
    const sky::RigidBody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
    // Measured from the car's body, not the player, and strictly less: with a Range of 10, a car
    // at 9.9 counts and one at exactly 10 doesn't.
    const bool inRange = body && sky::Vec3::Distance(body->transform().position(), PointPosition) < Range;
    if (!inRange || !VehicleMatches(vehicle, SpecificVehicleName, VehicleType)) {
        StepBack();
        return;
    }
    // The player may still be seated in the car at this point, so a routine on the interactions
    // manager removes it later while the quest moves on at once.
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
        interactions->StartRoutine(RemoveLeftVehicle(sky::Ref<DrivableVehicle>(vehicle)));
    MoveOn(NextTask);
}

// ---- steal a vehicle ----

void StealAVehicleTask::TaskStart() {
    std::vector<std::unique_ptr<ISeachProcess>> processes;
    // The filter reads this task's fields through `this`, so the search must not outlive the task;
    // Finished stops it.
    processes.push_back(
        MakeSearch<DrivableVehicle>(countVisualMarks, markVisualType, [this](DrivableVehicle* v) {
            return VehicleMatches(v, SpecificVehicleName, VehicleType);
        }));
    searchGo = StartSearch(Kind(), std::move(processes));
    BaseTask::TaskStart();
}

void StealAVehicleTask::Finished() {
    StopSearch(searchGo);
    BaseTask::Finished();
}

void StealAVehicleTask::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    if (VehicleMatches(vehicle, SpecificVehicleName, VehicleType)) MoveOn(NextTask);
}

// ---- get into the offer car ----

void CheckAVehicleTast::TaskStart() {
    StartSpontaiousQuest& spontaneous = StartSpontaiousQuest::Instance();
    // The car must be summoned before questCar is read, since its model name is what the search
    // and GetIntoVehicleEvent compare with.
    spontaneous.SummonCar(carSpawnPoint);
    const sky::SceneObject* car = spontaneous.questCar.Get();
    questVehicleFromTaskname = VehicleModelName(car ? car->GetComponent<DrivableVehicle>() : nullptr);
    std::vector<std::unique_ptr<ISeachProcess>> processes;
    processes.push_back(
        MakeSearch<DrivableVehicle>(countVisualMarks, markVisualType, [this](DrivableVehicle* v) {
            // Holds the name of the vehicle tested last, whether it matched or not.
            neededVehicleName = VehicleModelName(v);
            return neededVehicleName == questVehicleFromTaskname;
        }));
    searchGo = StartSearch(Kind(), std::move(processes));
    BaseTask::TaskStart();
}

void CheckAVehicleTast::Finished() {
    StopSearch(searchGo);
    BaseTask::Finished();
}

void CheckAVehicleTast::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    // Compares by model, so another car of the same model will do. The null test matters because a
    // null vehicle gets the same name as a summoned car that is missing.
    if (vehicle && VehicleModelName(vehicle) == questVehicleFromTaskname) MoveOn(NextTask);
}

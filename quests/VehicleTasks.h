#pragma once
// Quest tasks about vehicles: driving to a point, leaving a car at one, stealing a vehicle of a kind and
// getting into the car the spontaneous quest placed.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "quests/BaseTask.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

#include <string>

class DrivableVehicle;
class QwestVehiclePoint;

// The vehicle is of the model (None: any) and of the kind (Any: any).
bool VehicleMatches(const DrivableVehicle* vehicle, VehicleList model, VehicleType type);
// The model name of the vehicle's model data; "None" without one.
std::string VehicleModelName(const DrivableVehicle* vehicle);

class DriveToPointTask : public BaseTask {
public:
    sky::Vector3 PointPosition{0.0f};
    VehicleList SpecificVehicleName = VehicleList::None;
    float PointRadius = 2.0f;
    ::VehicleType VehicleType = ::VehicleType::Any;

    void TaskStart() override;
    void Finished() override;
    void PointReachedByVehicleEvent(const sky::Vector3& position, BaseTask* task,
                                    DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(DethType type) override;
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
    const char* Kind() const override { return "DriveToPointTask"; }
    bool StepsBack() const override { return true; }

    QwestVehiclePoint* Point() const { return point.Get(); }

protected:
    // How the kind moves its quest on.
    virtual void Advance(BaseTask* task) { MoveOn(task); }

    sky::Ref<QwestVehiclePoint> point;
};

// The drive of a spontaneous quest: it moves on through the offer quest's own rule.
class DriveToPointBuyCarTask : public DriveToPointTask {
public:
    void TaskStart() override;
    const char* Kind() const override { return "DriveToPointBuyCarTask"; }

protected:
    void Advance(BaseTask* task) override;

private:
    QuestForBuyItem* CurrentQwestBuy = nullptr;
};

class LeaveACarAtPointTask : public BaseTask {
public:
    sky::Vector3 PointPosition{0.0f};
    VehicleList SpecificVehicleName = VehicleList::None;
    ::VehicleType VehicleType = ::VehicleType::Any;
    float Range = 10.0f; // metres from the point the car's body may stand
    float PointRadius = 2.0f;
    std::string AtPointDialog; // played on reaching the point with the right model

    void TaskStart() override;
    void Finished() override;
    void PointReachedByVehicleEvent(const sky::Vector3& position, BaseTask* task,
                                    DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(DethType type) override;
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
    const char* Kind() const override { return "LeaveACarAtPointTask"; }
    bool StepsBack() const override { return true; }
    void DialogTexts(std::vector<std::pair<const char*, const std::string*>>& out) const override {
        BaseTask::DialogTexts(out);
        out.emplace_back("AtPointDialog", &AtPointDialog);
    }

    QwestVehiclePoint* Point() const { return point.Get(); }

private:
    sky::Ref<QwestVehiclePoint> point;
};

class StealAVehicleTask : public BaseTask {
public:
    VehicleList SpecificVehicleName = VehicleList::None;
    ::VehicleType VehicleType = ::VehicleType::Any;
    int countVisualMarks = 0;
    std::string markVisualType = "Kill";

    void TaskStart() override;
    void Finished() override;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
    const char* Kind() const override { return "StealAVehicleTask"; }
    void MarkTypes(std::vector<std::pair<const char*, const std::string*>>& out) const override {
        out.emplace_back("markVisualType", &markVisualType);
    }

    sky::SceneObject* SearchObject() const { return searchGo.Get(); }

private:
    sky::Ref<sky::SceneObject> searchGo;
};

// Getting into the offer car the spontaneous quest places at carSpawnPoint.
class CheckAVehicleTast : public BaseTask {
public:
    int countVisualMarks = 0;
    std::string markVisualType = "Kill";
    sky::Vector3 carSpawnPoint{0.0f};

    void TaskStart() override;
    void Finished() override;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
    const char* Kind() const override { return "CheckAVehicleTast"; }
    void MarkTypes(std::vector<std::pair<const char*, const std::string*>>& out) const override {
        out.emplace_back("markVisualType", &markVisualType);
    }

    const std::string& QuestVehicleName() const { return questVehicleFromTaskname; }
    sky::SceneObject* SearchObject() const { return searchGo.Get(); }

private:
    std::string questVehicleFromTaskname;
    std::string neededVehicleName;
    sky::Ref<sky::SceneObject> searchGo;
};

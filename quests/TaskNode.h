#pragma once
// Authoring nodes of quest tasks: components under a quest node in the game scene, one per task, linked to
// each other as the chain runs. QwestNode::ToPo turns them into the tasks of the quest asset.

#include "city/Faction.h"
#include "combat/WeaponNameList.h"
#include "foundation/OrvaneSerializier.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "quests/IEvent.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

#include <string>
#include <vector>

class BaseTask;

class TaskNode : public sky::Component {
public:
    std::string TaskText;
    sky::Ref<TaskNode> PrevTask;
    sky::Ref<TaskNode> NextTask;
    float AdditionalTimer = 0.0f;
    std::string DialogData;
    std::string EndDialogData;
    bool IsDebug = false;

    // A new task of the node's kind with the node's values, owned by `objects`.
    virtual BaseTask* ToPo(serialization::SharedObjects& objects);
    // Links the task made from this node to the tasks made from the nodes this one links to; `tasks` and
    // `nodes` are the quest's, index by index.
    virtual void ProceedTaskLinks(BaseTask* task, const std::vector<BaseTask*>& tasks,
                                  const std::vector<TaskNode*>& nodes);

    void ToPoBase(BaseTask& task) const;
    // The task made from `node`; none for none. Throws when `node` is no task node of this quest.
    BaseTask* GetBaseTask(const TaskNode* node, const std::vector<BaseTask*>& tasks,
                          const std::vector<TaskNode*>& nodes) const;

protected:
    // The world position of `node`, or this node's when there is none.
    sky::Vector3 PositionOf(const sky::Ref<sky::SceneObject>& node) const;
};

class ReachPointTaskNode : public TaskNode {
public:
    sky::Ref<sky::SceneObject> PointPosition;
    float AdditionalPointRadius = 0.0f;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class CounterTaskNode : public TaskNode {
public:
    int Counts = 0;
    sky::Ref<TaskNode> ReturnTask;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
    void ProceedTaskLinks(BaseTask* task, const std::vector<BaseTask*>& tasks,
                          const std::vector<TaskNode*>& nodes) override;
};

class ReachPointTaskNodeBuyItem : public ReachPointTaskNode {
public:
    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class FinishDrivingAndBuyingQuestNode : public ReachPointTaskNode {
public:
    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class DriveToPointTaskNode : public TaskNode {
public:
    sky::Ref<sky::SceneObject> PointPosition;
    VehicleList VehicleName = VehicleList::None;
    float PointRadius = 2.0f;
    ::VehicleType VehicleType = ::VehicleType::Any;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class DriveToPointTaskNodeBuyItem : public DriveToPointTaskNode {
public:
    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class LeaveACarAtPointTaskNode : public DriveToPointTaskNode {
public:
    std::string AtPointDialog;
    float LeaveRange = 10.0f;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class StealAVehicleTaskNode : public TaskNode {
public:
    VehicleList VehicleName = VehicleList::None;
    ::VehicleType VehicleType = ::VehicleType::Any;
    int MarksCount = 0;
    std::string MarksType = "Kill";

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class UseAVehicleTaskNode : public TaskNode {
public:
    VehicleList VehicleName = VehicleList::None;      // not copied
    ::VehicleType VehicleType = ::VehicleType::Any;   // not copied
    sky::Ref<sky::SceneObject> carSpawnPointPosition; // none: this node
    int MarksCount = 0;
    std::string MarksType = "Kill";

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class TeleportPlayerToPositionTaskNode : public TaskNode {
public:
    bool m_LoadPositionFromTargetTransform = false;
    sky::Ref<sky::SceneObject> m_TargetPoint;
    bool UpdatePosition = false; // not used

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
    // Takes the target's world position and rotation when loading from the target is set.
    void UpdatePostions();

    void SetTarget(const sky::Vector3& position, const sky::Quaternion& rotation) {
        m_TargetPositon = position;
        m_TargetRotation = rotation;
    }

private:
    sky::Vector3 m_TargetPositon{0.0f};
    sky::Quaternion m_TargetRotation{0.0f, 0.0f, 0.0f, 1.0f};
};

class CollectItemTaskNode : public TaskNode {
public:
    int ItemCount = 0;
    ::QwestPickupType QwestPickupType = ::QwestPickupType::Phone;
    Faction TagetFaction = Faction::NoneFaction;
    int MarksCount = 2;
    std::string MarksTypeNPC = "Kill";
    std::string MarksTypePickUp = "Pickup";

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class MassacreTaskNode : public TaskNode {
public:
    int WeaponItemID = 0;
    int RequiredVictimsCount = 50;
    int MarksCount = 5;
    std::string MarksTypeNPC = "Kill";

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class MassacareBuyItemNode : public TaskNode {
public:
    int RequiredVictimsCount = 50;
    int MarksCount = 5;
    std::string MarksTypeNPC = "Kill";

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class ComboTaskNode : public TaskNode {
public:
    bool WeaponDependent = true;
    WeaponNameList RequiredWeapon = WeaponNameList::Any;
    int RequiredComboCount = 10;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class BuyGameItemTaskNode : public TaskNode {
public:
    int AddMoneyBeforeStartTask = 0;
    int ItemID = 0;
    bool InGems = false;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

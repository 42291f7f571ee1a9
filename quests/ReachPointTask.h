#pragma once
// Tasks done by walking into an on-foot point placed at PointPosition, and the teleport task.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "quests/BaseTask.h"

class QwestPoint;

class ReachPointTask : public BaseTask {
public:
    sky::Vector3 PointPosition{0.0f};
    float AdditionalPointRadius = 0.0f; // the point is scaled by this + 1

    void TaskStart() override;
    void Finished() override;
    void PointReachedEvent(const sky::Vector3& position, BaseTask* task) override;
    const char* Kind() const override { return "ReachPointTask"; }

    QwestPoint* Point() const { return point.Get(); }

protected:
    // How the kind moves its quest on once the point is reached.
    virtual void Advance(BaseTask* task) { MoveOn(task); }

    sky::Ref<QwestPoint> point;
};

// The walk of a spontaneous quest: it moves on through the offer quest's own rule.
class ReachPointTaskBuyTask : public ReachPointTask {
public:
    void TaskStart() override;
    const char* Kind() const override { return "ReachPointTaskBuyTask"; }

protected:
    void Advance(BaseTask* task) override;

    QuestForBuyItem* CurrentQwestBuy = nullptr;
};

// The last drive of a spontaneous quest, ended on foot at its point; as the quest ends the offer car goes.
class FinishDrivingBuyTask : public ReachPointTaskBuyTask {
public:
    const char* Kind() const override { return "FinishDrivingBuyTask"; }

protected:
    void Advance(BaseTask* task) override;
};

class TeleportPlayerToPositionTask : public BaseTask {
public:
    sky::Vector3 targetPosition{0.0f};
    sky::Quaternion targetRotarion{0.0f, 0.0f, 0.0f, 1.0f};

    // Moves on at once when the hero is teleported; a refused teleport is tried again each frame while
    // the task is current.
    void TaskStart() override;
    void Finished() override;
    const char* Kind() const override { return "TeleportPlayerToPositionTask"; }

private:
    bool TryTeleport();
};

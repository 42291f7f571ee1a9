#pragma once
// A task done by walking into an on-foot point placed at PointPosition.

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

    QwestPoint* Point() const { return point.Get(); }

private:
    sky::Ref<QwestPoint> point;
};

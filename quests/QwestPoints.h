#pragma once
// The pooled trigger objects of quests: the start point that starts its quest when the hero walks in, the
// on-foot point that reports its task reached, and the driving point that reports it reached by a vehicle.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Qwest;
class BaseTask;
class DrivableVehicle;

class QwestStart : public sky::Component {
public:
    ::Qwest* Qwest = nullptr; // the quest it starts

    // The hero entering while no timed quest runs starts the quest; the point goes back to the pool.
    void OnTriggerEnter(sky::Collider* other) override;
};

class QwestPoint : public sky::Component {
public:
    BaseTask* Task = nullptr;

    // The hero entering raises PointReachedEvent for the task; the point forgets it and goes back to the
    // pool.
    void OnTriggerEnter(sky::Collider* other) override;
};

class QwestVehiclePoint : public sky::Component {
public:
    BaseTask* Task = nullptr;

    // Sets the radius of its sphere trigger when it has one.
    void SetRadius(float triggerRadius);
    // The hero's vehicle entering raises PointReachedByVehicleEvent; the point stays (its task removes it).
    void OnTriggerEnter(sky::Collider* other) override;
};

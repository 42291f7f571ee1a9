#pragma once
// The quiet controller of guards and idle people: stands, or walks to its move point on the walk clip's root
// motion, turning toward it; stops while its obstacle sensor is blocked; turns Smart at the first hit.

#include "city/BaseControllerNPC.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class DummyNPCSensor;
class HitEntity;

class SimpleHumanoidController : public BaseControllerNPC {
public:
    bool DebugLog_SimpleHumanoidController = false;
    float StoppingDistance = 1.0f;
    float RotateSpeed = 1.0f;
    sky::Ref<DummyNPCSensor> ObstacleSensor;
    sky::Vector3 MovePoint{0.0f};

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void SetMovePoint(const sky::Vector3& point) { MovePoint = point; }
    // Whether the NPC walked in the last frame.
    bool IsMoving() const { return isMoving; }
    // Listens to the NPC's hits: whoever hits a quiet NPC, whatever his faction, is fought.
    void BecomeSmartOnHit(HitEntity* disturber);

    void Update() override;

protected:
    bool SensorBlocks() const;
    // Whether the NPC is to walk: still short of its point and nothing in the way.
    void UpdateMoving();
    bool isMoving = false;

private:
    void Turn(float deltaTime);
};

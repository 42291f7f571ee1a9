#pragma once
// The camera of gliding and rope flight: it places itself from the target's position in every frame,
// measures the flight's speed there, and dips with the direction of flight.

#include "camera/MotionChaseCameraMode.h"

class FlyCameraMode : public MotionChaseCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Fly; }
    void GameUpdate() override;
    void FixedStepUpdate() override;

protected:
    Config* FindConfig() const override;
    float BehindElevation() const override;
    void AfterPlacement() override { lastTargetPos = targetPos; }
};

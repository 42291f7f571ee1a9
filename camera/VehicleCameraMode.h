#pragma once
// The camera of a driven vehicle: it follows the vehicle's own position in every physics step and
// measures its speed there.

#include "camera/MotionChaseCameraMode.h"

class VehicleCameraMode : public MotionChaseCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonVehicle; }
    void FixedStepUpdate() override;
    void UpdateTargetVelocity(float dt);

protected:
    Config* FindConfig() const override;
    float BehindElevation() const override;
};

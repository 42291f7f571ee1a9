#pragma once
// The camera while the hero is dead: it circles the body slowly at a fixed downward angle, nearer when
// an obstacle is in the way. It reads no input.

#include "camera/CameraMode.h"

class DeadCameraMode : public CameraMode {
public:
    float rotX = 0.0f, rotY = 0.0f; // radians
    float angle = 0.0f;             // yaw step of this frame, radians

    Modes::Type Type() const override { return Modes::Type::Dead; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;

    void RotateCamera();
    void UpdateFOV();
    sky::Vector3 GetOffsetPos() const;
    void UpdateCollision();
    void UpdateDir();
};

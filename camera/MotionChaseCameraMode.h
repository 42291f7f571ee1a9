#pragma once
// What the vehicle and flight cameras share: a chase camera behind a moving target, turned with the look
// axes, pulled back with speed, turned back behind the direction of motion once the player stops turning,
// and shortened against obstacles. The two differ in how they measure the target's motion.

#include "camera/ChaseCameraMode.h"

class MotionChaseCameraMode : public ChaseCameraMode {
public:
    sky::Vector3 targetVelocity{0.0f}; // units per second
    float rollbackDistance = 0.0f;     // extra distance from speed
    std::optional<PositionFilter> velocityFilter;
    bool autoCameraVelocityTurn = false; // the turn-back follows the direction of motion
    float autoRotSpeed = 0.0f;           // degrees per second

    void Init() override;
    void OnActivate() override;
    void Reset() override;
    void PostUpdate() override;

    void RotateCamera();
    void UpdateDistance();
    void UpdateDir();
    void UpdateAutoReset();
    void UpdateCollision();

protected:
    virtual Config* FindConfig() const = 0;
    // Elevation (radians) of the camera held behind the target, and of the turn-back's goal.
    virtual float BehindElevation() const = 0;
    virtual void AfterPlacement() {}
    // The physics step's follow point: SmoothDamp from `from` towards `to`, or the dead zone's rule.
    void StepFollowPoint(const sky::Vector3& from, const sky::Vector3& to, float dt);
    void MeasureVelocity(const sky::Vector3& position, float dt);
};

#pragma once
// What the chase cameras (third-person, vehicle, flight) share: a smoothed follow point fed by a position
// filter and an optional dead zone, yaw and elevation angles, the look point pulled towards the head by
// the camera collision, and the camera placed behind the look point.

#include "camera/CameraMode.h"
#include "controls/InputFilter.h"

#include <optional>

class ChaseCameraMode : public CameraMode {
public:
    bool LerpFromLastPos = true; // each activation puts the follow point at the target
    bool dbgRing = false;        // the dead-zone ring is a debug aid, left out headless
    bool rotationInput = false;
    float rotationInputTimeout = 0.0f;
    float rotX = 0.0f, rotY = 0.0f; // yaw and elevation of the view, radians
    float collisionDistance = 0.0f;
    float collisionZoomVelocity = 0.0f;
    float currCollisionTargetDist = 1.0f;
    float collisionTargetDist = 1.0f;
    float collisionTargetVelocity = 0.0f;
    sky::Vector3 targetPos{0.0f};
    sky::Vector3 lastTargetPos{0.0f};
    sky::Vector3 springVelocity{0.0f};
    float activateTimeout = 0.0f;
    float resetTimeout = 0.0f;
    std::optional<PositionFilter> targetFilter;

    // "TargetOffset" along the camera's horizontal right, world up and horizontal forward.
    sky::Vector3 GetOffsetPos() const { return OffsetFromCamera(Configuration(), ViewCamera.Get()); }
    void UpdateFOV();

    // The offset rule above for any mode; zero without the key, a configuration or a camera.
    static sky::Vector3 OffsetFromCamera(const Config* config, const sky::Camera* camera);

protected:
    // The shared part of Init, after the base one: follow point, look, filter and timers.
    void InitFollow();
    // Asks the collision about the look point and `distance`, then eases the camera distance and the
    // look point's shift towards the head.
    void UpdateCollisionFor(const sky::Vector3& lookPoint, float distance, float dt);
    // Pitch clamp of the rotate input: −rotY in degrees kept within the configured limits.
    void ClampPitch();
    // Where the dead zone wants the follow point; false when the filtered point is inside the zone.
    bool DeadZoneGoal(const sky::Vector3& filtered, sky::Vector3& goal) const;
    bool HasDeadZone() const;
    // Looks along `forward` from `targetDistance` behind the look point.
    void PlaceCamera(const sky::Vector3& forward);
    // cameraTarget = the look point, slid up to the head by the collision's shift.
    void UpdateLookPoint(const sky::Vector3& lookPoint);

    sky::Vector3 TargetPosition() const;
    sky::Vector3 TargetForward() const;
    float Param(const char* key) const { return config->GetFloat(key); }
};

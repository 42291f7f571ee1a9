#pragma once
// Keeps geometry from coming between the camera and what it follows. The chase modes ask it how far the
// look point may stay from the target's head and how far back the camera may go; it also raises the
// camera's near clip plane while the camera is close to an obstacle. Sits on the camera rig with its
// CollisionConfig on the same object.

#include "camera/CollisionConfig.h"
#include "camera/ViewCollision.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/graphics/Camera.h"

#include <memory>
#include <set>
#include <string>

class CameraCollision : public sky::Component {
public:
    static constexpr float DistanceToSwitchNearClipPlanes = 2.0f;
    static constexpr float LowDistanceNearClipPlanes = 0.07f;

    bool Enabled = true;
    float standartNeapClipPlane = 0.01f; // the normal near clip distance ("NearClipPlane")
    float cameraNearClipPlanes = 0.01f;  // the one now set on the camera

    // The registered collision, or null.
    static CameraCollision* Instance() { return instance.Get(); }

    void Enable(bool status) { Enabled = status; }
    // Switches the configuration mode; it blends in over the mode's transition time.
    void SetCollisionConfig(const std::string& modeName);

    // collisionTarget: fraction of the way from the head to cameraTarget that is free (1: all of it);
    // collisionDistance: free distance back from the look point along −dir, at most `distance`.
    void ProcessCollision(const sky::Vector3& cameraTarget, const sky::Vector3& targetHead,
                          const sky::Vector3& dir, float distance, float& collisionTarget,
                          float& collisionDistance);

    float GetRaycastTolerance() const { return config->GetFloat("RaycastTolerance"); }
    float GetClipSpeed() const { return config->GetFloat("ClipSpeed"); }
    float GetTargetClipSpeed() const { return config->GetFloat("TargetClipSpeed"); }
    float GetReturnSpeed() const { return config->GetFloat("ReturnSpeed"); }
    float GetReturnTargetSpeed() const { return config->GetFloat("ReturnTargetSpeed"); }
    float GetHeadOffset() const { return config->GetFloat("HeadOffset"); }
    ViewCollision::CollisionClass GetCollisionClass(const sky::Collider* collider) const;
    // The view test of that name, or null for a name that has none.
    ViewCollision* GetCollisionAlgorithm(const std::string& name) const;
    CollisionConfig* Configuration() const { return config.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    sky::Ref<sky::Camera> camera;
    sky::Ref<CollisionConfig> config;
    std::unique_ptr<TargetCollision> targetCollision;
    std::unique_ptr<ViewCollision> simpleCollision, sphericalCollision, volumetricCollision;
    std::set<std::string> reportedAlgorithms; // unknown view-test names already logged

    static SceneInstance<CameraCollision> instance;
};

/*
 * Works out how far a camera can see and back off without hitting geometry. Awake settles the
 * camera and configuration and builds the tests on that configuration, Start takes the normal near
 * clip distance from it, and Update advances its blending. ProcessCollision then works in two
 * stages: it shortens the line from head to look point, and from the shortened point runs the view
 * test that the configuration names. The resulting distance also decides the near clip plane.
 */
#include "camera/CameraCollision.h"

#include "camera/CameraManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

SceneInstance<CameraCollision> CameraCollision::instance;

void CameraCollision::Awake() {
    instance.Set(this);
    Enabled = true;
    // The director's camera comes first, then one on this object, then the main one. All may be
    // missing, so later uses check for null.
    if (auto* director = CameraManager::Instance()) camera = director->ViewCamera;
    if (!camera) camera = GetComponent<sky::Camera>();
    if (!camera) camera = sky::Camera::main();
    config = GetComponent<CollisionConfig>();
    // Without an authored configuration the defaults serve.
    if (!config) config = sceneObject()->AddComponent<CollisionConfig>();
    targetCollision = std::make_unique<TargetCollision>(config.Get());
    simpleCollision = std::make_unique<SimpleCollision>(config.Get());
    sphericalCollision = std::make_unique<SphericalCollision>(config.Get());
    volumetricCollision = std::make_unique<VolumetricCollision>(config.Get());
}

void CameraCollision::Start() {
    standartNeapClipPlane = config->GetFloat("NearClipPlane");
    if (camera) camera->nearClipPlane = standartNeapClipPlane;
    // Records what the camera was given, so the first ProcessCollision compares against the real
    // state.
    cameraNearClipPlanes = standartNeapClipPlane;
}

void CameraCollision::Update() {
    // The configuration blends once per frame, as a mode's does.
    if (config) config->Update(sky::Time::deltaTime());
}

void CameraCollision::OnDestroy() {
    instance.Unregister(this);
}

void CameraCollision::SetCollisionConfig(const std::string& modeName) {
    if (config) config->SetCameraMode(modeName);
}

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(const sky::Collider* collider) const {
    return ViewCollision::GetCollisionClass(collider, *config);
}

ViewCollision* CameraCollision::GetCollisionAlgorithm(const std::string& name) const {
    if (name == "Simple") return simpleCollision.get();
    if (name == "Spherical") return sphericalCollision.get();
    if (name == "Volumetric") return volumetricCollision.get();
    return nullptr;
}

void CameraCollision::ProcessCollision(const sky::Vector3& cameraTarget, const sky::Vector3& targetHead,
                                       const sky::Vector3& dir, float distance, float& collisionTarget,
                                       float& collisionDistance) {
    collisionTarget = 1.0f;
    if (Enabled && config) {
        collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
        const float f = collisionTarget;
        // Blends by the free fraction: 1 gives cameraTarget, 0 the head, and 0.25 a point a
        // quarter of the way out from the head.
        const sky::Vector3 origin = cameraTarget * f + targetHead * (1.0f - f);
        const std::string& name = config->GetSelection("CollisionAlgorithm");
        if (ViewCollision* view = GetCollisionAlgorithm(name)) {
            // A view without a direction has no line to test.
            if (sky::Vec3::SqrMagnitude(dir) > 0.0f) distance = view->Process(origin, dir, distance);
        } else if (reportedAlgorithms.insert(name).second) {
            // The insert succeeds once per name, so an unknown name is logged once and not on each
            // call. The distance then stays as requested.
            sky::Log::Error(fmt::format("CameraCollision: no view test named '{0}'", name));
        }
    }
    collisionDistance = distance;

    const float wanted =
        distance < DistanceToSwitchNearClipPlanes ? LowDistanceNearClipPlanes : standartNeapClipPlane;
    // Both sides are copies of the same stored values, so exact comparison works and the camera is
    // written only on a change. The choice follows the final distance even with Enabled off: 1.5
    // gives 0.07, while 2.0 gives the normal plane.
    if (wanted != cameraNearClipPlanes) {
        if (camera) camera->nearClipPlane = wanted;
        cameraNearClipPlanes = wanted;
    }
}

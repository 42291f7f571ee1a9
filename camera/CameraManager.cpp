/*
 * Switches the view between camera modes and covers each switch with a blend. A frame runs in two
 * halves: Update takes back last frame's effects, reads input and lets the current mode work, then
 * LateStep calls AfterUpdates, where the mode finishes its pose, a running blend eases the camera
 * towards it, and effects go on last. SetMode starts a blend by copying the camera's pose into
 * oldModeTransform and raising the transition flag. AfterUpdates clears the flag once Interpolate
 * reports that nothing moves any more, then notifies the listeners.
 */
#include "camera/CameraManager.h"

#include "camera/Debug.h"
#include "camera/EffectManager.h"
#include "camera/Math.h"
#include "controls/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <cmath>
#include <stdexcept>

sky::Ref<CameraManager> CameraManager::instance;

// Runs the director's after-update step after every other component's (the director itself runs first).
class CameraManager::LateStep final : public sky::Component {
public:
    explicit LateStep(CameraManager* owner) : m_owner(owner) {}
    void LateUpdate() override {
        if (auto* owner = m_owner.Get(); owner && owner->isActiveAndEnabled()) owner->AfterUpdates();
    }
    int ExecutionOrder() const override { return std::numeric_limits<int>::max(); }

private:
    sky::Ref<CameraManager> m_owner;
};

namespace {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// Angle between two rotations in degrees; tiny differences count as none.
float RotationGap(const sky::Quaternion& a, const sky::Quaternion& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The cutoff below corresponds to about 0.16 degrees, so a smaller gap reads as 0 and
    // cannot keep a blend alive.
    float dot = std::fabs(sky::Quat::Dot(a, b));
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * sky::Mathf::Rad2Deg;
}

} // namespace

// Blend pose

CameraManager::CameraTransform::CameraTransform(const sky::Camera& camera)
    : pos(camera.transform().position()), rot(camera.transform().rotation()), fov(camera.fieldOfView) {}

bool CameraManager::CameraTransform::Interpolate(sky::Camera& camera, float speed, float timeMax, float dt) {
    using CharacterUtils::Math;
    sky::Transform& view = camera.transform();
    if (dt <= 0.0f) {
        // Paused: hold the blended pose and keep blending once time runs again (the camera still shows
        // this pose, so comparing against it would end the blend early).
        view.SetPositionAndRotation(pos, rot);
        camera.fieldOfView = fov;
        return true;
    }
    // speedRatio falls from 1 to 0 over timeMax seconds, so the damping tightens as the blend goes
    // on. With speed 0.5 and timeMax 1, a step starting 0.25 s into the blend uses 0.75 * 0.5 =
    // 0.375.
    const float smoothTime = speedRatio * speed;
    // The camera holds the new mode's pose here and the blended one at the end of the step, so the
    // mode has to write its pose again before the next step.
    const sky::Vector3 targetPos = view.position();
    const sky::Quaternion targetRot = view.rotation();

    pos = Math::SmoothDamp(pos, targetPos, posVel, smoothTime, kNoSpeedLimit, dt);

    sky::Vector3 current = sky::Quat::EulerAngles(rot);
    sky::Vector3 target = sky::Quat::EulerAngles(targetRot);
    sky::Vector3 angles;
    for (int i = 0; i < 3; ++i) {
        float from = sky::Mathf::Repeat(current[i], 360.0f);
        // Takes the short way round: from 350 to 10 degrees delta is 20 and the goal 370; from 10
        // to 350 it is 340, corrected to -20, and the goal is -10.
        float delta = sky::Mathf::Repeat(target[i] - from, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        angles[i] = Math::SmoothDamp(from, from + delta, rotVel[i], smoothTime, kNoSpeedLimit, dt);
    }
    // A NaN angle must not get into rot, which the next step starts from, so the previous rotation
    // is kept instead.
    if (!std::isnan(angles.x) && !std::isnan(angles.y) && !std::isnan(angles.z))
        rot = sky::Quat::Euler(angles);
    Math::CorrectRotationUp(rot);
    fov = Math::SmoothDamp(fov, camera.fieldOfView, fovVel, 0.05f, kNoSpeedLimit, dt);

    bool moving = sky::Vec3::SqrMagnitude(targetPos - pos) >= 0.001f ||
                  RotationGap(targetRot, rot) >= 0.001f || std::fabs(camera.fieldOfView - fov) >= 0.001f;

    timeout += dt;
    speedRatio = 1.0f - sky::Mathf::Clamp01(timeout / timeMax);

    view.SetPositionAndRotation(pos, rot);
    camera.fieldOfView = fov;
    return moving;
}

// Director

CameraManager* CameraManager::Instance() {
    if (auto* registered = instance.Get()) return registered;
    // Without a running engine there is no scene to search. A failed search stores null, so the
    // next call searches again.
    if (!sky::Engine::Current()) return nullptr;
    CameraManager* found = sky::FindObjectOfType<CameraManager>();
    instance = found;
    return found;
}

void CameraManager::Awake() {
    if (!CameraTarget) {
        sky::Log::Warning("Empty CameraTarget! Creating dummy one...");
        CameraTarget = sky::SceneObject::Create("DummyTarget");
    }
    instance = this;
    cameraModes.clear();
    currMode = nullptr;

    if (!ViewCamera) ViewCamera = GetComponent<sky::Camera>();
    if (!ViewCamera) ViewCamera = sky::Camera::main();

    sceneObject()->AddComponent<LateStep>(this);

    sky::SceneObject* rig = sceneObject()->parent() ? sceneObject()->parent() : sceneObject();
    auto children = rig->children();
    // Only the rig's direct children are looked at. RegisterMode switches each found mode's object
    // off, and SetMode below switches the start mode's on again.
    for (auto* child : children)
        if (auto* mode = child->GetComponent<CameraMode>()) RegisterMode(mode);

    SetMode(ActivateModeOnStart.Get(), false);
}

void CameraManager::OnDestroy() {
    // A director that woke later may have taken the slot and must keep it.
    if (instance.Get() == this) instance = nullptr;
}

void CameraManager::RegisterMode(CameraMode* mode) {
    if (!mode) return;
    auto type = mode->Type();
    if (auto it = cameraModes.find(type); it != cameraModes.end() && it->second)
        throw std::invalid_argument("Camera Manager already contains a mode for '" + sky::EnumName(type) +
                                    "' mode type.");
    cameraModes[type] = mode;
    CharacterUtils::Debug::SetActive(mode->sceneObject(), false);
}

CameraMode* CameraManager::GetCameraModeByType(Modes::Type modeType) const {
    auto it = cameraModes.find(modeType);
    if (it == cameraModes.end() || !it->second)
        throw std::out_of_range("Camera Manager not contains moode for '" + sky::EnumName(modeType) +
                                "' mode type.");
    return it->second.Get();
}

CameraMode* CameraManager::SetMode(Modes::Type modeType, bool fastTranslation) {
    return SetMode(GetCameraModeByType(modeType), fastTranslation);
}

CameraMode* CameraManager::SetMode(CameraMode* mode, bool fastTranslation) {
    CameraMode* current = currMode.Get();
    if (mode == current) return current;
    FastTranslation = fastTranslation;

    if (current) {
        current->OnDeactivate();
        CharacterUtils::Debug::SetActive(current->sceneObject(), false);
        if (ViewCamera) {
            // Copied before the new mode's Init and Reset can move the camera. A switch during a
            // blend starts from the half-blended pose, with velocities and timer back at zero. The
            // first mode has no predecessor to blend from, so it shows at once.
            oldModeTransform = CameraTransform(*ViewCamera);
            transition = true;
        }
    }

    currMode = mode;
    if (mode) {
        // The target goes in before Init, which reads it, and the object is active before
        // OnActivate and Reset run.
        mode->SetCameraTarget(CameraTarget ? &CameraTarget->transform() : nullptr);
        mode->Init();
        CharacterUtils::Debug::SetActive(mode->sceneObject(), true);
        mode->OnActivate();
        mode->Reset();
    }
    return currMode.Get();
}

void CameraManager::ResetCameraMode() {
    SetMode(ActivateModeOnStart.Get(), false);
}

void CameraManager::SetCameraTarget(sky::Transform* target) {
    CameraTarget = target ? target->sceneObject() : nullptr;
    if (auto* mode = currMode.Get()) mode->SetCameraTarget(target);
}

void CameraManager::SetDefaultConfiguration(Modes::Type cameraMode, const std::string& configuration) {
    GetCameraModeByType(cameraMode)->DefaultConfiguration = configuration;
}

void CameraManager::SetCameraStatus(bool status) {
    if (ViewCamera) ViewCamera->sceneObject()->SetActive(status);
}

bool CameraManager::IsInCameraFrustrum(const sky::Vector3& point) const {
    if (!ViewCamera) return false;
    auto planes = sky::FrustumMath::CalculateFrustumPlanes(*ViewCamera);
    return sky::FrustumMath::TestPlanesAABB(planes, sky::Bounds(point, PointBounds));
}

sky::ListenerId CameraManager::RegisterTransitionCallback(OnTransitionFinished callback) {
    return finishedCallbak.Add(std::move(callback));
}

void CameraManager::UnregisterTransitionCallback(sky::ListenerId callback) {
    finishedCallbak.Remove(callback);
}

void CameraManager::Update() {
    // The mode reads back the pose it made, not the one last frame's shakes and kicks made of it.
    if (auto* effects = EffectManager::Instance()) effects->TakeBack();
    // The input slots are filled first, so the mode reads this frame's input.
    if (auto* mode = currMode.Get()) {
        if (auto* input = InputManager::Instance()) input->GameUpdate();
        mode->GameUpdate();
    }
}

void CameraManager::FixedUpdate() {
    if (auto* effects = EffectManager::Instance()) effects->TakeBack();
    if (auto* mode = currMode.Get()) mode->FixedStepUpdate();
}

void CameraManager::AfterUpdates() {
    CameraMode* mode = currMode.Get();
    if (!mode) return;
    const float dt = sky::Time::deltaTime();
    // With time stopped the mode's late step is skipped, but the blend still runs to put its held
    // pose back on the camera.
    if (dt > 0.0f) mode->PostUpdate();
    if (transition && ViewCamera) {
        transition = oldModeTransform.Interpolate(*ViewCamera, TransitionSpeed(), TransitionTimeMax(), dt);
        // The flag is already down when listeners run, so one of them can call SetMode and start a
        // new blend, which takes its first step next frame.
        if (!transition) finishedCallbak.Invoke();
    }
    // Shakes and kicks go on top of the final pose.
    if (auto* effects = EffectManager::Instance()) effects->PostUpdate();
}

/*
 * Gives camera modes their common ground: finding the camera and target, applying the
 * configuration, switching the projection and showing a marker at the look point. Init takes
 * camera and target from the director and places cameraTarget on the target; the zoom, projection
 * and marker code then measures from that point. GameUpdate is the per-frame entry, which
 * refreshes the marker before it updates the configuration and reads the projection from it.
 */
#include "camera/CameraMode.h"

#include "camera/CameraCollision.h"
#include "camera/CameraManager.h"
#include "controls/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

void CameraMode::Init() {
    if (auto* director = CameraManager::Instance()) {
        ViewCamera = director->ViewCamera;
        // A target already given through SetCameraTarget wins over the director's own.
        if (!Target) Target = director->CameraTarget;
    }
    if (Target && ViewCamera) {
        cameraTarget = Target->transform().position();
        targetDistance = sky::Vec3::Distance(ViewCamera->transform().position(), cameraTarget);
    }
    collision = CameraCollision::Instance();
}

void CameraMode::EnableCollision(bool status) {
    if (auto* c = CameraCollision::Instance()) c->Enable(status);
}

sky::Vector3 CameraMode::GetTargetHeadPos() const {
    constexpr float crouchHeight = 1.2f;
    constexpr float defaultHeadOffset = 1.6f; // the collision configuration's default
    const sky::Vector3 base = Target ? Target->transform().position() : cameraTarget;
    float height = defaultHeadOffset;
    if (auto* c = CameraCollision::Instance()) height = c->GetHeadOffset();
    if (auto* input = InputManager::Instance(); input && input->GetInput<bool>(InputType::Crouch, false))
        height = crouchHeight;
    return base + sky::Vec3::up * height;
}

void CameraMode::SetCameraTarget(sky::Transform* target) {
    Target = target ? target->sceneObject() : nullptr;
}

void CameraMode::SetCameraConfigMode(const std::string& modeName) {
    if (config) config->SetCameraMode(modeName);
}

void CameraMode::GameUpdate() {
    // A development key; a phone has no keyboard.
    if (sky::Input::GetKeyDown(sky::KeyCode::O)) EnableOrthoCamera(!IsOrthoCamera());
    UpdateTargetDummy();
    if (config) {
        config->EnableLiveGUI(EnableLiveGUI);
        config->Update(sky::Time::deltaTime());
        // Read after the key, so a configuration that defines this parameter overrides the key's
        // toggle in the same frame.
        if (config->IsBool("Orthographic")) EnableOrthoCamera(config->GetBool("Orthographic"));
    }
}

void CameraMode::EnableOrthoCamera(bool status) {
    sky::Camera* camera = ViewCamera.Get();
    if (!camera || camera->orthographic == status) return;
    sky::Transform& t = camera->transform();
    if (status) {
        camera->orthographic = true;
        // Half the distance is stored so that the way back can rebuild it: 10 units away gives a
        // size of 5, and leaving orthographic puts the camera 2 * 5 = 10 units behind the look
        // point.
        camera->orthographicSize = 0.5f * sky::Vec3::Distance(t.position(), cameraTarget);
    } else {
        camera->orthographic = false;
        t.SetPosition(cameraTarget - t.forward() * 2.0f * camera->orthographicSize);
    }
}

bool CameraMode::IsOrthoCamera() const {
    return ViewCamera && ViewCamera->orthographic;
}

float CameraMode::GetZoomFactor() const {
    if (!ViewCamera) return 0.0f;
    float z = ViewCamera->orthographic
                  ? ViewCamera->orthographicSize
                  : sky::Vec3::Distance(ViewCamera->transform().position(), cameraTarget);
    // Dampens large values: 10 becomes 10 / (ln 10 + 1), about 3.03. At 1 the divisor is 1, so the
    // curve joins without a jump.
    if (z > 1.0f) z = z / (std::log(z) + 1.0f);
    return z;
}

void CameraMode::UpdateTargetDummy() {
    sky::SceneObject* dummy = targetDummy.Get();
    if (!dummy) return;
    dummy->SetActive(ShowTargetDummy);
    if (!ShowTargetDummy || !ViewCamera) return;
    float distance = sky::Vec3::Distance(ViewCamera->transform().position(), cameraTarget);
    // The scale grows with distance, 0.5 at 35 units, so the marker keeps about the same size in a
    // perspective view until it stops growing at 70.
    dummy->transform().SetLocalScale(sky::Vector3(std::min(distance, 70.0f) / 70.0f));
    dummy->transform().SetPosition(cameraTarget);
}

void CameraMode::CreateTargetDummy() {
    sky::SceneObject* dummy = sky::SceneObject::Create("TargetDummy", sceneObject());
    auto* renderer = dummy->AddComponent<sky::MeshRenderer>();
    auto material = std::make_shared<sky::Material>(sky::Shader::Find("Diffuse"));
    material->SetColor(sky::Color(1.0f, 0.0f, 1.0f, 1.0f));
    renderer->SetSharedMaterial(material);
    dummy->transform().SetPosition(cameraTarget);
    targetDummy = dummy;
}

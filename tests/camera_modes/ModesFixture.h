#pragma once
// A camera rig in a small physics scene: the root "GameCamera" with one child object per mode, the
// camera object carrying the camera, the collision and the director, a hero to follow and helpers for
// walls. Frames are one physics step long unless a test says otherwise.

#include "camera/CameraCollision.h"
#include "camera/CameraManager.h"
#include "camera/CollisionConfig.h"
#include "camera/EmptyCameraMode.h"
#include "controls/GameInput.h"
#include "controls/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace modes_test {

using namespace sky;

constexpr float kStep = 0.02f;

// Writes the slots the camera modes read with values a test sets.
class ScriptedInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::ThirdPerson; }
    void UpdateInput(InputArray& inputs) override {
        if (writeRotate) SetInput(inputs, InputType::Rotate, rotate);
        SetInput(inputs, InputType::Move, move);
        SetInput(inputs, InputType::Reset, reset);
        SetInput(inputs, InputType::Aim, aim);
        SetInput(inputs, InputType::Crouch, crouch);
    }
    Vector2 rotate{0.0f}, move{0.0f};
    bool reset = false, aim = false, crouch = false;
    bool writeRotate = true;
};

// Yaw (from +z towards +x) and elevation of a direction, in degrees.
inline float YawOf(const Vector3& f) {
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
inline float ElevationOf(const Vector3& f) {
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg;
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = SceneObject::Create("GameCamera");
        hero = SceneObject::Create("hero");
        auto* inputObject = SceneObject::Create("CameraInput", root);
        input = inputObject->AddComponent<ScriptedInput>();
        inputObject->AddComponent<InputManager>();
    }

    // A mode object under the root with its configuration first, then the mode.
    template <class ModeT, class ConfigT> ModeT* AddMode(const std::string& name) {
        auto* object = SceneObject::Create(name, root);
        object->AddComponent<ConfigT>();
        return object->AddComponent<ModeT>();
    }

    // The camera object, built after the modes so the director finds them; `start` is made current.
    void BuildCamera(CameraMode* start = nullptr) {
        if (!start) start = AddMode<EmptyCameraMode, EmptyConfig>("Empty");
        cameraObject = SceneObject::Create("Camera", root);
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<Camera>();
        camera->transform().SetPosition({0, 2, -4});
        collisionConfig = cameraObject->AddComponent<CollisionConfig>();
        collision = cameraObject->AddComponent<CameraCollision>();
        director = cameraObject->AddComponent<CameraManager>();
        director->ActivateModeOnStart = start;
        director->CameraTarget = hero;
        cameraObject->SetActive(true);
    }

    // A static box with a mesh renderer; `material` shared when given, else its own white one.
    SceneObject* Box(const std::string& name, const Vector3& center, const Vector3& size,
                     std::shared_ptr<Material> material = nullptr) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->SetSize(size);
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material ? material
                                             : std::make_shared<Material>(Shader::Find("Diffuse")));
        Physics::SyncTransforms();
        return o;
    }
    // A wide wall across the z axis whose face towards +z is at z.
    SceneObject* WallBehind(const std::string& name, float z, std::shared_ptr<Material> material = nullptr) {
        return Box(name, {0, 1, z - 0.5f}, {20, 20, 1}, std::move(material));
    }

    void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    void Seconds(float s, float dt = kStep) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
    // Frames while the hero moves at `velocity` units per second.
    void Move(const Vector3& velocity, float seconds, float dt = kStep) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
            hero->transform().SetPosition(hero->transform().position() + velocity * dt);
            engine.Frame(dt);
        }
    }
    Vector3 Forward() const { return camera->transform().forward(); }

    Engine engine;
    SceneObject* root = nullptr;
    SceneObject* hero = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    ScriptedInput* input = nullptr;
    CollisionConfig* collisionConfig = nullptr;
    CameraCollision* collision = nullptr;
    CameraManager* director = nullptr;
};

// A rig whose only mode (besides none) is ModeT with its configuration, current from the start.
template <class ModeT, class ConfigT> class SingleModeTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        mode = AddMode<ModeT, ConfigT>("Mode");
        BuildCamera(mode);
    }
    ModeT* mode = nullptr;
};

} // namespace modes_test

/*
 * Builds a small scene and steps it by hand, so a test can read the camera after frames of known
 * length. SetUp wires the mode and the target into the director while the camera object is
 * inactive, then activates it. In a frame HoldMode writes its pose, and the effects act on top of
 * that. Tests steer the rig through HoldMode's public fields and through Run.
 */
#pragma once
// A camera rig for the effect tests: the director with one mode, the camera and the effect host.

#include "camera/CameraManager.h"
#include "camera/Config.h"
#include "camera/EffectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

#include <gtest/gtest.h>

// Two configuration modes with one parameter of every kind.
class TestConfig : public Config {
public:
    std::string ClassName() const override { return "TestConfig"; }
    void LoadDefault() override {
        for (const char* name : {"Default", "Water"}) {
            // Only the FOV differs between the two modes, 40 under water against 60.
            bool water = std::string(name) == "Water";
            ParamMap& p = AddDefaultMode(name);
            p.Set("FOV", std::make_unique<RangeParam>(water ? 40.0f : 60.0f, 20.0f, 100.0f));
            p.Set("Offset", std::make_unique<Vector3Param>(sky::Vector3(0.0f, 1.0f, 0.0f)));
            p.Set("DeadZone", std::make_unique<Vector2Param>(sky::Vector2(0.0f)));
            p.Set("Orthographic", std::make_unique<BoolParam>(false));
            p.Set("Label", std::make_unique<StringParam>("plain"));
            p.Set("Look", std::make_unique<SelectionParam>(0, std::vector<std::string>{"Near", "Far"}));
        }
        ApplyDefaultTransitionsAndText();
        Config::LoadDefault();
    }
    void Awake() override { LoadDefault(); }
};

// Holds the camera at a fixed pose each frame (as the game's modes do), or leaves it alone.
class HoldMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
    void Init() override {
        CameraMode::Init();
        // Looks for the config on the mode's own object, so SetUp has to put both components
        // there.
        config = GetComponent<Config>();
    }
    void PostUpdate() override {
        if (rewritePose) ViewCamera->transform().SetPositionAndRotation(pose, sky::Quat::Euler(euler));
    }

    // When false, the camera keeps last frame's result, which exposes an effect that does not take
    // back its offset.
    bool rewritePose = true;
    sky::Vector3 pose{0.0f, 2.0f, -5.0f};
    sky::Vector3 euler{10.0f, 30.0f, 0.0f};
};

class RigTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        auto* root = sky::SceneObject::Create("GameCamera");
        auto* modeObject = sky::SceneObject::Create("ThirdPerson", root);
        config = modeObject->AddComponent<TestConfig>();
        mode = modeObject->AddComponent<HoldMode>();
        cameraObject = sky::SceneObject::Create("Camera", root);
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<sky::Camera>();
        // Starts the camera where the mode would put it, so tests that turn rewritePose off can
        // still compare with pose and euler.
        camera->transform().SetPositionAndRotation(mode->pose, sky::Quat::Euler(mode->euler));
        director = cameraObject->AddComponent<CameraManager>();
        director->ActivateModeOnStart = mode;
        director->CameraTarget = sky::SceneObject::Create("hero");
        effects = cameraObject->AddComponent<EffectManager>();
        cameraObject->SetActive(true);
    }

    // Frames of 1/60 s for about `seconds`, calling `each` after every frame.
    template <class Fn> void Run(float seconds, Fn&& each) {
        // Adding 0.5 rounds to the nearest frame count; plain truncation could turn 2.1 s into 125
        // frames instead of 126.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kFrame);
            each();
        }
    }
    void Run(float seconds) {
        Run(seconds, [] {});
    }

    // GoogleTest makes a new fixture, and so a new engine, for each test. The fixture does not
    // delete the objects behind the raw pointers below.
    sky::Engine engine;
    sky::SceneObject* cameraObject = nullptr;
    sky::Camera* camera = nullptr;
    CameraManager* director = nullptr;
    EffectManager* effects = nullptr;
    TestConfig* config = nullptr;
    HoldMode* mode = nullptr;
};

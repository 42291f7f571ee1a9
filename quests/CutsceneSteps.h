#pragma once
// The steps a cutscene frame is made of: a colour fade of the cutscene panel, the camera held at a spot
// looking at the hero, and the hero walking to a point over the navigation mesh on his own.

#include "character/AttackState.h"
#include "controls/InputFilter.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "quests/Cutscene.h"

#include <memory>
#include <string>

class CameraMode;
class Player;
namespace sky {
class Image;
class NavigationAgent;
} // namespace sky

namespace Game::GlobalComponent {

// Fades the cutscene panel's image from StartColor toward EndColor until TimeOut has passed.
class AnimatePanel : public Cutscene {
public:
    sky::Color StartColor = sky::Color(0.0f, 0.0f, 0.0f, 0.0f);
    sky::Color EndColor = sky::Color(0.0f, 0.0f, 0.0f, 1.0f);
    sky::Color CurrentColor = sky::Color(0.0f, 0.0f, 0.0f, 0.0f);
    float TimeOut = 1.0f;
    float Speed = 1.0f;
    float timer = 0.0f;
    sky::Ref<sky::Image> img;

    void StartScene() override;
    void EndScene(bool isCheck) override;
    void Update() override;
};

// Holds the camera at CameraPosition, looking at the hero through a pooled copy of the CameraMode template.
class CustscenCameraControl : public Cutscene {
public:
    std::string CameraMode; // the camera-mode template, taken from the pool
    sky::Ref<sky::SceneObject> Target;
    sky::Ref<sky::SceneObject> CameraPosition;
    sky::Ref<sky::SceneObject> cameraTransform; // the game camera's object
    sky::Ref<::CameraMode> cameraMode;
    // Back to the director's start mode at the end; off when the next frame holds the camera too.
    bool isChangeMode = true;

    void StartScene() override;
    void EndScene(bool isCheck) override;
    void LateUpdate() override;

private:
    void PlaceCamera();
    bool NextFrameHasCameraStep() const;
};

// Walks the hero to EndPosition along the navigation mesh, his own control switched off meanwhile.
class CutscenePlayerMoveToPoint : public Cutscene {
public:
    static constexpr float CheckPeriod = 0.25f;

    float MoveSpeed = 1.0f;
    sky::Ref<sky::SceneObject> StartPosition;
    sky::Ref<sky::SceneObject> EndPosition;
    float DistanceToPoint = 0.5f;
    sky::Ref<sky::SceneObject> playerTransform;
    sky::Ref<::Player> player;
    sky::Ref<sky::NavigationAgent> agent;
    std::unique_ptr<InputFilter> velocityFilter;

    void StartScene() override;
    void EndScene(bool isCheck) override;
    void FixedUpdate() override;

private:
    sky::Routine Walk();
    bool walking = false;    // the hero's control is handed to this step
    bool insideWalk = false; // the routine is running this very moment
    AttackState attackState; // no attack while walked
};

} // namespace Game::GlobalComponent

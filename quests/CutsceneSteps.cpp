/*
 * Implements three kinds of cutscene step: a screen fade, a camera held at a marker, and the hero
 * walking to a point by himself. StartScene takes hold of what the step needs, the frame callbacks
 * or a routine drive it while IsPlaying is set, and EndScene gives it back. The fade and the walk
 * end themselves and report to the manager; the camera step has no end of its own here and lasts
 * until a caller ends it. For the walk, Walk sets the destination and notices arrival while
 * FixedUpdate moves the hero along the agent's route.
 */
#include "quests/CutsceneSteps.h"

#include "camera/CameraManager.h"
#include "camera/CameraMode.h"
#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

using sky::Vector3;

namespace Game::GlobalComponent {

// ---------------------------------------------------------------- the fade

void AnimatePanel::StartScene() {
    CutscenePanel* panel = CutscenePanel::Instance();
    sky::SceneObject* panelObject = panel ? panel->CutsceneAnimator.Get() : nullptr;
    img = panelObject ? panelObject->GetComponent<sky::Image>() : nullptr;
    CurrentColor = StartColor;
    timer = 0.0f;
    Cutscene::StartScene();
}

void AnimatePanel::EndScene(bool isCheck) {
    if (sky::Image* image = img.Get()) image->color = sky::Color(0.0f, 0.0f, 0.0f, 0.0f);
    Cutscene::EndScene(isCheck);
}

void AnimatePanel::Update() {
    if (!IsPlaying) return;
    // The fade's own step still runs in the frame it ends.
    if (timer > TimeOut) EndScene(true);
    const float dt = sky::Time::deltaTime();
    timer += dt;
    // The lerp starts from the current colour, so t is a share of the remaining way and grows with
    // the timer: with dt 0.02, timer 0.5 and Speed 10 it is 0.1.
    const float t = std::clamp(dt * timer * Speed, 0.0f, 1.0f);
    CurrentColor = sky::Color::Lerp(CurrentColor, EndColor, t);
    if (sky::Image* image = img.Get()) image->color = CurrentColor;
}

// ---------------------------------------------------------------- the held camera

bool CustscenCameraControl::NextFrameHasCameraStep() const {
    const CutsceneManager* manager = mainManager.Get();
    if (!manager) return false;
    const size_t next = static_cast<size_t>(manager->CurrentIndex() + 1);
    if (next >= manager->Scenes.size()) return false;
    for (const auto& ref : manager->Scenes[next].Scenes)
        if (dynamic_cast<const CustscenCameraControl*>(ref.Get())) return true;
    return false;
}

void CustscenCameraControl::PlaceCamera() {
    sky::SceneObject* camera = cameraTransform.Get();
    const sky::SceneObject* spot = CameraPosition.Get();
    if (camera && spot)
        camera->transform().SetPositionAndRotation(spot->transform().position(),
                                                   spot->transform().rotation());
}

void CustscenCameraControl::StartScene() {
    Cutscene::StartScene();
    ::Player* hero = CurrentHero();
    Target = hero ? hero->sceneObject() : nullptr;
    CameraManager* director = CameraManager::Instance();
    // CameraMode here is the member string naming the template, hence ::CameraMode for the type.
    // The pooled copy is held until EndScene returns it.
    if (PoolManager::HasInstance() && !CameraMode.empty())
        if (sky::SceneObject* copy = PoolManager::Instance().GetFromPool(CameraMode))
            cameraMode = copy->GetComponent<::CameraMode>();
    if (!cameraMode) sky::Log::Error("CustscenCameraControl: no camera mode " + CameraMode);
    if (director) {
        if (::CameraMode* mode = cameraMode.Get()) director->SetMode(mode, false);
        if (hero) director->SetCameraTarget(&hero->transform());
        cameraTransform = director->ViewCamera ? director->ViewCamera->sceneObject() : nullptr;
    }
    PlaceCamera();
    // Decided at the start: when the next frame holds the camera as well, EndScene leaves the mode
    // alone, so the view does not drop back to the game's camera between the two.
    isChangeMode = !NextFrameHasCameraStep();
}

void CustscenCameraControl::LateUpdate() {
    if (IsPlaying) PlaceCamera();
}

void CustscenCameraControl::EndScene(bool isCheck) {
    // With isCheck this call may already start the next frame, whose camera step sets its own mode
    // before the lines below run. isChangeMode is false in that case, so the reset does not undo
    // it.
    Cutscene::EndScene(isCheck);
    if (::CameraMode* mode = cameraMode.Get(); mode && PoolManager::HasInstance())
        PoolManager::Instance().ReturnToPool(mode->sceneObject());
    cameraMode = nullptr;
    const CutsceneManager* manager = mainManager.Get();
    if (isChangeMode || !manager || !manager->Inited())
        if (CameraManager* director = CameraManager::Instance()) director->ResetCameraMode();
}

// ---------------------------------------------------------------- the walk

void CutscenePlayerMoveToPoint::StartScene() {
    Cutscene::StartScene();
    velocityFilter = std::make_unique<InputFilter>(10, 1.0f);
    ::Player* hero = CurrentHero();
    player = hero;
    playerTransform = hero ? hero->sceneObject() : nullptr;
    agent = hero ? hero->agent.Get() : nullptr;
    walking = false;
    StartRoutine(Walk());
}

sky::Routine CutscenePlayerMoveToPoint::Walk() {
    auto busyWithVehicle = [] {
        const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        const PlayerManager* players = PlayerManager::Find();
        return (interactions && interactions->inVehicle) || (players && players->IsGettingInOrOut());
    };
    // Nothing is taken from the player while he is in a vehicle or getting in or out; walking
    // stays false until this wait is over.
    while (busyWithVehicle())
        co_await sky::Wait::Seconds(CheckPeriod);

    if (::Player* hero = player.Get()) hero->SetEnabled(false);
    if (sky::NavigationAgent* navigation = agent.Get()) navigation->SetEnabled(true);
    walking = true;

    for (;;) {
        const sky::SceneObject* hero = playerTransform.Get();
        const sky::SceneObject* end = EndPosition.Get();
        // A missing hero or end point counts as arrived, so the step ends instead of holding up
        // its frame.
        const bool arrived =
            !hero || !end ||
            sky::Vec3::Distance(hero->transform().position(), end->transform().position()) <= DistanceToPoint;
        if (arrived || !IsPlaying) {
            insideWalk = true;
            EndScene(true);
            insideWalk = false;
            co_return;
        }
        if (sky::NavigationAgent* navigation = agent.Get(); navigation && navigation->enabled())
            navigation->SetDestination(end->transform().position());
        co_await sky::Wait::Seconds(CheckPeriod);
    }
}

void CutscenePlayerMoveToPoint::FixedUpdate() {
    if (!IsPlaying || !walking) return;
    const ::Player* hero = player.Get();
    const sky::NavigationAgent* navigation = agent.Get();
    const sky::SceneObject* end = EndPosition.Get();
    AnimationController* motor = hero ? hero->GetComponent<AnimationController>() : nullptr;
    if (!motor || !navigation || !end || !velocityFilter) return;

    Vector3 direction = navigation->steeringTarget() - hero->transform().position();
    direction =
        sky::Vec3::Magnitude(direction) < 0.00001f ? sky::Vec3::zero : sky::Vec3::Normalized(direction);
    velocityFilter->AddSample(sky::Vector2(direction.x, direction.z));
    sky::Vector2 filtered = velocityFilter->GetValue();
    // Scaled back to length 1 after filtering, so MoveSpeed alone sets the pace: a filtered (0.3,
    // 0.4) has length 0.5 and becomes (0.6, 0.8). Very short vectors become zero, which avoids
    // dividing by almost nothing.
    const float length = std::sqrt(filtered.x * filtered.x + filtered.y * filtered.y);
    filtered = length < 0.00001f ? sky::Vector2(0.0f) : filtered / length;

    attackState = AttackState{};
    AnimationController::Input record;
    record.camMove = Vector3(filtered.x, 0.0f, filtered.y) * MoveSpeed;
    record.lookPos = end->transform().position() + sky::Vec3::up;
    record.AttackState = &attackState;
    motor->Move(record);
}

void CutscenePlayerMoveToPoint::EndScene(bool isCheck) {
    // False if the step ended during the vehicle wait: Walk had not switched anything yet, so
    // there is nothing to give back.
    const bool handedOver = walking;
    walking = false;
    // Control returns before the base call below, since that may start the next frame, and a walk
    // step there takes control anew.
    if (handedOver) {
        if (sky::NavigationAgent* navigation = agent.Get()) navigation->SetEnabled(false);
        if (::Player* hero = player.Get()) hero->SetEnabled(true);
    }
    // The routine that ends the step stops by itself right after.
    if (!insideWalk) StopAllRoutines();
    Cutscene::EndScene(isCheck);
}

} // namespace Game::GlobalComponent

/*
 * Each physics step picks the loop that fits the stick, then reads the controls into inputs and
 * passes them to the body's animator, so the sound follows the stick of the step before. Init
 * stands the body up, and DeInit centres the stick before sitting it down. The walker puts turn
 * sounds ahead of the loops and holds the loops back with timerForSpecialSound. The spider works
 * out a tilt in the physics step and eases the body towards it in Update.
 */
#include "vehicles/MechController.h"

#include "character/PlayerInteractionsManager.h"
#include "controls/ControlPanel.h"
#include "controls/Controls.h"
#include "controls/InputManager.h"
#include "foundation/PointSoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableMech.h"

#include <cmath>
#include <stdexcept>

namespace OrvaneGames::Mech {

void MechController::PlayOnce(const std::shared_ptr<sky::AudioClip>& clip, const sky::Vector3& position) {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(position, clip);
}

void MechController::Init(::DrivableVehicle* vehicle) {
    VehicleController::Init(vehicle);
    // Null for a vehicle that is no mech; the water check and the spider's upper part are then
    // skipped.
    drivableMech = dynamic_cast<DrivableMech*>(vehicle);
    inputManager = InputManager::Instance();
    animationController = GetComponentInParent<MechAnimationController>();
    if (MechAnimationController* animation = animationController.Get()) {
        // Footsteps plays the idle loop only while this component is enabled.
        animation->SetEnabled(true);
        animation->StandUp();
    }
    PlayOnce(StadUp, transform().position());
}

// Stick length times a factor, spread over the pitch range with 1.2 as full scale. With the
// default 0.4 to 1.2, straight ahead at 1 gives 0.4 + 1 * 0.8 / 1.2 = 1.07 and a turn on the spot
// at x = 1 gives 1.2. A full diagonal is 1.41 long, takes the 0.7 factor and gives 1.06, close to
// walking straight.
float MechController::MovePitch(const sky::Vector2& move) const {
    const float a = std::sqrt(move.x * move.x + move.y * move.y);
    float f = 1.0f;
    if (std::fabs(move.y) <= 0.45f && std::fabs(move.x) >= 0.75f)
        f = 1.2f; // turning on the spot
    else if (a >= 1.25f)
        f = 0.7f;
    return minMovePitch + a * f * (maxMovePitch - minMovePitch) / 1.2f;
}

void MechController::Footsteps() {
    // The call ends here while a turn sound runs, so a loop can start at the earliest in the call
    // after the timer has run out.
    if (timerForSpecialSound > 0.0f) {
        timerForSpecialSound -= sky::Time::deltaTime();
        return;
    }
    sky::AudioSource* source = EngineAudioSource.Get();
    if (!source) return;
    const sky::Vector2 move = inputs.move;
    if (std::fabs(move.y) > WalkInput || std::fabs(move.x) > WalkInput) {
        const float pitch = MovePitch(move);
        source->clip = FootStepsClip;
        source->pitch = pitch;
        // The pitch is also the delay: at 1.07 the clip starts 1.07 seconds ahead on the audio
        // clock.
        if (!source->isPlaying()) source->PlayScheduled(sky::AudioSettings::dspTime() + pitch);
    } else if (const MechAnimationController* animation = animationController.Get();
               animation && animation->enabled()) {
        source->clip = IdleClip;
        source->pitch = IdlePitch;
        if (!source->isPlaying()) source->PlayScheduled(sky::AudioSettings::dspTime() + IdlePitch);
    }
}

void MechController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized) return;
    DrivableMech* mech = drivableMech.Get();
    if (mech && mech->DeepInWater) {
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            interactions->GetOutFromVehicle(false);
        // The step ends here, so no new input reaches a mech whose driver is being put out.
        return;
    }
    Footsteps();
    InputManager* input = inputManager.Get();
    inputs.move =
        input ? input->GetInput<sky::Vector2>(InputType::Move, sky::Vector2(0.0f)) : sky::Vector2(0.0f);
    inputs.fire = Controls::GetButton(LaserShootStateName);
    inputs.right90 = Controls::GetButton(TurnRightButtonName);
    inputs.left90 = Controls::GetButton(TurnLeftButtonName);
    if (MechAnimationController* animation = animationController.Get()) animation->Move(inputs);
}

void MechController::DeInit(std::function<void()> callbackAfterDeInit) {
    if (sky::RigidBody* rb = MainRigidbody.Get()) rb->ResetInertiaTensor();
    // Sent to the animator before Down, so the walk blend doesn't carry the last deflection into
    // the sit-down.
    inputs.move = sky::Vector2(0.0f);
    if (MechAnimationController* animation = animationController.Get()) {
        animation->Move(inputs);
        animation->Down();
    }
    PlayOnce(SitDown, transform().position());
    VehicleController::DeInit(std::move(callbackAfterDeInit));
}

void MechBigfootController::Init(::DrivableVehicle* vehicle) {
    MechController::Init(vehicle);
    try {
        MechControlPanel::Instance().EnableToSideRotationButtons();
    } catch (const std::runtime_error&) {
        // no mech panel in this scene: nothing to show
    }
}

// Takes over the engine source for one clip and sets the timer to its length, which keeps the
// loops and further turn sounds away until then. The pitch goes back to 1 because the loops leave
// theirs on the source. Without a clip the timer stays as it was and the loops go on.
void MechBigfootController::PlaySpecial(const std::shared_ptr<sky::AudioClip>& clip) {
    sky::AudioSource* source = EngineAudioSource.Get();
    if (!source || !clip) return;
    source->clip = clip;
    source->pitch = 1.0f;
    source->Play();
    timerForSpecialSound = clip->length();
}

void MechBigfootController::Footsteps() {
    // The side turn comes first: it sets the timer, so the turn-back check below fails when both
    // are asked for in one step.
    if ((inputs.right90 || inputs.left90) && timerForSpecialSound <= 0.0f) PlaySpecial(toSideRotation);
    if (inputs.move.y <= turnBackInputValue && timerForSpecialSound <= 0.0f) PlaySpecial(toBackRotation);
    MechController::Footsteps();
}

void MechSpiderController::Init(::DrivableVehicle* vehicle) {
    MechController::Init(vehicle);
    sky::Camera* camera = sky::Camera::main();
    cameraTransform = camera ? camera->sceneObject() : nullptr;
}

void MechSpiderController::FixedUpdate() {
    MechController::FixedUpdate();
    // Checked after the base step, which can put the driver out in deep water.
    if (!IsInitialized || !DrivableVehicle) return;
    sky::Transform& body = DrivableVehicle->transform();
    sky::RaycastHit hit;
    // The shortest turn from the body's up to the ground's normal, applied on top of the present
    // rotation, so the body leans with the slope.
    if (sky::Physics::Raycast(body.position(), -body.up(), hit, RayDistance, GroundMask))
        targetRotation = sky::Quat::FromToRotation(body.up(), hit.normal) * body.rotation();
    else // upright, keeping its heading
        targetRotation = sky::Quat::Euler({0.0f, body.eulerAngles().y, 0.0f});
}

void MechSpiderController::Update() {
    if (!IsInitialized || !DrivableVehicle) return;
    sky::Transform& body = DrivableVehicle->transform();
    // A frame of 0.02 s covers 0.02 * 5 = a tenth of the remaining way.
    body.SetRotation(sky::Quat::Lerp(body.rotation(), targetRotation, sky::Time::deltaTime() * TiltRate));
    const DrivableMech* mech = drivableMech.Get();
    sky::SceneObject* part = mech ? mech->rotatedPart.Get() : nullptr;
    sky::SceneObject* camera = cameraTransform.Get();
    // CameraOffset is negative, so the point looked at lies 100 units behind the camera and the
    // part's back axis points where the camera looks.
    if (part && camera)
        part->transform().LookAt(camera->transform().position() +
                                 camera->transform().forward() * CameraOffset);
}

} // namespace OrvaneGames::Mech

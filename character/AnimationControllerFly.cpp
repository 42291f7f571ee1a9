// The motor's super-flight: switching it on and off with the hero's flight mode, the fly buttons'
// cooldown, the invulnerability the flight ability lends, and the flight movement steered by the camera.
// Gliding, the airborne half of the same fields, sits with the airborne velocities.

#include "character/AnimationController.h"

#include "character/Player.h"
#include "character/SurfaceSensor.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <cmath>
#include <limits>

using sky::Vector3;
namespace Vec3 = sky::Vec3;
namespace Quat = sky::Quat;
namespace Mathf = sky::Mathf;

// ---------------------------------------------------------------- switching

void AnimationController::ManageSuperFlying() {
    if (!isPlayer || !UseSuperFly) return;
    const Player* hero = player.Get();
    if (!hero) return;
    // The hero's mode is compared with the motor's own flag, so starting and stopping each run
    // once per change and not on every step.
    const bool flying = hero->IsFlying();
    // Gliding ends before flight begins, so the two do not drive the body together.
    if (flying && _gliding) SetGliding(false);
    if (flying && !IsSuperFlying)
        StartSuperFlying();
    else if (!flying && IsSuperFlying)
        StopSuperFlying();
}

void AnimationController::StartSuperFlying() {
    // Flight sets no velocity while the stick is idle, so this drag is what brings the body to
    // rest.
    if (sky::RigidBody* body = rbody.Get()) body->SetDrag(1.0f);
    if (Player* hero = player.Get()) {
        // The taken flag records that flight itself lent the invulnerability, so it is lent once
        // and only that loan is given back.
        if (RDCollInvulOnFly && !flyCollInvulTaken) {
            hero->SetRDCollInvul(true);
            flyCollInvulTaken = true;
        }
        if (RDExpInvulOnFly && !flyExpInvulTaken) {
            hero->SetRDExpInvul(true);
            flyExpInvulTaken = true;
        }
    }
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    // Set before the event, so listeners already see the new state.
    IsSuperFlying = true;
    StartSuperFlyEvent.Invoke();
}

void AnimationController::StopSuperFlying() {
    ResetDrag();
    ResetCollisionNormal();
    GiveBackFlightInvulnerability(true, true);
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    IsSuperFlying = false;
    StopSuperFlyEvent.Invoke();
    // Only the heading survives landing: angles of (30, 90, 10) become (0, 90, 0), and the hero
    // stands upright.
    const sky::Quaternion level = Quat::Euler(0.0f, transform().eulerAngles().y, 0.0f);
    transform().SetRotation(level);
    // Body and transform get the same rotation, so physics does not restore the tilted one.
    if (sky::RigidBody* body = rbody.Get()) body->SetRotation(level);
    SetCapsuleToVertical();
}

void AnimationController::GiveBackFlightInvulnerability(bool collision, bool explosion) {
    Player* hero = player.Get();
    if (collision && flyCollInvulTaken) {
        if (hero) hero->SetRDCollInvul(false);
        // The flag is lowered even when the hero is gone, so the next flight can borrow again.
        flyCollInvulTaken = false;
    }
    if (explosion && flyExpInvulTaken) {
        if (hero) hero->SetRDExpInvul(false);
        flyExpInvulTaken = false;
    }
}

void AnimationController::SetCollisionInvulStatus(bool status) {
    RDCollInvulOnFly = status;
    // Switching off takes effect in mid-flight; switching on waits for the next start of a flight.
    if (!status && IsSuperFlying) GiveBackFlightInvulnerability(true, false);
}

void AnimationController::SetExplosionInvulStatus(bool status) {
    RDExpInvulOnFly = status;
    // Only the explosion half is returned, and the collision loan stays.
    if (!status && IsSuperFlying) GiveBackFlightInvulnerability(false, true);
}

float AnimationController::SwitchButtonsState(std::span<const sky::Ref<sky::SceneObject>> buttons,
                                              float CDstartTime, float CD) {
    const float now = sky::Time::time();
    // During the cooldown nothing is toggled and the old start is returned, so repeated calls do
    // not prolong it. With a start of 10 and a cooldown of 2, a call at 11 returns 10 and one at
    // 12 toggles and returns 12.
    if (now < CDstartTime + CD) return CDstartTime;
    for (const auto& button : buttons)
        if (sky::SceneObject* o = button.Get()) o->SetActive(!o->activeSelf());
    return now;
}

void AnimationController::AutoResetButtonsState(std::span<const sky::Ref<sky::SceneObject>> buttons,
                                                float CDstartTime, float CD) {
    if (buttons.empty()) return;
    // The first button stands for the whole group: if it is showing or missing, nothing is reset.
    const sky::SceneObject* first = buttons.front().Get();
    if (!first || first->activeSelf() || sky::Time::time() < CDstartTime + CD) return;
    // Buttons are switched on, not flipped, so one that is already showing stays visible.
    for (const auto& button : buttons)
        if (sky::SceneObject* o = button.Get()) o->SetActive(true);
}

void AnimationController::ResetCollisionNormal() {
    collisionNormal = Vec3::zero;
    // The next flight update then counts as near a wall although the normal is zero, which holds
    // back a sprint's turn for that one update.
    resetNearWalls = true;
}

void AnimationController::SetCapsuleToHorizontal() {
    sky::CapsuleCollider* c = capsule.Get();
    if (!c) return;
    // Direction 2 lays the capsule along the local z axis, matching a body stretched out in sprint
    // flight.
    c->SetDirection(2);
    c->SetCenter({0.0f, 0.55f, 0.0f});
}

// ---------------------------------------------------------------- flight movement

void AnimationController::SuperFlyMovement(const Vector3& lookDelta) {
    sky::RigidBody* body = rbody.Get();
    const float dt = DeltaTime();
    // Repeated on every update, since other code such as ClimbEnd turns gravity back on.
    body->SetUseGravity(false);

    // The squared limit equals a length of 1e-5, the same threshold below which OnCollisionEnter
    // stores zero.
    flyNearWalls = Vec3::SqrMagnitude(collisionNormal) >= 1e-10f;
    if (resetNearWalls) {
        flyNearWalls = true;
        resetNearWalls = false;
    }

    // The turn this update asks for: pitch with the look while sprinting, else yaw while steering or aiming.
    const bool aiming = input.AttackState && input.AttackState->Aim;
    // A look offset of (0, 1, 1) while sprinting gives a pitch of -45, which is nose up.
    float pitch = 0.0f, yaw = 0.0f;
    if (input.sprint)
        pitch = -std::atan2(lookDelta.y, lookDelta.z) * Mathf::Rad2Deg;
    else if (std::fabs(input.inputMove.y) >= 0.1f || std::fabs(input.inputMove.x) >= 0.1f || aiming)
        yaw = std::atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
    // Smoothing takes only a part of the turn per update: at a step of 0.02 s it is a fifth, so 45
    // degrees become 9.
    if (input.smoothAimRotation) {
        pitch *= dt * 10.0f;
        yaw *= dt * 10.0f;
    }
    const sky::Quaternion startRotation = transform().rotation();
    const Vector3 euler =
        Quat::EulerAngles(startRotation * Quat::Euler(0.0f, yaw, 0.0f) * Quat::Euler(pitch, 0.0f, 0.0f));
    float E = euler.x;
    const float F = euler.y;

    const sky::SceneObject* camera = cameraTransform.Get();
    // Without a camera the body's own axes steer.
    Vector3 dir = camera ? camera->transform().forward() : transform().forward();
    const Vector3 cameraRight = camera ? camera->transform().right() : transform().right();
    const float forwardInput = input.inputMove.y;

    const ::SurfaceSensor* sensor = SurfaceSensor.Get();
    const bool inWater = sensor && sensor->InWater();
    const bool nearGround = AnimOnGround || inWater || (sensor && sensor->AboveWater());
    if (nearGround) {
        // Low over the ground or the water the body cannot pitch up, nor dive at it.
        E = std::min(E, MaxAngleNearTheGround);
        // The direction is flattened but not lengthened again: (0, -0.6, 0.8) becomes (0, 0, 0.8),
        // so a steep look down also slows the flight.
        if (dir.y < 0.0f && forwardInput > 0.0f) dir.y = 0.0f;
    }
    if (inWater) {
        Vector3 p = transform().position();
        // At a step of 0.02 s this closes 4 percent of the gap to the surface, so the body floats
        // up gently; the clamp stops a long step from overshooting.
        p.y = Mathf::Lerp(p.y, sensor->CurrWaterSurfaceHeight(), Mathf::Clamp01(2.0f * dt));
        body->SetPosition(p);
    }

    sky::Quaternion sprintRotation = Quat::Euler(E, F, 0.0f);
    if (flyNearWalls) {
        turnAnimMult = -1;
        // Along a wall the flight slides on it instead of pushing in.
        if (Vec3::Dot(dir, collisionNormal) < 0.0f && forwardInput > 0.0f) {
            if (Vec3::Magnitude(collisionNormal) >= std::numeric_limits<float>::min())
                dir -= Vec3::Project(dir, collisionNormal);
            // Unit length restores full speed along the wall: (0.6, 0, 0.8) against a normal of
            // (0, 0, -1) leaves (0.6, 0, 0), which becomes (1, 0, 0).
            dir = Vec3::Normalized(dir);
        }
        // A sprint near a wall keeps its rotation; slower flight does not use this value and can
        // still turn.
        sprintRotation = startRotation;
    } else {
        turnAnimMult = 1;
    }

    float speed = 0.0f, strafeSpeed = 0.0f;
    if (input.sprint) {
        speed = SuperFlySprintSpeed;
        transform().SetRotation(sprintRotation);
        SetCapsuleToHorizontal();
    } else {
        speed = forwardInput >= 0.0f ? SuperFlySpeed : SuperFlyBackwardsSpeed;
        strafeSpeed = SuperFlyStrafeSpeed;
        // Outside a sprint the body eases back to upright, keeping only the yaw.
        transform().SetRotation(
            Quat::Slerp(transform().rotation(), Quat::Euler(0.0f, F, 0.0f), dt * FlyRotationLerpMult));
        SetCapsuleToVertical();
    }
    // The physics body takes over the transform's rotation, so both agree before the velocity is
    // set.
    body->SetRotation(transform().rotation());

    // Letting go of the stick keeps the speed; the drag slows the body down.
    if (std::fabs(input.inputMove.y) < 0.1f && std::fabs(input.inputMove.x) < 0.1f) return;
    // A sprint follows the body's nose, or the flattened direction near the ground, and has no
    // strafe; otherwise the camera sets both axes.
    if (input.sprint)
        body->SetVelocity(speed * (nearGround ? dir : transform().forward()) * forwardAmount);
    else
        body->SetVelocity(speed * dir * forwardAmount + strafeSpeed * cameraRight * strafeAmount);
}

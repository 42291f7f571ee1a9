#pragma once
// The camera effects the game plays: the sprint shake, the hard-landing fall and the shot's fire kick, with
// the two bases they share with the kit's effects.

#include "camera/CameraEffect.h"
#include "camera/Spring.h"

// Moves a camera along world up on top of its pose. The effect host takes the lift back before the mode
// runs again (EffectManager::TakeBack), so each frame's lift stands on the mode's own pose.
class CameraLift {
public:
    void Apply(sky::Camera* camera, float amount);
    float Last() const { return last; }

private:
    float last = 0.0f;
};

// An effect that turns the camera by an offset on top of its pose; as with the lift, the host takes the
// offset back before the mode runs again.
class AngleEffect : public CameraEffect {
public:
    sky::Vector3 diff{0.0f}; // the offset applied last, Euler degrees

    void OnPlay() override { diff = sky::Vector3(0.0f); }

protected:
    void ApplyAngles(const sky::Vector3& offset);
};

// A smooth random rotation of about `Size` degrees per axis.
class RotationShake : public AngleEffect {
public:
    float Size = 1.0f;
    float Speed = 10.0f;
    float size = 0.0f; // the faded amplitude of this frame

    void OnUpdate() override;
};

// Loops while the hero sprints.
class SprintShake final : public RotationShake {};

// The authored spring of the effects that push the camera along world up.
class CameraSpring {
public:
    float Mass;
    float Distance;
    float Strength;
    float Damping;
    CharacterUtils::Spring spring;

    CameraSpring(float mass, float distance, float strength, float damping)
        : Mass(mass), Distance(distance), Strength(strength), Damping(damping) {}
    // The spring at the authored values and at rest.
    void ResetSpring() { spring = CharacterUtils::Spring(Mass, Distance, Strength, Damping); }

protected:
    // One spring step of the frame; the displacement after it.
    float StepSpring();

    CameraLift lift;
};

// A damped spring that dips the camera when the hero lands hard; the dip grows with the impact speed and
// never exceeds `DistanceMax`.
class Fall final : public CameraEffect, public CameraSpring {
public:
    float Force = 0.0f; // added to the spring's velocity in each of the first ForceFrames frames
    int ForceFrames = 0;
    float ImpactVelocity = 0.0f;
    float frameCounter = 0.0f;
    float DistanceMax = 0.0f;

    Fall() : CameraSpring(0.0f, 0.0f, 0.0f, 0.0f) {}
    // How far the camera was lowered this frame.
    float Offset() const { return offset; }

    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;

private:
    float offset = 0.0f;
};

// Tips the view up by `KickAngle` degrees over `KickTime` and brings it back by the effect's length.
class FireKick final : public AngleEffect {
public:
    float KickTime = 0.0f; // seconds, clamped to [0, Length] on play
    float KickAngle = 0.0f;
    float kickTimeout = 0.0f;

    // The pitch offset of this frame, degrees.
    float Kick() const { return kick; }

    void OnPlay() override;
    void OnUpdate() override;

private:
    float kick = 0.0f;
};

#include "camera/Effects.h"

#include "camera/Interpolation.h"
#include "camera/KitEffects.h"
#include "camera/SmoothRandom.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

using CharacterUtils::Interpolation;

void CameraLift::Apply(sky::Camera* camera, float amount) {
    if (!camera) return;
    sky::Transform& view = camera->transform();
    view.SetPosition(view.position() + sky::Vec3::up * amount);
    last = amount;
}

void AngleEffect::ApplyAngles(const sky::Vector3& offset) {
    if (!camera) return;
    camera->transform().SetRotation(sky::Quat::Euler(CameraAngles() + offset));
    diff = offset;
}

void RotationShake::OnUpdate() {
    size = FadeAmplitude(Size);
    ApplyAngles(CharacterUtils::SmoothRandom::GetVector3(Speed) * size);
}

float CameraSpring::StepSpring() {
    spring.Step(sky::Time::deltaTime());
    return spring.distance;
}

// Fall

void Fall::Init() {
    CameraEffect::Init();
    ResetSpring();
}

void Fall::OnPlay() {
    frameCounter = static_cast<float>(ForceFrames);
    ResetSpring();
}

void Fall::OnUpdate() {
    if (frameCounter > 0.0f) {
        spring.velocity += Force;
        frameCounter -= 1.0f;
    }
    const float x = StepSpring();
    float g = 1.0f;
    if (fadeState == FadeState::FadeIn) g = Interpolation::LerpS3(0.0f, x, 1.0f - fadeInNormalized);
    if (fadeState == FadeState::FadeOut) g = Interpolation::LerpS2(x, 0.0f, fadeOutNormalized);

    DistanceMax = 2.0f * sky::Mathf::Clamp01(ImpactVelocity / 10.0f);
    // The fade factor grows with the spring's own displacement and the spring swings past its rest point,
    // so the raw product can leave the range; a dip never lifts the camera nor goes deeper than the limit.
    offset = sky::Mathf::Clamp(std::min(x, DistanceMax) * g, 0.0f, DistanceMax);
    lift.Apply(camera.Get(), -offset);
}

// Fire kick

void FireKick::OnPlay() {
    AngleEffect::OnPlay();
    KickTime = sky::Mathf::Clamp(KickTime, 0.0f, Length);
}

void FireKick::OnUpdate() {
    if (timeout < KickTime) {
        kick = Interpolation::LerpS2(0.0f, KickAngle, timeout / KickTime);
    } else {
        // The return leg ends exactly at the length; with no time left for it the kick is already over.
        const float back = Length - KickTime;
        kick = back > 0.0f
                   ? Interpolation::LerpS(KickAngle, 0.0f, sky::Mathf::Clamp01((timeout - KickTime) / back))
                   : 0.0f;
    }
    ApplyAngles({-kick, 0.0f, 0.0f});
}

// Kit effects

void Stomp::Init() {
    CameraEffect::Init();
    ResetSpring();
}

void Stomp::OnUpdate() {
    lift.Apply(camera.Get(), FadeAmplitude(StepSpring()));
}

float HeadSwing::Swing() {
    size = FadeAmplitude(Angle);
    return size * std::sin(timeout * Speed);
}

void Yes::OnUpdate() {
    ApplyAngles({Swing(), 0.0f, 0.0f});
}

void No::OnUpdate() {
    ApplyAngles({0.0f, Swing(), 0.0f});
}

void ExplosionCFX::Init() {
    RotationShake::Init();
    ResetSpring();
}

void ExplosionCFX::OnUpdate() {
    RotationShake::OnUpdate();
    lift.Apply(camera.Get(), FadeAmplitude(StepSpring()));
}

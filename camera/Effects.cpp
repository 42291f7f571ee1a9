#include "camera/Effects.h"

#include "camera/Interpolation.h"
#include "camera/KitEffects.h"
#include "camera/SmoothRandom.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

using CharacterUtils::Interpolation;

namespace {

// Whether the camera still holds the pose an effect gave it. The tolerances sit above the rounding of a
// pose read back through the rig's transforms; an offset smaller than them is too small to matter either way.
bool SamePosition(const sky::Vector3& a, const sky::Vector3& b) {
    const float scale = std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    return sky::Vec3::Distance(a, b) <= 1e-5f * scale;
}

bool SameRotation(const sky::Quaternion& a, sky::Quaternion b) {
    if (sky::Quat::Dot(a, b) < 0.0f) b = -b;
    return std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f && std::fabs(a.z - b.z) <= 1e-5f &&
           std::fabs(a.w - b.w) <= 1e-5f;
}

} // namespace

void CameraLift::Apply(sky::Camera* camera, float amount) {
    if (!camera) return;
    sky::Transform& view = camera->transform();
    sky::Vector3 pos = view.position();
    if (placed && SamePosition(pos, placedAt)) pos.y -= last;
    view.SetPosition(pos + sky::Vec3::up * amount);
    placedAt = view.position();
    placed = true;
    last = amount;
}

void AngleEffect::ApplyAngles(const sky::Vector3& offset) {
    if (!camera) return;
    sky::Transform& view = camera->transform();
    sky::Vector3 angles = CameraAngles();
    if (placed && SameRotation(view.rotation(), placedAt)) angles -= diff;
    view.SetRotation(sky::Quat::Euler(angles + offset));
    placedAt = view.rotation();
    placed = true;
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

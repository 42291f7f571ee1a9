/*
 * Keeps the clock, fades and play state of a timed effect and calls the hooks that derived effects
 * fill in. Play rewinds the clock; each PostUpdate then advances it, picks the fade state and ends
 * or restarts the effect before OnUpdate. FadeAmplitude relies on the fade state left by the
 * latest PostUpdate.
 */
#include "camera/CameraEffect.h"

#include "camera/CameraManager.h"
#include "camera/EffectManager.h"
#include "camera/Interpolation.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using CharacterUtils::Interpolation;

void CameraEffect::Init() {
    initialized = true;
    playing = false;
    auto* director = CameraManager::Instance();
    camera = director && director->ViewCamera ? director->ViewCamera.Get() : sky::Camera::main();
}

void CameraEffect::Start() {
    // An effect whose Init has already run is neither registered nor reset again.
    if (initialized) return;
    if (auto* manager = Host()) manager->Register(this);
    Init();
}

void CameraEffect::Play() {
    timeout = 0.0f;
    FadeIn = sky::Mathf::Clamp(FadeIn, 0.0f, Length);
    FadeOut = sky::Mathf::Clamp(FadeOut, 0.0f, Length);
    playing = true;
    OnPlay();
}

void CameraEffect::Stop() {
    playing = false;
    OnStop();
}

void CameraEffect::Delete() {
    if (auto* manager = Host()) manager->Delete(this);
}

void CameraEffect::PostUpdate() {
    timeout += sky::Time::deltaTime();
    // A zero length counts as over at once.
    timeoutNormalized = Length > 0.0f ? sky::Mathf::Clamp01(timeout / Length) : 1.0f;
    fadeState = FadeState::Full;

    if (FadeIn > 0.0f) {
        if (timeout < FadeIn) {
            fadeInNormalized = timeout / FadeIn;
            fadeState = FadeState::FadeIn;
        } else {
            fadeInNormalized = 1.0f;
        }
    }
    // Tested after the fade in, so it wins where the two overlap: with Length 1, FadeIn 0.8 and
    // FadeOut 0.5, time 0.6 gives 0.75 in, 0.2 out and state FadeOut.
    if (FadeOut > 0.0f) {
        if (timeout > Length - FadeOut) {
            fadeOutNormalized = (timeout - (Length - FadeOut)) / FadeOut;
            fadeState = FadeState::FadeOut;
        } else {
            fadeOutNormalized = 0.0f;
        }
    }

    if (timeout > Length) {
        if (Loop) {
            // Restarts from zero and drops the overshoot, without OnStop. The normalized values
            // still describe the finished run when OnUpdate follows.
            Play();
        } else {
            playing = false;
            OnStop();
        }
    }
    // Also in the frame that ended it, so the effect can take its offset back.
    OnUpdate();
}

float CameraEffect::FadeAmplitude(float a) const {
    switch (fadeState) {
    case FadeState::FadeIn:
        return Interpolation::LerpS3(0.0f, a, 1.0f - fadeInNormalized);
    case FadeState::FadeOut:
        return Interpolation::LerpS2(a, 0.0f, fadeOutNormalized);
    case FadeState::Full:
        break;
    }
    return a;
}

EffectManager* CameraEffect::Host() const {
    if (auto* own = GetComponent<EffectManager>()) return own;
    return EffectManager::Instance();
}

sky::Vector3 CameraEffect::CameraAngles() const {
    return camera ? sky::Quat::EulerAngles(camera->transform().rotation()) : sky::Vector3(0.0f);
}

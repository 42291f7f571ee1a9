/*
 * Two countdowns run one after the other, the delay and then the fade time, and only while the
 * system emits. Activation reloads both.
 */
#include "foundation/FadeOutParticles.h"

#include "platform/core/SceneObject.h"

#include "platform/core/Time.h"

void FadeOutParticles::Awake() {
    emitter = GetComponent<sky::ParticleSystem>();
}

void FadeOutParticles::OnEnable() {
    delayTimer = DelayBeforeFade;
    fadeOutProgress = StartedFadeProgress;
    if (emitter) emitter->Play();
}

void FadeOutParticles::Update() {
    if (!emitter || !emitter->isEmitting()) return;
    const float dt = sky::Time::deltaTime();
    if (delayTimer > 0.0f) {
        delayTimer -= dt;
        // The update that uses up the delay ends here, so the fade countdown starts with the next
        // one.
        return;
    }
    fadeOutProgress -= dt;
    if (fadeOutProgress <= 0.0f) emitter->Stop();
}

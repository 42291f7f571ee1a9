#pragma once
// Plays its object's particle system on activation and stops its emission after `DelayBeforeFade` +
// `StartedFadeProgress` seconds of game time; particles already out finish their life.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/ParticleSystem.h"

class FadeOutParticles : public sky::Component {
public:
    float DelayBeforeFade = 0.0f;
    float StartedFadeProgress = 1.0f;
    sky::Ref<sky::ParticleSystem> emitter;
    float delayTimer = 0.0f;
    float fadeOutProgress = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

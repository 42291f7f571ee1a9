#pragma once
// Plays the particle system of its object while the object is on.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/ParticleSystem.h"

class EmitOnEnable : public sky::Component {
public:
    sky::Ref<sky::ParticleSystem> emitter;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

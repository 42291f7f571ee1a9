#pragma once
// Keeps its object's particles (and those of its child systems) moving while the game is paused, by
// advancing them with real frame time.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/ParticleSystem.h"

class UnscaledTimeParticle : public sky::Component {
public:
    sky::Ref<sky::ParticleSystem> m_ParticleSystem;

    void OnEnable() override;
    void Update() override;
};

#include "foundation/UnscaledTimeParticle.h"

#include "platform/core/SceneObject.h"

#include "platform/core/Time.h"

void UnscaledTimeParticle::OnEnable() {
    m_ParticleSystem = GetComponent<sky::ParticleSystem>();
}

void UnscaledTimeParticle::Update() {
    // Above this the system's own update moves it with game time.
    if (sky::Time::timeScale() < 0.01f && m_ParticleSystem)
        m_ParticleSystem->Simulate(sky::Time::unscaledDeltaTime(), true, false);
}

#pragma once
// A particle emitter simulated headless: particles are born at the system's position, move along its
// forward axis (spread over a cone) and die at the end of their lifetime. Frames advance a playing
// system with game time; Simulate advances it by hand. Child systems are the particle systems of the
// object's descendants.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace sky {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
    Vector3 position{0.0f}; // in the simulation space
    Vector3 velocity{0.0f};
    float startLifetime = 0, remainingLifetime = 0;
    float size = 1;
    Color color = Color::White();
};

class ParticleSystem : public Component {
public:
    // Main values
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    // Emission
    bool emissionEnabled = true;
    float rateOverTime = 10.0f; // particles per second while emitting
    // Shape: half-angle of the emission cone, degrees
    float shapeAngle = 25.0f;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle (the play state stays).
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whether playing or not (up to maxParticles).
    void Emit(int count);
    // Advances by `t` seconds. With `restart` the system first clears and plays from time 0.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    bool isStopped() const { return !m_playing && m_particles.empty(); }
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Particle systems on this object's descendants (not this one).
    std::vector<ParticleSystem*> children() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    template <class Fn> void ForSelfAndChildren(bool withChildren, Fn fn);
    void Advance(float dt);
    void EmitOne();

    bool m_playing = false;
    bool m_emitting = false;
    bool m_playPending = false;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    std::vector<Particle> m_particles;
    std::minstd_rand m_rng{12345u}; // own generator: effects never shift the game's random sequence
};

} // namespace sky

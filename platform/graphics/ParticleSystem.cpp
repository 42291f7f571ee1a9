/*
 * Simulates particles in time steps. Update starts a pending play and passes the frame time to
 * Advance, which moves and expires particles, then emits new ones through Emit and EmitOne;
 * Simulate drives the same Advance by hand. m_playPending waits for the first update, m_emitting
 * allows births from the rate, and m_playing stays set after emission ends while particles are
 * still alive.
 */
#include "platform/graphics/ParticleSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace sky {

namespace {
constexpr float MaxSimulateStep = 0.02f;
}

// children() already returns the whole subtree, so `fn` must act on one system and not recurse.
template <class Fn> void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    fn(*this);
    if (withChildren)
        for (ParticleSystem* c : children())
            fn(*c);
}

std::vector<ParticleSystem*> ParticleSystem::children() const {
    std::vector<ParticleSystem*> out;
    for (SceneObject* child : sceneObject()->children())
        for (ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>(true))
            out.push_back(p);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.m_playPending = false;
        if (!p.m_emitting) {
            // m_playing is still true when a stopped system has live particles; it then resumes
            // without restarting its cycle.
            if (!p.m_playing) p.m_time = 0.0f;
            p.m_playing = p.m_emitting = true;
            p.m_emitDebt = 0.0f;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.m_playPending = false;
        p.m_emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.m_particles.clear();
        if (p.m_particles.empty()) p.m_playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.m_particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.m_playPending = false;
            p.m_particles.clear();
            p.m_playing = p.m_emitting = true;
            p.m_time = 0.0f;
            p.m_emitDebt = 0.0f;
        }
        // A `t` of 0.05 runs steps of 0.02, 0.02 and about 0.01; zero or less runs none.
        for (float left = t; left > 0.0f; left -= MaxSimulateStep)
            p.Advance(std::min(left, MaxSimulateStep));
    });
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A direction inside the cone around local forward.
    float tilt = shapeAngle * unit(m_rng), turn = 360.0f * unit(m_rng);
    // Tilts forward off its axis by up to shapeAngle, then spins the result around that axis.
    Vector3 dir = Quat::AngleAxis(turn, Vec3::forward) * (Quat::AngleAxis(tilt, Vec3::right) * Vec3::forward);
    Particle p;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    p.velocity = dir * startSpeed;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().position();
        p.velocity = transform().rotation() * p.velocity;
    }
    m_particles.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f) return;
    Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    // Local velocities are in the object's frame, so world-down gravity is turned into it.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = glm::inverse(transform().rotation()) * gravity;
    // Moving comes before emitting, so new particles aren't aged by the step that creates them.
    for (Particle& p : m_particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (m_emitting) {
        float span = dt;
        // A one-shot emits only for the part of the step before its end: with duration 5, m_time
        // 4.9 and dt 0.3, span becomes 0.1.
        if (!loop && m_time + span >= duration) {
            span = std::max(0.0f, duration - m_time);
            m_emitting = false;
        }
        m_time += dt;
        if (loop && duration > 0.0f) m_time = Mathf::Repeat(m_time, duration);
        if (!loop) m_time = std::min(m_time, duration);
        if (emissionEnabled) {
            m_emitDebt += rateOverTime * span;
            // The small allowance keeps summed step fractions (0.4 + 0.4 + ...) from losing a particle.
            int n = static_cast<int>(m_emitDebt + 1e-4f);
            // The fraction carries over: at rate 10 and dt 0.02 each step adds 0.2, giving one
            // particle every fifth step. The clamp removes the tiny negative the allowance can
            // leave.
            m_emitDebt = std::max(0.0f, m_emitDebt - static_cast<float>(n));
            Emit(n);
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::OnEnable() {
    // Waits for the first update so that values set right after activation (a pooled copy) count.
    m_playPending = playOnAwake;
}

void ParticleSystem::Update() {
    // Switching playOnAwake off before the first update cancels the start. Children are left out
    // because each handles its own pending play.
    if (m_playPending && playOnAwake) Play(false);
    m_playPending = false;
    if (m_playing || !m_particles.empty()) Advance(Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    // An inactive effect keeps nothing alive.
    m_playing = m_emitting = m_playPending = false;
    // m_time may stay as it is, since the next Play finds m_playing false and resets it.
    m_particles.clear();
}

} // namespace sky

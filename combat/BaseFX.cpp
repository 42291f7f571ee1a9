/*
 * Runs visual effects against a clock: StartEffect sets the end time, and FixedUpdate compares it
 * with the current time and calls StopEffect when it has passed. The particle and object effects
 * wrap the base start and stop with ActivateFX and DeactivateFX, so subclasses change what is
 * switched and leave the timing alone. The area effect works differently: it gathers its particle
 * systems on its first start, then rescales them on each fixed step while active.
 */
#include "combat/BaseFX.h"

#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"

void BaseFX::FixedUpdate() {
    if (effectIsActive) CheckAutoStop();
}

void BaseFX::StartEffect() {
    const float now = sky::Time::time();
    effectIsActive = true;
    // A 0 here means no run is pending, so even a stackable effect counts from now on its first
    // start.
    if (timeToStop == 0.0f) timeToStop = now;
    // A stackable effect counts on from its running end, so two starts run twice the duration.
    timeToStop = (StackableDuration ? timeToStop : now) + EffectDuration;
}

void BaseFX::StopEffect() {
    effectIsActive = false;
    timeToStop = 0.0f;
}

// StopEffect is virtual, so running out of time also goes through a subclass's own switch-off.
void BaseFX::CheckAutoStop() {
    if (EffectDuration != 0.0f && timeToStop != 0.0f && sky::Time::time() >= timeToStop) StopEffect();
}

// ---------------------------------------------------------------- particles

void BaseParticlesVFX::StartEffect() {
    BaseFX::StartEffect();
    ActivateFX();
}

void BaseParticlesVFX::StopEffect() {
    BaseFX::StopEffect();
    DeactivateFX();
}

void BaseParticlesVFX::ActivateFX() {
    for (auto& p : ParticleEffects)
        if (sky::ParticleSystem* s = p.Get()) s->Play();
}

void BaseParticlesVFX::DeactivateFX() {
    for (auto& p : ParticleEffects)
        if (sky::ParticleSystem* s = p.Get()) s->Stop();
}

void BaseComboVFX::ActivateFX() {
    BaseParticlesVFX::ActivateFX();
    // Runs on each start, so starting again while the effect is active emits another burst.
    for (auto& p : OneshotParticles)
        if (sky::ParticleSystem* s = p.Get()) s->Emit(1);
}

void TrailedComboVFX::ActivateFX() {
    BaseComboVFX::ActivateFX();
    for (auto& t : Trails)
        if (sky::TrailRenderer* r = t.Get()) r->sceneObject()->SetActive(true);
}

void TrailedComboVFX::DeactivateFX() {
    // The one-shot systems get no stop here; they were only asked for a single particle each.
    for (auto& p : ParticleEffects)
        if (sky::ParticleSystem* s = p.Get()) s->Stop();
    for (auto& t : Trails)
        if (sky::TrailRenderer* r = t.Get()) r->sceneObject()->SetActive(false);
}

// ---------------------------------------------------------------- objects

void BaseObjectsVFX::StartEffect() {
    ActivateFX();
    BaseFX::StartEffect();
}

void BaseObjectsVFX::StopEffect() {
    DeactivateFX();
    BaseFX::StopEffect();
}

void BaseObjectsVFX::ActivateFX() {
    for (auto& o : EffectObjects)
        if (sky::SceneObject* object = o.Get()) object->SetActive(true);
}

void BaseObjectsVFX::DeactivateFX() {
    for (auto& o : EffectObjects)
        if (sky::SceneObject* object = o.Get()) object->SetActive(false);
}

// ---------------------------------------------------------------- area

void AreaVFX::StartEffect() {
    // Done once per component: later starts reuse the gathered systems and the default radius, so
    // objects added to EffectObjects afterwards are not picked up.
    if (!started) {
        started = true;
        if (sky::SphereCollider* sample = SampleCollider.Get())
            defaultRadius = sample->radius();
        else
            defaultRadius = StartFromMin ? MinRadius : MaxRadius;
        currRadius = defaultRadius;
        particleSystems.clear();
        particleSystems.reserve(ParticleRoom);
        for (auto& o : EffectObjects)
            if (sky::SceneObject* object = o.Get())
                if (auto* system = object->GetComponent<sky::ParticleSystem>())
                    particleSystems.emplace_back(system);
        if (DebugLog_AreaVFX && GameManager::ShowDebugs)
            sky::Log::Info("AreaVFX " + sceneObject()->name() + " started");
    }
    // Applied here as well as in the fixed update, so the systems have their size before the first
    // step.
    SetAreaRadius(currRadius);
    BaseFX::StartEffect();
}

void AreaVFX::FixedUpdate() {
    if (!effectIsActive) return;
    CheckAutoStop();
    // CheckAutoStop may have just ended the effect, so the flag is read again before resizing.
    if (effectIsActive) AutoChangeSize();
}

// A sample collider takes precedence over growth. Without one, a rate of 2 per second at a fixed
// step of 0.02 s adds 0.04 per step, and a negative rate shrinks the area towards MinRadius.
void AreaVFX::AutoChangeSize() {
    if (sky::SphereCollider* sample = SampleCollider.Get()) {
        currRadius = sample->radius();
    } else if (GrowPerSecond != 0.0f && currRadius >= MinRadius && currRadius <= MaxRadius) {
        // One step may carry the radius past its bound; it stays there.
        currRadius += GrowPerSecond * sky::Time::fixedDeltaTime();
    }
    SetAreaRadius(currRadius);
}

void AreaVFX::SetAreaRadius(float radius) {
    // A multiplier of 0 leaves that axis at scale 1 instead of flattening it: multipliers (2, 0,
    // 1) at radius 3 give the scale (6, 1, 3).
    const auto axis = [radius](float m) { return m == 0.0f ? 1.0f : m * radius; };
    const sky::Vector3 scale(axis(ScaleMultiplier.x), axis(ScaleMultiplier.y), axis(ScaleMultiplier.z));
    for (auto& p : particleSystems)
        if (sky::ParticleSystem* s = p.Get()) s->transform().SetLocalScale(scale);
}

// Only the stored radius goes back; the scale follows at the next SetAreaRadius call.
void AreaVFX::ActivateFX() {
    currRadius = defaultRadius;
}

void AreaVFX::DeactivateFX() {
    StopParticleSystems();
}

void AreaVFX::StopParticleSystems() {
    for (auto& p : particleSystems)
        if (sky::ParticleSystem* s = p.Get()) s->Stop();
}

// Also removes the particles already out, where StopParticleSystems uses the default stop.
void AreaVFX::StopAndClearParticleSystems() {
    for (auto& p : particleSystems)
        if (sky::ParticleSystem* s = p.Get())
            s->Stop(true, sky::ParticleSystemStopBehavior::StopEmittingAndClear);
}

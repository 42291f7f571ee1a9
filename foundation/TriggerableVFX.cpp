/*
 * Plays or stops a list of particle systems, skipping empty entries; it logs only when the
 * component's flag and the game-wide one are both set.
 */
#include "foundation/TriggerableVFX.h"

#include "foundation/GameManager.h"
#include "platform/core/Log.h"

bool TriggerableVFX::Debugging() const {
    return ShowDebug && GameManager::ShowDebugs;
}

void TriggerableVFX::StartVFX() {
    if (Debugging()) sky::Log::Info("We are starting..");
    for (auto& p : ParticleSystems)
        if (p) p->Play();
}

void TriggerableVFX::StopVFX() {
    if (Debugging()) sky::Log::Info("Stop this shit!");
    for (auto& p : ParticleSystems)
        if (p) p->Stop();
}

void TriggerableVFX::Start() {
    // Stopped before subscribing, so an effect triggered during the subscription is not cut off.
    StopVFX();
    SetTriggerEvent();
}

void TriggerableVFX::OnDestroy() {
    StopVFX();
    UnsetTriggerEvent();
}

/*
 * Awake looks the particle system up once, and the enable and disable hooks do nothing without
 * one.
 */
#include "foundation/EmitOnEnable.h"

#include "platform/core/SceneObject.h"

void EmitOnEnable::Awake() {
    emitter = GetComponent<sky::ParticleSystem>();
}

void EmitOnEnable::OnEnable() {
    if (emitter) emitter->Play();
}

void EmitOnEnable::OnDisable() {
    if (emitter) emitter->Stop();
}

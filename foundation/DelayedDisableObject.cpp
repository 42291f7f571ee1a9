/*
 * Activation reloads the countdown, and the object goes off in the first update that finds it at
 * or below zero.
 */
#include "foundation/DelayedDisableObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void DelayedDisableObject::OnEnable() {
    delayTimer = Delay;
}

void DelayedDisableObject::Update() {
    if (delayTimer > 0.0f)
        delayTimer -= sky::Time::deltaTime();
    else
        sceneObject()->SetActive(false);
}

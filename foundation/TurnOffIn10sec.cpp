/*
 * Counts scaled frame time down from each enable and deactivates its object at zero; enabling it
 * again restarts the full delay.
 */
#include "foundation/TurnOffIn10sec.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void TurnOffIn10sec::OnEnable() {
    timer = timeDelay;
    isTimerOn = true;
}

void TurnOffIn10sec::Update() {
    if (!isTimerOn) return;
    timer -= sky::Time::deltaTime();
    if (timer <= 0.0f) {
        isTimerOn = false;
        timer = timeDelay;
        sceneObject()->SetActive(false);
    }
}

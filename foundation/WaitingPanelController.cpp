/*
 * Runs a callback behind a panel as one routine: show, wait, call, wait, hide. An inactive
 * controller skips the panel and both waits.
 */
#include "foundation/WaitingPanelController.h"

#include "foundation/SceneLookup.h"

SceneInstance<WaitingPanelController> WaitingPanelController::instance;

WaitingPanelController* WaitingPanelController::Instance() {
    return RegisteredOrFirstFound(instance);
}

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
    // Without this, the last step of an earlier wait could hide the panel in the middle of the new
    // one.
    StopAllRoutines();
    if (!sceneObject()->activeInHierarchy()) {
        if (callback) callback();
        return;
    }
    StartRoutine(Waiting(std::move(callback)));
}

sky::Routine WaitingPanelController::Waiting(std::function<void()> callback) {
    if (PanelWaiting) PanelWaiting->SetActive(true);
    co_await sky::Wait::RealSeconds(CallbackDelay);
    if (callback) callback();
    co_await sky::Wait::RealSeconds(HideDelay);
    if (PanelWaiting) PanelWaiting->SetActive(false);
}

void WaitingPanelController::Awake() {
    instance.Register(this);
}

void WaitingPanelController::OnDestroy() {
    instance.Unregister(this);
}

#pragma once
// Shows the waiting panel while a slow change (a new engine quality level) is applied behind it. Real
// time is used, so it also works with the game paused.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <functional>

class WaitingPanelController : public sky::Component {
public:
    static constexpr double CallbackDelay = 2.0; // seconds of real time before the callback
    static constexpr double HideDelay = 1.0;     // and after it, before the panel hides

    sky::Ref<sky::SceneObject> PanelWaiting;

    // The registered controller, else the first one found in the scene; null when there is none.
    static WaitingPanelController* Instance();

    // Abandons a wait in progress (its callback, if not yet run, never runs) and starts a new one. On an
    // inactive object nothing can wait, so the callback runs at once.
    void StartWaiting(std::function<void()> callback);

    void Awake() override;
    void OnDestroy() override;

private:
    sky::Routine Waiting(std::function<void()> callback);
    static SceneInstance<WaitingPanelController> instance;
};

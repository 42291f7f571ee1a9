/*
 * Awake publishes Load under a handler name, and Load leads to DelayLoad through a timed call.
 */
#include "foundation/LoadSceneController.h"

#include "foundation/MApplication.h"
#include "platform/core/Engine.h"

void LoadSceneController::Awake() {
    SetHandler("Load", [this] { Load(); });
}

void LoadSceneController::Load() {
    Invoke("DelayLoad", Delay, [this] { DelayLoad(); });
}

void LoadSceneController::DelayLoad() {
    std::string scene = sky::EnumName(SceneToLoad);
    if (Loader) {
        Loader->LoadScene(scene);
        return;
    }
    // Set before the load, so the new scene can read it. None leaves the earlier state in place,
    // and the loader route above never gets here.
    if (MenuState != Constants::MenuState::None) MApplication::SetMenuState(MenuState);
    sky::Engine::Get().LoadScene(scene);
}

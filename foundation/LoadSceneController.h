#pragma once
// Loads a scene after a delay of game time, directly or through an asynchronous loader.

#include "foundation/AsyncSceneLoader.h"
#include "foundation/Constants.h"
#include "platform/core/Component.h"

class LoadSceneController : public sky::Component {
public:
    Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
    Constants::MenuState MenuState = Constants::MenuState::None;
    sky::Ref<AsyncSceneLoader> Loader;
    float Delay = 0.0f;

    void Awake() override;
    // Schedules DelayLoad after Delay seconds of game time.
    void Load();
    void DelayLoad();
};

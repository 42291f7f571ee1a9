#pragma once
// The main menu's new-game and exit buttons, each behind a confirmation.

#include "foundation/LoadSceneController.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Component.h"

class UIMenu : public sky::Component {
public:
    sky::Ref<MenuPanelManager> PanelManager;
    sky::Ref<LoadSceneController> SceneController;
    sky::Ref<sky::SceneObject> LoadingPanel;

    void Awake() override;
    void StartNewGame();
    void CloseApplication();
};

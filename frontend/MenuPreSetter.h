#pragma once
// Sets up the menu as it opens: game time runs, and a return with the state Levels opens the level list.

#include "frontend/MenuPanelManager.h"
#include "platform/core/Component.h"

class MenuPreSetter : public sky::Component {
public:
    sky::Ref<MenuPanelManager> PanelManager;
    sky::Ref<sky::SceneObject> LevelsPanel;

    void Awake() override;
};

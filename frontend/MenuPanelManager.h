#pragma once
// Keeps one menu panel open (only what the start-up flow needs so far).

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class MenuPanelManager : public sky::Component {
public:
    sky::Ref<sky::SceneObject> FirstOpen;
    sky::Ref<sky::SceneObject> currentPanel;

    void Start() override;
    void OpenPanel(sky::SceneObject* panel);
    // The new-game reset of the profile.
    void ResetSaves();
};

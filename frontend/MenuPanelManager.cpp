#include "frontend/MenuPanelManager.h"

#include "foundation/BaseProfile.h"

void MenuPanelManager::Start() {
    // A panel opened before the first frame (a control switch during set-up) stays open.
    if (FirstOpen && !currentPanel) OpenPanel(FirstOpen.Get());
}

void MenuPanelManager::OpenPanel(sky::SceneObject* panel) {
    if (!panel || currentPanel == panel) return;
    if (currentPanel) currentPanel->SetActive(false);
    panel->SetActive(true);
    currentPanel = panel;
}

void MenuPanelManager::ResetSaves() {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
}

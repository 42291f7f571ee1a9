/*
 * Puts both menu actions behind the shared yes/no dialog: the buttons only show an offer, and the
 * work runs in the callback given for Yes.
 */
#include "frontend/UIMenu.h"

#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace {

// Without a dialog the menu cannot ask, so it says so and does nothing.
Game::UI::UniversalYesNoPanel* Dialog() {
    return Game::UI::UniversalYesNoPanel::InstanceFor("UIMenu");
}

} // namespace

void UIMenu::Awake() {
    SetHandler("StartNewGame", [this] { StartNewGame(); });
    SetHandler("CloseApplication", [this] { CloseApplication(); });
}

void UIMenu::StartNewGame() {
    auto* dialog = Dialog();
    if (!dialog) return;
    // The answer comes later, when the menu may already be destroyed, so the callback holds a
    // checked reference instead of a bare this.
    sky::Ref<UIMenu> self(this);
    dialog->DisplayOffer("START A NEW GAME?", "All progress will be lost.", [self] {
        if (!self) return;
        // Saves are reset before the scene load is requested.
        if (self->PanelManager) self->PanelManager->ResetSaves();
        if (self->PanelManager && self->LoadingPanel) self->PanelManager->OpenPanel(self->LoadingPanel.Get());
        if (self->SceneController) self->SceneController->Load();
    });
}

void UIMenu::CloseApplication() {
    if (auto* dialog = Dialog())
        dialog->DisplayOffer("EXIT GAME", "Are you sure?", [] { sky::Application::Quit(); });
}

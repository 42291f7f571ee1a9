/*
 * Ties the panel's visibility to the game's pause. Opening and closing choose between UIGame and
 * GameplayUtils by the same test, so a pause is undone the way it was made.
 */
#include "frontend/ChooseWeaponPanel.h"

#include "character/Human.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/GameplayUtils.h"
#include "frontend/UIGame.h"

ChooseWeaponPanel::ChooseWeaponPanel() {
    SetHandler("OpenPanel", [this] { OpenPanel(); });
    SetHandler("ClosePanel", [this] { ClosePanel(); });
}

// A refusal returns before anything changes, leaving the game running. Without an interactions
// manager neither condition is checked.
void ChooseWeaponPanel::OpenPanel() {
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find()) {
        const auto* hero = dynamic_cast<const Human*>(interactions->Player());
        if (interactions->inVehicle || (hero && hero->CurrentRagdoll())) return;
    }
    sceneObject()->SetActive(true);
    if (auto* ui = Game::UI::UIGame::Instance())
        ui->Pause();
    else
        GameplayUtils::PauseGame();
}

void ChooseWeaponPanel::ClosePanel() {
    sceneObject()->SetActive(false);
    if (auto* ui = Game::UI::UIGame::Instance())
        ui->Resume();
    else
        GameplayUtils::ResumeGame();
}

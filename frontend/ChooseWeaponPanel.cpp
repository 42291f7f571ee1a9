#include "frontend/ChooseWeaponPanel.h"

#include "character/Human.h"
#include "character/PlayerInteractionsManager.h"
#include "frontend/UIGame.h"
#include "platform/core/Log.h"

ChooseWeaponPanel::ChooseWeaponPanel() {
    SetHandler("OpenPanel", [this] { OpenPanel(); });
    SetHandler("ClosePanel", [this] { ClosePanel(); });
}

void ChooseWeaponPanel::OpenPanel() {
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find()) {
        const auto* hero = dynamic_cast<const Human*>(interactions->Player());
        if (interactions->inVehicle || (hero && hero->CurrentRagdoll())) return;
    }
    sceneObject()->SetActive(true);
    if (auto* ui = Game::UI::UIGame::Instance())
        ui->Pause();
    else
        sky::Log::Error("ChooseWeaponPanel: no game interface to pause");
}

void ChooseWeaponPanel::ClosePanel() {
    sceneObject()->SetActive(false);
    if (auto* ui = Game::UI::UIGame::Instance())
        ui->Resume();
    else
        sky::Log::Error("ChooseWeaponPanel: no game interface to resume");
}

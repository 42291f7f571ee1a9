#include "frontend/ChooseWeaponPanel.h"

#include "character/PlayerInteractionsManager.h"
#include "frontend/UIGame.h"
#include "platform/core/Log.h"

ChooseWeaponPanel::ChooseWeaponPanel() {
    SetHandler("OpenPanel", [this] { OpenPanel(); });
    SetHandler("ClosePanel", [this] { ClosePanel(); });
}

void ChooseWeaponPanel::OpenPanel() {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (interactions && interactions->inVehicle) return;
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

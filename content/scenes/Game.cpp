// The game scene. The city, the hero and the managers join it as their subsystems land.

#include "character/AnimationController.h"
#include "character/PlayerInteractionsManager.h"
#include "character/SuperKick.h"
#include "combat/WeaponController.h"
#include "content/Content.h"
#include "content/ads/AdsContent.h"
#include "content/camera/CameraRig.h"
#include "content/character/DeathScreen.h"
#include "content/character/Hero.h"
#include "content/city/CityBuilder.h"
#include "content/combat/Combos.h"
#include "content/combat/Weapons.h"
#include "content/controls/ControlsLayout.h"
#include "content/game/DeveloperTools.h"
#include "content/game/GameServices.h"
#include "content/items/ItemCatalogue.h"
#include "content/items/PowerUpTimers.h"
#include "content/quests/CityQuests.h"
#include "content/quests/MetroStations.h"
#include "content/quests/QuestInterface.h"
#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "content/ui/GameInterface.h"
#include "content/ui/Hud.h"
#include "content/ui/Widgets.h"
#include "foundation/QualityManager.h"
#include "foundation/WaitingPanelController.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/UIGame.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSurface.h"

CONTENT_REGISTER {
    sky::Engine::RegisterScene("Game", [] {
        auto* root = content::InactiveRoot("Game");
        auto* canvas = content::Canvas(root);
        // The stored graphics quality is applied as the game opens, behind the waiting panel.
        sky::SceneObject::Create("QualityManager", root)->AddComponent<QualityManager>();
        auto* waiting = sky::SceneObject::Create("WaitingPanelController", canvas);
        auto* waitingPanel = content::Panel("PanelWaiting", waiting, false);
        waiting->AddComponent<WaitingPanelController>()->PanelWaiting = waitingPanel;
        content::AddSpinner(waitingPanel);
        content::AddGameSound(root);
        // The hero stands on the central crossing; the player manager, placed last, finds him and sets him
        // up.
        auto* hero = content::PlaceHero(root, {0, 0, 0});
        content::AddGameServices(root);
        content::AddAdsPrefab();
        content::AddRewardedHelp(root);
        content::AddLevelUpEffect(root, hero);
        // The camera rig follows the hero. The sector grid streams the city around its camera.
        sky::SceneObject* rig = content::BuildCameraRig(hero);
        content::AddSpeedEffect(rig->FindChild("Camera"));
        content::AddFlightEffects(hero);
        root->SetActive(true);

        content::BuildCity();
        // The navigation mesh of the city, baked as the scene starts.
        sky::SceneObject::Create("Navigation")->AddComponent<sky::NavigationSurface>()->settings =
            content::CityNavigationSettings();

        // The on-screen controls live at "UI/Canvas/Game"; the interface root's panels lie above them.
        auto* ui = content::InactiveRoot("UI");
        auto* uiCanvas = content::Canvas(ui);
        // It covers the screen, so the controls anchored to its corners sit at the screen's corners.
        auto* gameRect = sky::RectTransform::Create("Game", uiCanvas);
        gameRect->SetAnchors({0, 0}, {1, 1});
        gameRect->SetSizeDelta({0, 0});
        auto* gameCanvas = gameRect->sceneObject();
        sky::SceneObject* controls = content::BuildControls(gameCanvas);
        if (auto* interactions = PlayerInteractionsManager::Find())
            content::BindVehicleButtons(controls, *interactions);
        content::AddCombat(gameCanvas);
        Game::UI::UIGame* interface = content::BuildGameInterface(uiCanvas);
        content::AddDeathScreen(root, interface->PanelManager.Get());
        content::BuildQuestInterface(interface);
        content::AddFreeMoneyButton(interface->PanelManager->FirstOpen.Get());
        content::BuildHud(interface, hero);
        // The metro, after the HUD: its map is the HUD's full-screen map and its stations carry map marks.
        content::AddMetro(interface, controls);
        // The banner strip takes the bottom of the screen from the interface root's panels.
        content::AddBannerStrip(uiCanvas, interface->sceneObject());
        content::AddPowerUpTimers(gameCanvas);
        content::AddComboManager(root, gameCanvas);
        content::PlaceFire(root, {14.0f, 0.0f, 14.0f});
        content::AddDeveloperTools(root, gameCanvas);
        ui->SetActive(true);

        content::BindWeaponReadOuts(*hero->GetComponent<WeaponController>(), gameCanvas);
        if (auto* kick = hero->GetComponentInChildren<SuperKick>(true))
            kick->SuperKickButton = content::ControlButton(gameCanvas, SuperKick::SuperKickAxisName);
        // Both fly buttons, on foot and in flight, hide for a moment after every take-off and landing.
        if (auto* motor = hero->GetComponent<AnimationController>()) {
            sky::SceneObject* flyPanel = gameCanvas->FindDeep("FlyControls");
            motor->FlyInputs = {content::ControlButton(gameCanvas, "Fly"),
                                flyPanel ? flyPanel->FindChild("Fly") : nullptr};
        }
        content::BindRopeButtons(hero, gameCanvas);
        // The quests, before the player manager: their manager places start points from the pool and saves
        // on the interface's pause and exit.
        content::AddQuests(root);
        content::AddPlayerManager(root);
        // The item catalogue and the shop, after the hero is set up: the shop puts the stored loadout and
        // super-powers on him as it wakes. The powers' buttons are the controls'.
        content::BuildShop(gameCanvas);
        content::AddOfferCandidates();
    });
}

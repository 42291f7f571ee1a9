// The game scene. The city, the hero and the managers join it as their subsystems land.

#include "content/Content.h"
#include "content/camera/CameraRig.h"
#include "content/character/DeathScreen.h"
#include "content/character/Hero.h"
#include "content/city/CityBuilder.h"
#include "content/controls/ControlsLayout.h"
#include "content/game/GameServices.h"
#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "content/ui/GameInterface.h"
#include "foundation/QualityManager.h"
#include "foundation/WaitingPanelController.h"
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
        waiting->AddComponent<WaitingPanelController>()->PanelWaiting =
            content::Panel("PanelWaiting", waiting, false);
        content::AddGameSound(root);
        // The hero stands on the central crossing. He comes before the managers: the player manager finds
        // and sets him up as it wakes.
        auto* hero = content::PlaceHero(root, {0, 0, 0});
        content::AddGameServices(root);
        content::AddLevelUpEffect(root, hero);
        // The camera rig follows the hero; it is up before the scene wakes, so the hero's set-up finds the
        // camera and the input slots. The sector grid streams the city around its camera.
        content::BuildCameraRig(hero);
        root->SetActive(true);

        content::BuildCity();
        // The navigation mesh of the city, baked as the scene starts.
        sky::SceneObject::Create("Navigation")->AddComponent<sky::NavigationSurface>()->settings =
            content::CityNavigationSettings();

        // The on-screen controls live at "UI/Canvas/Game"; the interface root's panels lie above them.
        auto* ui = content::InactiveRoot("UI");
        auto* uiCanvas = content::Canvas(ui);
        auto* gameCanvas = sky::RectTransform::Create("Game", uiCanvas)->sceneObject();
        content::BuildControls(gameCanvas);
        Game::UI::UIGame* interface = content::BuildGameInterface(uiCanvas);
        content::AddDeathScreen(root, interface->PanelManager.Get());
        ui->SetActive(true);
    });
}

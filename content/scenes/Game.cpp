// The game scene. The city, the hero and the managers join it as their subsystems land.

#include "content/Content.h"
#include "content/camera/CameraRig.h"
#include "content/city/CityBuilder.h"
#include "content/controls/ControlsLayout.h"
#include "content/game/GameServices.h"
#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "foundation/QualityManager.h"
#include "foundation/WaitingPanelController.h"
#include "platform/core/Engine.h"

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
        content::AddGameServices(root);
        // Where the hero enters the city, on the central crossing; the camera follows this point until the
        // player manager hands it a hero.
        auto* heroStart = sky::SceneObject::Create("HeroStart", root);
        root->SetActive(true);

        // The camera rig; the sector grid streams the city around its camera.
        content::BuildCameraRig(heroStart);

        content::BuildCity();

        // The on-screen controls live at "UI/Canvas/Game".
        auto* ui = content::InactiveRoot("UI");
        auto* gameCanvas = sky::RectTransform::Create("Game", content::Canvas(ui))->sceneObject();
        content::BuildControls(gameCanvas);
        ui->SetActive(true);
    });
}

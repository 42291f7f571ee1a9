// The game scene. The city, the hero and the managers join it as their subsystems land.

#include "character/Tweener.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/controls/ControlsLayout.h"
#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "controls/InputManager.h"
#include "controls/ThirdPersonInput.h"
#include "foundation/QualityManager.h"
#include "foundation/WaitingPanelController.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"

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
        root->SetActive(true);

        // The camera the sector grid streams the city around, with the input slots it reads.
        auto* camera = content::InactiveRoot("GameCamera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 40, -60});
        camera->transform().SetRotation(sky::Quat::Euler(30, 0, 0));
        camera->AddComponent<sky::Camera>();
        auto* input = sky::SceneObject::Create("CameraInput", camera);
        input->AddComponent<InputManager>();
        input->AddComponent<ThirdPersonInput>();
        sky::SceneObject::Create("Tweener", camera)->AddComponent<Tweener>();
        camera->SetActive(true);

        content::BuildCity();

        // The on-screen controls live at "UI/Canvas/Game".
        auto* ui = content::InactiveRoot("UI");
        auto* gameCanvas = sky::RectTransform::Create("Game", content::Canvas(ui))->sceneObject();
        content::BuildControls(gameCanvas);
        ui->SetActive(true);
    });
}

// The game scene. The city, the hero and the managers join it as their subsystems land.

#include "content/Content.h"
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
        root->SetActive(true);
    });
}

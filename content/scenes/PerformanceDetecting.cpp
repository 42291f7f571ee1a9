// The first-run device benchmark scene. Until the benchmark itself exists it goes straight back to the menu.

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "foundation/LoadSceneController.h"
#include "platform/core/Engine.h"

CONTENT_REGISTER {
    sky::Engine::RegisterScene("PerformanceDetecting", [] {
        auto* root = content::InactiveRoot("PerformanceDetecting");
        auto* back = sky::SceneObject::Create("MainMenuLoader", root)->AddComponent<LoadSceneController>();
        back->SceneToLoad = Constants::Scenes::Menu;
        root->SetActive(true);
        back->Load();
    });
}

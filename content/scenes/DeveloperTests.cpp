// The developers' stress and demonstration scene: thousands of objects flipped on and off, units moved by
// one central update, the interface flooded and spun, and the immediate-mode skins.

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/SceneNames.h"
#include "content/ui/GameInterface.h"
#include "foundation/PoolManager.h"
#include "foundation/Spawner.h"
#include "foundation/UpdateManager.h"
#include "frontend/SkinTest.h"
#include "frontend/TestUI.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Renderer.h"

#include <memory>

namespace {

constexpr const char* StressCube = "DeveloperTests.Cube";
constexpr int MovingUnits = 1000;

} // namespace

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(StressCube,
                                  [](sky::SceneObject& o) { o.AddComponent<sky::MeshRenderer>(); });
    sky::Engine::RegisterScene(content::DeveloperTestsScene, [] {
        auto* root = content::InactiveRoot(content::DeveloperTestsScene);
        root->AddComponent<PoolManager>();
        root->AddComponent<Spawner>()->m_Prefab = StressCube;

        // The units' container is an asset: enabled as the scene loads, shared by the manager and its units.
        auto container = std::make_shared<UpdateContainer>();
        container->OnEnable();
        root->AddComponent<UpdateManager>()->container = container;
        auto* units = sky::SceneObject::Create("Units", root);
        for (int i = 0; i < MovingUnits; ++i)
            sky::SceneObject::Create("Unit", units)->AddComponent<SimpleUnit>()->container = container;

        auto* canvas = content::Canvas(root);
        content::BuildMessageLog(root, canvas);
        auto* spinning = content::Panel("Spinning", canvas);
        auto* ui = root->AddComponent<TestUI>();
        ui->UIObject = spinning;
        ui->CanvasObject = canvas;
        ui->work = true;
        ui->rotate = true;
        sky::SceneObject::Create("SkinTest", root)->AddComponent<SkinTest>();
        root->SetActive(true);
    });
}

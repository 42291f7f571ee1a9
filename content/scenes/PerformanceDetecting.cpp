// The first-run device benchmark scene: a frame-rate group, then a processor group loaded by falling
// crates, the progress bar, and the result panel for devices below the game's needs.

#include "foundation/PerformanceDetecting.h"
#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "foundation/CPUTest.h"
#include "foundation/InstantiateTest.h"
#include "foundation/LoadSceneController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {

// One constant both registers the template and names it for the crate test, so the two cannot
// drift apart.
constexpr const char* BenchmarkCrate = "BenchmarkCrate";

// Makes a scene loader on an object of its own and returns the component for wiring. It sets just
// the target scene; starting the load is left to whoever holds the pointer.
LoadSceneController* Loader(const std::string& name, sky::SceneObject* parent, Constants::Scenes scene) {
    auto* loader = sky::SceneObject::Create(name, parent)->AddComponent<LoadSceneController>();
    loader->SceneToLoad = scene;
    return loader;
}

} // namespace

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(BenchmarkCrate, [](sky::SceneObject& o) {
        // A collider and a rigid body without a renderer: the crates load the physics simulation
        // and add nothing to draw.
        o.AddComponent<sky::BoxCollider>();
        o.AddComponent<sky::RigidBody>();
    });

    sky::Engine::RegisterScene("PerformanceDetecting", [] {
        auto* root = content::InactiveRoot("PerformanceDetecting");
        auto* canvas = content::Canvas(root);
        auto* ground = sky::SceneObject::Create("Ground", root);
        ground->AddComponent<sky::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0. It reaches from
        // -20 to 20 along x and z, well past the drop points at x = -6 and 6.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});

        auto* controllerObject = sky::SceneObject::Create("PerformanceDetecting", root);
        auto* detecting = controllerObject->AddComponent<PerformanceDetecting>();
        // The two ways out of the benchmark: one loader leads to the menu and the other straight
        // into the game.
        detecting->MainMenuLoader = Loader("MainMenuLoader", root, Constants::Scenes::Menu);
        detecting->BonusGameLoader = Loader("BonusGameLoader", root, Constants::Scenes::Game);

        auto* bar = sky::RectTransform::Create("ProgressBar", canvas);
        detecting->ProgressBar = bar->sceneObject()->AddComponent<sky::Slider>();
        detecting->ProgressText = content::Label("ProgressText", canvas, "0%");
        detecting->Test = content::Label("RamText", canvas, "");

        // Built inactive, so devices that pass do not see it; its two buttons call handlers on the
        // controller's object, which stays active outside the panel.
        auto* panel = content::Panel("ResultPanel", canvas, false);
        content::Label("Message", panel, "This device is below what the game needs; it may run slowly.");
        content::BoundButton("PlayAnywayButton", panel, "PLAY ANYWAY", controllerObject, "PlayAnyway");
        content::BoundButton("PlayBonusGameButton", panel, "BONUS GAME", controllerObject, "PlayBonusGame");
        detecting->ResultPanel = panel;

        auto* tests = sky::SceneObject::Create("Tests", root);
        auto* fps = sky::SceneObject::Create("FpsTest", tests)->AddComponent<FpsTest>();
        fps->DetectingTime = 1.0f;
        auto* cpu = sky::SceneObject::Create("CPUTest", tests)->AddComponent<CPUTest>();
        cpu->DetectingTime = 1.0f;
        auto* crates = sky::SceneObject::Create("InstantiateTest", tests)->AddComponent<InstantiateTest>();
        crates->DetectingTime = 1.0f;
        // Unlike the two tests above, this one is given its Result in advance and is flagged
        // IsNotReturnResults: it is there as load for the processor test.
        crates->IsNotReturnResults = true;
        crates->Result = 100.0f;
        crates->InstantiateObjects = {BenchmarkCrate};
        // Four drop points 4 units apart, at x = -6, -2, 2 and 6, all 8 units above the ground's
        // top face and without rotation.
        for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
            crates->InstantiatePoints.push_back({{x, 8.0f, 0.0f}, sky::Quat::Identity()});
        crates->MaxObjectOnScene = 40.0f;
        crates->InstantiateObjectsCount = 60.0f;
        // The processor test and the crates share a group so that the crates fall while the
        // processor is measured. The frame rate has its own group first, before there are any
        // crates to disturb it.
        detecting->TestGroups = {{"Frame rate", {fps}}, {"Processor", {cpu, crates}}};

        // Activated after the groups are filled, so the controller finds its tests, loaders and
        // texts already set when it wakes.
        root->SetActive(true);
    });
}

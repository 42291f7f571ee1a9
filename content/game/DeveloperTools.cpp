/*
 * Builds the developer helpers of the game scene: a cheat panel with its manager, a nested panel
 * of test helpers, a kill button and, in a development build, a target for measuring damage. Each
 * manager object is switched off, given its buttons and fields, and switched on last, because a
 * component wakes with whatever it holds at that moment. Buttons are tied to a scene object plus
 * the name of an operation, not to a component.
 */
#include "content/game/DeveloperTools.h"

#include "character/DPSMeter.h"
#include "character/PlayerSwitchTest.h"
#include "content/character/Hero.h"
#include "content/scenes/SceneKit.h"
#include "frontend/CheatManager.h"
#include "frontend/TestUI.h"
#include "frontend/TestsHelper.h"
#include "items/TestItemSystem.h"
#include "platform/device/Application.h"
#include "platform/physics/Collider.h"

namespace content {

namespace {

struct BoundOperation {
    const char* name;
    sky::SceneObject* target;
};

// The test helpers' buttons, on a panel inside the cheat panel so that they hide with it.
void AddTestHelpers(sky::SceneObject* root, sky::SceneObject* cheatPanel) {
    auto* tests = sky::SceneObject::Create("TestHelpers", root);
    tests->SetActive(false);
    tests->AddComponent<TestsHelper>();
    tests->AddComponent<PlayerSwitchTest>()->NewPlayerPref = HeroTemplates::SuperHero;
    tests->AddComponent<TestItemSystem>();
    sky::SceneObject* panel = Panel("TestsPanel", cheatPanel);
    auto* ui = tests->AddComponent<TestUI>();
    ui->UIObject = panel;
    ui->CanvasObject = cheatPanel;
    const char* operations[] = {"SetDamage",    "ChangeOnRagdoll", "HelpfulAds", "StartTest", "StopTest",
                                "ShowAllItems", "ClearAllItems",   "Work",       "Rotate",    "RotateCanvas"};
    // One string serves as the button's name, its label and its operation. It is plain text, so
    // the compiler won't notice an entry that no longer matches the helpers.
    for (const char* operation : operations)
        BoundButton(operation, panel, operation, tests, operation);
    tests->SetActive(true);
}

} // namespace

void AddDeveloperTools(sky::SceneObject* root, sky::SceneObject* canvas) {
    // Authored while inactive, so they wake with their panel and button already set.
    auto* cheats = sky::SceneObject::Create("CheatManager", root);
    cheats->SetActive(false);
    sky::SceneObject* panel = Panel("CheatPanel", canvas);
    const char* operations[] = {"AddExperience", "AddHealth", "ResetStamina", "AddMoney",
                                "AddGems",       "GetWeapon", "CompleteTask", "Teleport"};
    // The buttons refer to the `cheats` object, so they can be bound before CheatManager is added
    // to it.
    for (const char* operation : operations)
        BoundButton(operation, panel, operation, cheats, operation);
    cheats->AddComponent<CheatManager>()->cheatPanel = panel;
    AddTestHelpers(root, panel);
    cheats->SetActive(true);

    auto* killer = sky::SceneObject::Create("PlayerKiller", root);
    killer->SetActive(false);
    sky::Button* kill = BoundButton("KillButton", canvas, "Kill", killer, "KillPlayer");
    killer->AddComponent<PlayerKiller>()->KillButton = kill->sceneObject();
    killer->SetActive(true);

    // A damage dummy for tuning weapons, on the corner of the first block.
    if (sky::Application::isDevelopmentBuild()) {
        auto* dummy = sky::SceneObject::Create("DPSMeter", root);
        dummy->transform().SetPosition({-14.0f, 1.0f, 14.0f});
        // The object stands at y = 1 and the box is 2 high, so a box centred on it reaches from 0
        // to 2.
        dummy->AddComponent<sky::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
        dummy->AddComponent<DPSMeter>();
    }
}

} // namespace content

#include "content/game/DeveloperTools.h"

#include "content/scenes/SceneKit.h"
#include "frontend/CheatManager.h"

namespace content {

void AddDeveloperTools(sky::SceneObject* root, sky::SceneObject* canvas) {
    // Authored while inactive, so they wake with their panel and button already set.
    auto* cheats = sky::SceneObject::Create("CheatManager", root);
    cheats->SetActive(false);
    sky::SceneObject* panel = Panel("CheatPanel", canvas);
    const char* operations[] = {"AddExperience", "AddHealth", "ResetStamina",
                                "AddMoney",      "AddGems",   "GetWeapon"};
    for (const char* operation : operations)
        BoundButton(operation, panel, operation, cheats, operation);
    cheats->AddComponent<CheatManager>()->cheatPanel = panel;
    cheats->SetActive(true);

    auto* killer = sky::SceneObject::Create("PlayerKiller", root);
    killer->SetActive(false);
    sky::Button* kill = BoundButton("KillButton", canvas, "Kill", killer, "KillPlayer");
    killer->AddComponent<PlayerKiller>()->KillButton = kill->sceneObject();
    killer->SetActive(true);
}

} // namespace content

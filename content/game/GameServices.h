#pragma once
// The managers of the game scene that are not the city's, the camera's or the sound's: the player's
// counters and levels, the game-event bus and the entity registry, factions and their relation tables, the
// player, interactions and aiming managers, the hit effects, the game-wide flags and the main-thread queue.
// `GameManagers` lists every manager the scene should hold and whether its instance answers.

#include <string>
#include <vector>

namespace sky {
class SceneObject;
}

namespace content {

// Adds them under `root` (an inactive scene root, so they wake with their authored values); the counters
// and the main-thread queue outlive the scene, so they get roots of their own.
void AddGameServices(sky::SceneObject* root);

// The player manager, which finds the scene's hero and sets him up as it wakes: placed once the hero, the
// camera rig and the interface the hero's set-up binds to are there.
void AddPlayerManager(sky::SceneObject* root);

struct ManagerPresence {
    std::string name;
    bool found = false;
};
// Every manager the game scene places, in a stable order, each asked through its own `Instance`.
std::vector<ManagerPresence> GameManagers();

} // namespace content

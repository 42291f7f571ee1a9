#pragma once
// The game scene's death screen and respawn points: the death manager with its black screen and message,
// the hospital, the police station, the ports by the lake and the death channel, and the rewarded-help
// manager that may waive the fee.

class MenuPanelManager;
namespace sky {
class SceneObject;
}

namespace content {

// Under the scene's `root`; the death screen is a panel of the interface's `panels`.
void AddDeathScreen(sky::SceneObject* root, MenuPanelManager* panels);

} // namespace content

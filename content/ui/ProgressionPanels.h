#pragma once
// The progression screens as the game places them: the level and VIP offers over the shop screen (opened
// by its requirement strip), and the credits panel of the menu.

#include "platform/core/Object.h"

#include <vector>

class GameItemBonus;
class MenuPanelManager;
class ShopManager;
namespace sky {
class SceneObject;
}

namespace content {

// Both offers under `screen`, hidden, linked to the shop as its level and VIP panels. `vipItems[n]` grants
// VIP level n.
void BuildProgressionPanels(sky::SceneObject* screen, ShopManager* shop,
                            std::vector<sky::Ref<GameItemBonus>> vipItems);
// The credits panel among the menu's panels, with the button on `mainPanel` that opens it and its way back.
void BuildCreditsPanel(MenuPanelManager* panels, sky::SceneObject* mainPanel);

} // namespace content

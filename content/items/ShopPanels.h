#pragma once
// The shop screen's authored panels: the item information area and the three slot dialogs.

namespace sky {
class SceneObject;
}
class ShopManager;

namespace content {

// Builds the screen's panels under `shopRoot`, hidden, and links the dialogs to the shop.
void BuildShopPanels(sky::SceneObject* shopRoot, ShopManager* shop);

} // namespace content

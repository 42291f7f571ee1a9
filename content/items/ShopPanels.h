#pragma once
// The shop screen's authored interface: the category tabs and item entries generated from the catalogue,
// the item information area, the buy, ammo and equip buttons, and the three slot dialogs.

namespace sky {
class SceneObject;
}
class ShopManager;

namespace content {

// Templates of one category tab, one category's list and one item entry.
struct ShopTemplates {
    static constexpr const char* Category = "ShopCategoryTab";
    static constexpr const char* Container = "ShopCategoryList";
    static constexpr const char* Element = "ShopItemEntry";
};

// Builds the screen under `screenParent`, links its parts to the shop and generates its lists from the
// registry.
void BuildShopPanels(sky::SceneObject* screenParent, ShopManager* shop);
// The content tool that generates the shop's lists from the registry as the shop's root wakes; add it to
// the root before the shop, so that it runs first.
void AddShopListsGenerator(sky::SceneObject* shopRoot);
// The shop's panel among the game interface's panels (or hidden under the shop's root when there is no
// interface), with the button on the HUD that opens it, the way back and the tutorial marks; the lists
// are generated as the shop's root wakes. Call before the root is activated.
sky::SceneObject* PlaceShopScreen(sky::SceneObject* shopRoot, ShopManager* shop);

} // namespace content

#pragma once
// The advertising pieces of the scenes: the kept object with the ads controller, the banner strip of a
// scene's interface, the rewarded-help offers and the free-money button.

namespace sky {
class SceneObject;
}

namespace content {

// Roots of their own for the ads controller and the main-thread queue it answers through; both outlive
// the scene that made them, and later copies remove themselves.
void AddAdsPrefab();

// The banner strip at the bottom of `canvas`: `mainPanel` (the rest of the interface) shrinks by its height.
void AddBannerStrip(sky::SceneObject* canvas, sky::SceneObject* mainPanel);

// The rewarded-help manager under `root`, one offer of each kind.
void AddRewardedHelp(sky::SceneObject* root);

// The free-money button on the HUD, shown while an offer can be made.
void AddFreeMoneyButton(sky::SceneObject* hud);

} // namespace content

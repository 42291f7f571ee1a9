#pragma once
// The game screen's HUD: the counter read-outs, the level-up sign and the upgrade badge, the wanted stars,
// the danger overlay, the screen markers with the quest arrow (hidden while the dialog panel shows), and
// the mini-map with its world objects (map camera, plane, way-point and the hero's full-map mark) and the
// full-screen map panel the metro opens.

namespace sky {
class SceneObject;
}
namespace Game::UI {
class UIGame;
}
class HitEntity;

namespace content {

// Template of a dynamic screen marker's view.
inline constexpr const char* ScreenMarkTemplate = "UIMarkSimple";
// Template of the pulsing ring under highlighted map icons.
inline constexpr const char* MapHighlightTemplate = "MapHighlight";
// Height of the map's plane and icons, below the city, where nothing of the game reaches.
inline constexpr float MiniMapDepth = -100.0f;

// Fills the HUD of `ui` (its first-open panel), after the dialog panel; the map follows `follow` until it is
// given another target.
void BuildHud(Game::UI::UIGame* ui, sky::SceneObject* follow);

// A health bar `height` metres above `owner` showing `entity`'s health while it is damaged.
void AddWorldStatBar(sky::SceneObject* owner, HitEntity* entity, float height);

} // namespace content

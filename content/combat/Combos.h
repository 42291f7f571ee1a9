#pragma once
// Kill combos and effect areas as authored content: the combo manager with its meter, the hero's overall
// combo effects, the weapons' own combo effects, and the fire area a fire rocket leaves behind.

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace content {

namespace ComboTemplates {
inline constexpr const char* FireArea = "FireArea";
inline constexpr const char* FireRocket = "FireRocket";
} // namespace ComboTemplates

// The combo manager under the scene root, its meter on the game canvas, and the overall combo effects
// (health, experience, speed, defence, knock-down immunity) authored under a placeholder that joins it.
void AddComboManager(sky::SceneObject* root, sky::SceneObject* gameCanvas);

// A weapon template's combo controller: more damage from the second kill in a row, and a finisher rage.
void AddWeaponCombos(sky::SceneObject& weapon);

// A permanent fire in the city that burns what stands in it.
void PlaceFire(sky::SceneObject* parent, const sky::Vector3& position);

} // namespace content

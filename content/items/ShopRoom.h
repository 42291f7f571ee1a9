#pragma once
// The shop's preview room, a scene of its own loaded beside the game: the dummy of the hero, the camera,
// the spots they move between, and the light stand-in models items are previewed with.

#include "platform/core/Math.h"

#include <string>

namespace content {

// Where the room stands, far below the city.
inline constexpr float ShopRoomDepth = -400.0f;

// The stand-in model of a ware made from `prefab` (a weapon, vehicle or body template): a box of the size,
// registered once, with a fore-grip for the dummy's left hand when asked; the preview room shows it instead
// of a live copy of the template.
std::string PreviewModelOf(const std::string& prefab, const sky::Vector3& size, bool withGrip = false);

} // namespace content

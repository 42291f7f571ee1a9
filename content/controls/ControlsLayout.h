#pragma once
// The on-screen controls of the game scene: the "Controls" object with its panel switcher, the panels
// manager and one panel per situation, built under the game canvas object (so that its path is
// "UI/Canvas/Game/Controls").

#include "platform/core/SceneObject.h"

class PlayerInteractionsManager;

namespace content {

// Built inactive and activated at the end, so every component wakes with its authored values.
sky::SceneObject* BuildControls(sky::SceneObject* gameCanvas);

// The vehicle buttons of the controls work the scene's vehicle interactions: the on-ground get-in button
// gets into the offered vehicle (its icon shows the vehicle's kind), every vehicle panel's get-out button
// gets out, and the car panel's one is the get-out button the interactions show and hide.
void BindVehicleButtons(sky::SceneObject* controls, PlayerInteractionsManager& interactions);

// The button of a power on the on-foot controls; none before the controls are built.
sky::SceneObject* ControlButton(sky::SceneObject* gameCanvas, const char* name);

} // namespace content

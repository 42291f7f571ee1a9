#pragma once
// The game's camera rig "GameCamera": the input slots, the tween runner, one child object per camera mode
// with its tuning, the camera object with the collision test, the director and the cross-hatch image effect,
// the effect host with the hero's shakes and kicks, and the underwater view.

namespace sky {
class SceneObject;
}

namespace content {

// Builds the rig following `target` and returns its root; the third-person mode is current from the start.
sky::SceneObject* BuildCameraRig(sky::SceneObject* target);

} // namespace content

#pragma once
// The cheat panel and the kill button of development builds, and the kill key of every build.

namespace sky {
class SceneObject;
}

namespace content {

// The managers go under `root`; their panel and button under `canvas`, shown only in a development build.
void AddDeveloperTools(sky::SceneObject* root, sky::SceneObject* canvas);

} // namespace content

// The game scene. The city, the hero and the managers join it as their subsystems land.

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "platform/core/Engine.h"

CONTENT_REGISTER {
    sky::Engine::RegisterScene("Game", [] {
        auto* root = content::InactiveRoot("Game");
        content::Canvas(root);
        root->SetActive(true);
    });
}

/*
 * Registers the "Boot" scene, whose builder creates one bare object.
 */
#include "content/Content.h"
#include "platform/core/Engine.h"

CONTENT_REGISTER {
    sky::Engine::RegisterScene("Boot", [] { sky::SceneObject::Create("Boot"); });
}

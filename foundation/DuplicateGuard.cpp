/*
 * The in-frame flag picks between destroying directly and a routine, started on the copy itself,
 * that yields one frame first.
 */
#include "foundation/DuplicateGuard.h"

#include "platform/core/Engine.h"

namespace {

sky::Routine DestroyNextFrame(sky::SceneObject* object) {
    co_await sky::Wait::Frame();
    sky::Destroy(object);
}

} // namespace

void DestroyDuplicateObject(sky::Component& copy) {
    if (sky::Engine::Get().inFrame())
        sky::Destroy(copy.sceneObject());
    else
        copy.StartRoutine(DestroyNextFrame(copy.sceneObject()));
}

#include "platform/graphics/GraphicsState.h"

#include "platform/graphics/Camera.h"

namespace sky {

GraphicsState& GraphicsState::Current() {
    if (Engine* e = Engine::Current()) return e->System<GraphicsSystem>().state;
    static GraphicsState detached;
    return detached;
}

void GraphicsSystem::EndFrame() {
    auto cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras)
        c->Render();
}

} // namespace sky

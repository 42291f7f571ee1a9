#include "platform/graphics/GraphicsState.h"

#include "platform/graphics/Camera.h"

#include <utility>

namespace sky {

GraphicsState& GraphicsState::Current() {
    if (Engine* e = Engine::Current()) return e->System<GraphicsSystem>().state;
    static GraphicsState detached;
    return detached;
}

void GraphicsSystem::EndFrame() {
    m_rendering.clear();
    for (Camera* c : state.cameras)
        if (c->isActiveAndEnabled()) m_rendering.push_back(c);
    // By depth, ties in enable order (an insertion sort: stable, and it needs no buffer).
    for (size_t i = 1; i < m_rendering.size(); ++i)
        for (size_t j = i; j > 0 && m_rendering[j]->depth < m_rendering[j - 1]->depth; --j)
            std::swap(m_rendering[j], m_rendering[j - 1]);
    for (size_t i = 0; i < m_rendering.size(); ++i)
        m_rendering[i]->Render();
}

} // namespace sky

/*
 * Bakes through the world with itself as the mesh's owner, so on destruction it clears the mesh
 * only while that is still its own.
 */
#include "platform/navigation/NavigationSurface.h"

#include "platform/core/Engine.h"

namespace sky {

bool NavigationSurface::Bake() {
    auto& world = Engine::Get().System<NavigationWorld>();
    bool baked = world.Bake(settings, this);
    m_report = world.lastBake();
    return baked;
}

void NavigationSurface::Start() {
    Bake();
}

void NavigationSurface::OnDestroy() {
    if (auto* e = Engine::Current())
        if (auto* w = e->FindSystem<NavigationWorld>()) w->ClearIfOwner(this);
}

} // namespace sky

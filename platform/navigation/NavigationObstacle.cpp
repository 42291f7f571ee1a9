/*
 * Keeps the obstacle on the world's list while it is enabled; the world does the cutting, and
 * removal takes the cut away.
 */
#include "platform/navigation/NavigationObstacle.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationNative.h"

namespace sky {

NavigationObstacle::NavigationObstacle() : m(std::make_unique<ObstacleNative>()) {}

NavigationObstacle::~NavigationObstacle() {
    if (m->registered)
        if (auto* e = Engine::Current())
            if (auto* w = e->FindSystem<NavigationWorld>()) w->RemoveObstacle(this);
}

void NavigationObstacle::OnEnable() {
    Engine::Get().System<NavigationWorld>().AddObstacle(this);
}

void NavigationObstacle::OnDisable() {
    if (auto* w = Engine::Get().FindSystem<NavigationWorld>()) w->RemoveObstacle(this);
}

// The version must match as well, because a cut belongs to one mesh and is lost when that mesh is
// replaced.
bool NavigationObstacle::isCarving() const {
    auto* e = Engine::Current();
    auto* w = e ? e->FindSystem<NavigationWorld>() : nullptr;
    return m->registered && m->carved && w && m->meshVersion == w->meshVersion();
}

} // namespace sky

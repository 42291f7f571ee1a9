/*
 * Keeps units in a shared list and moves them all from one loop per frame. A unit draws its
 * velocity and joins on awake, and leaves on destruction; the manager moves it only while it is
 * enabled. Both must hold the same container for this to work.
 */
#include "foundation/UpdateManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>

void UpdateContainer::OnEnable() {
    if (!units) units.emplace();
}

void UpdateContainer::OnDisable() {
    units.reset();
    sky::Log::Info("ddd");
}

void UpdateContainer::Add(SimpleUnit* unit) {
    // A unit that awakes while the container is disabled stays unlisted, as `Awake` does not try
    // again.
    if (!units || !unit) return;
    if (std::find(units->begin(), units->end(), sky::Ref<SimpleUnit>(unit)) == units->end())
        units->emplace_back(unit);
}

void UpdateContainer::Remove(SimpleUnit* unit) {
    if (!units) return;
    std::erase(*units, sky::Ref<SimpleUnit>(unit));
}

const std::vector<sky::Ref<SimpleUnit>>& UpdateContainer::Units() const {
    // A static empty list, so the returned reference stays valid while there is no real one.
    static const std::vector<sky::Ref<SimpleUnit>> none;
    return units ? *units : none;
}

void SimpleUnit::Awake() {
    velocity = sky::Random::insideUnitSphere() * Speed;
    if (container) container->Add(this);
}

void SimpleUnit::OnDestroy() {
    if (container) container->Remove(this);
}

void UpdateManager::Update() {
    if (!container) return;
    const float dt = sky::Time::deltaTime();
    for (const sky::Ref<SimpleUnit>& unit : container->Units())
        if (unit && unit->UpdateMe) unit->transform().Translate(unit->velocity * dt, sky::Space::World);
}

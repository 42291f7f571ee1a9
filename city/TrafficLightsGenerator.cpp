/*
 * Rebuilds the container of traffic lights and fills it with configured copies placed where the
 * placeholder objects stand. Both generating methods go through PrepareContainer, which reuses a
 * live container found by name or makes a new one, so earlier results are discarded on each run.
 * Used placeholders are switched off and inactive ones are skipped, so they must be active again
 * before another run.
 */
#include "city/TrafficLightsGenerator.h"

#include "city/TrafficLight.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <stdexcept>
#include <vector>

sky::SceneObject* TrafficLightsGenerator::PrepareContainer() {
    sky::SceneObject* container = nullptr;
    for (const auto& o : sky::Engine::Get().objects())
        if (o->name() == ContainerName && !o->IsDestroying()) {
            container = o.get();
            break;
        }
    if (container) {
        // A copy of the list, so destroying children can't disturb the walk.
        const std::vector<sky::SceneObject*> children = container->children();
        for (sky::SceneObject* child : children)
            sky::Destroy(child);
    } else {
        container = sky::SceneObject::Create(ContainerName);
    }
    trafficLightsContainer = container;
    return container;
}

void TrafficLightsGenerator::GenerateTrafficLightsPacks() {
    // Tested before PrepareContainer, so a failed call leaves the existing lights in place.
    if (!VehicleNodesContainer) throw std::runtime_error("Vehicle nodes container not found!");
    PrepareContainer();
}

void TrafficLightsGenerator::GenerateTrafficLightsOnWorkpiece() {
    sky::SceneObject* container = PrepareContainer();
    // Gathered first, because the next loop creates objects and could upset a walk over the
    // engine's list.
    std::vector<sky::SceneObject*> workpieces;
    for (auto& o : sky::Engine::Get().objects())
        if (o->name() == WorkpieceName && !o->IsDestroying() && o->activeSelf())
            workpieces.push_back(o.get());
    bool redFirst = false;
    for (sky::SceneObject* workpiece : workpieces) {
        const sky::Transform& at = workpiece->transform();
        sky::SceneObject* copy =
            sky::Instantiate(ConfigurateWorkpiecePrefab, at.position(), at.rotation(), container);
        if (copy)
            for (TrafficLight* light : copy->GetComponentsInChildren<TrafficLight>(true))
                light->RedFirst = redFirst;
        // Alternates in the order of the engine's list, not by position, and flips even when no
        // copy was made.
        redFirst = !redFirst;
        workpiece->SetActive(false);
    }
}

void TrafficLightsGenerator::ClearTrafficLightsLinks() {
    for (TrafficLight* light : sky::FindObjectsOfType<TrafficLight>(true))
        for (auto& entry : light->LightAndObjects)
            std::erase_if(entry.Objects, [](const sky::Ref<sky::SceneObject>& o) { return !o; });
}

#pragma once
// Authoring tool for traffic lights: swaps placeholder objects for configured light templates, the
// neighbours out of step with each other, and cleans lost objects out of the lights' lists.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

class TrafficLightsGenerator : public sky::Component {
public:
    static constexpr const char* ContainerName = "Traffic Lights";

    sky::Ref<sky::SceneObject> VehicleNodesContainer;
    std::string FourthTrafficLights; // template of a four-way crossroad's lights
    std::string TripleTrafficLights; // template of a three-way crossroad's lights
    std::string WorkpieceName;       // name of the placeholder objects
    std::string ConfigurateWorkpiecePrefab;
    sky::Ref<sky::SceneObject> trafficLightsContainer;

    // Throws std::runtime_error "Vehicle nodes container not found!" without the node container; otherwise
    // makes the container ready.
    void GenerateTrafficLightsPacks();
    // Each placeholder named `WorkpieceName` becomes a copy of `ConfigurateWorkpiecePrefab` in its place
    // under the emptied container, `RedFirst` alternating off and on; the placeholder is switched off.
    void GenerateTrafficLightsOnWorkpiece();
    // Drops the objects that are gone from every light's lists.
    void ClearTrafficLightsLinks();

private:
    sky::SceneObject* PrepareContainer();
};

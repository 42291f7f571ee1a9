#pragma once
// The scene's traffic spawner. So far only its two budgets, which the quality settings set; the spawning
// itself joins when the city population does.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"

class TrafficManager : public sky::Component {
public:
    int MaxCountVehicles = 5;
    int MaxCountPedestrians = 5;

    // The registered spawner; throws std::runtime_error "TrafficManager is not initialized" when none is.
    static TrafficManager& Instance();
    // The registered spawner, or null: for callers that go on without one.
    static TrafficManager* Find();

    // Both budgets become the integer part of `value`.
    void ChangeTrafficDensity(float value);

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<TrafficManager> instance;
};

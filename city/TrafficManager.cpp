#include "city/TrafficManager.h"

SceneInstance<TrafficManager> TrafficManager::instance;

TrafficManager& TrafficManager::Instance() {
    return instance.Require("TrafficManager is not initialized");
}

TrafficManager* TrafficManager::Find() {
    return instance.Get();
}

void TrafficManager::ChangeTrafficDensity(float value) {
    MaxCountVehicles = MaxCountPedestrians = static_cast<int>(value);
}

void TrafficManager::Awake() {
    instance.Register(this);
}

void TrafficManager::OnDestroy() {
    instance.Unregister(this);
}

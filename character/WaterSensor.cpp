/*
 * Trigger callbacks keep a count of the water volumes entered and the height of the latest one,
 * and every physics step turns that count into the InWater flag. The flag therefore lags the
 * callbacks until the next CheckSurface, which Init also runs at once. Reset clears count, height
 * and flags together, so a reused owner starts dry.
 */
#include "character/WaterSensor.h"

#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

#include <algorithm>
#include <string>

void WaterSensor::Awake() {
    if (WaterLayerNumber < 0) WaterLayerNumber = sky::LayerMask::NameToLayer("Water");
    waterHeight = defaultSurfaceHeight;
    if (!sensorCollider) sensorCollider = GetComponent<sky::Collider>();
}

void WaterSensor::Start() {
    gameIsStarted = true;
}

void WaterSensor::OnEnable() {
    if (DebugLog && GameManager::ShowDebugs) sky::Log::Info("Сенсор воды проснулся.");
}

void WaterSensor::Init() {
    CheckSurface();
}

void WaterSensor::Reset() {
    lastEnteredTrigger = nullptr;
    waterTriggersCount = 0;
    waterHeight = defaultSurfaceHeight;
    currSurfaceStatePack.SetTypePack(false, false, false);
}

void WaterSensor::FixedUpdate() {
    CheckSurface();
}

void WaterSensor::CheckSurface() {
    currSurfaceStatePack.InWater = waterTriggersCount > 0;
}

bool WaterSensor::IsWater(const sky::Collider* c) {
    return c && c->sceneObject()->layer() == WaterLayerNumber;
}

void WaterSensor::OnTriggerEnter(sky::Collider* other) {
    // A repeated enter from the latest volume is not counted twice.
    if (!IsWater(other) || lastEnteredTrigger == other) return;
    waterHeight = other->transform().position().y;
    ++waterTriggersCount;
    lastEnteredTrigger = other;
    if (DebugLog)
        sky::Log::Info("Вошел в триггер: " + std::to_string(waterTriggersCount) + " " + other->name());
}

void WaterSensor::OnTriggerExit(sky::Collider* other) {
    if (!IsWater(other)) return;
    if (lastEnteredTrigger == other) lastEnteredTrigger = nullptr;
    // Kept at zero or above: an exit arriving after Reset would otherwise give -1, and the next
    // entry would reach only 0 and leave InWater false.
    waterTriggersCount = std::max(waterTriggersCount - 1, 0);
    if (DebugLog && GameManager::ShowDebugs)
        sky::Log::Info("Вышел из триггера: " + std::to_string(waterTriggersCount));
}

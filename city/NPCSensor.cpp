#include "city/NPCSensor.h"

#include "character/HitEntity.h"
#include "city/SmartHumanoidController.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

void NPCSensor::OnTriggerEnter(sky::Collider* other) {
    SmartHumanoidController* smart = SmartNpcController.Get();
    if (!smart || !smart->IsInited() || !other) return;
    if (auto* entity = other->sceneObject()->GetComponentInParent<HitEntity>()) smart->AddTarget(entity);
}

void NPCSensor::OnTriggerExit(sky::Collider* other) {
    SmartHumanoidController* smart = SmartNpcController.Get();
    if (!smart || !smart->IsInited() || !other) return;
    if (auto* entity = other->sceneObject()->GetComponentInParent<HitEntity>())
        smart->RemoveTarget(entity, true);
}

void SmartHumanoidCollisionTrigger::OnTriggerStay(sky::Collider* other) {
    if (other && HumanoidController) HumanoidController->UpdateSensorInfo(SensorType);
}

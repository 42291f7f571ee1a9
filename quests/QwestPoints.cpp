/*
 * Turns trigger contacts into quest starts and task events. The start point and the on-foot point
 * answer to the hero's sensor and return to the pool once they have acted. The driving point stays
 * in place and can report again on a later entry.
 */
#include "quests/QwestPoints.h"

#include "character/CharacterSensor.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/PoolManager.h"
#include "platform/physics/Collider.h"
#include "quests/GameEventManager.h"
#include "vehicles/DrivableVehicle.h"

namespace {

// The hero's collider: it carries his sensor, which is switched off while he drives.
bool IsHero(const sky::Collider* other) {
    return other && other->sceneObject()->GetComponentInChildren<CharacterSensor>();
}

} // namespace

void QwestStart::OnTriggerEnter(sky::Collider* other) {
    if (!IsHero(other)) return;
    GameEventManager& manager = GameEventManager::Instance();
    // The point isn't returned to the pool here, so the hero can enter it again after the timed
    // quest.
    if (manager.TimeQwestActive()) return;
    manager.StartQwest(Qwest);
    PoolManager::Instance().ReturnToPool(this);
}

void QwestPoint::OnTriggerEnter(sky::Collider* other) {
    if (!IsHero(other)) return;
    // Kept in a local because the event still needs the task, while the pooled point must not
    // carry it into its next use.
    BaseTask* task = Task;
    Task = nullptr;
    GameEventManager::Instance().Event().PointReachedEvent(transform().position(), task);
    PoolManager::Instance().ReturnToPool(this);
}

void QwestVehiclePoint::SetRadius(float triggerRadius) {
    if (auto* sphere = GetComponent<sky::SphereCollider>()) sphere->SetRadius(triggerRadius);
}

void QwestVehiclePoint::OnTriggerEnter(sky::Collider* other) {
    if (!other || !other->GetComponent<CharacterSource>()) return;
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
    // Without an interactions manager `vehicle` is null too, so the first test keeps the second
    // from reading through a null pointer.
    if (!vehicle || !interactions->inVehicle) return;
    GameEventManager::Instance().Event().PointReachedByVehicleEvent(transform().position(), Task, vehicle);
}

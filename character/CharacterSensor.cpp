#include "character/CharacterSensor.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicles/DrivableVehicle.h"

void CharacterSensor::FixedUpdate() {
    for (sky::Collider* other : sky::Physics::OverlapSphere(transform().position(), Radius, LayerMask,
                                                            sky::QueryTriggerInteraction::Ignore))
        OnTriggerStay(other);
}

void CharacterSensor::OnTriggerStay(sky::Collider* other) {
    if (!other) return;
    auto* vehicle = other->sceneObject()->GetComponentInParent<DrivableVehicle>();
    // The hero's own colliders sit under the vehicle he rides.
    if (!vehicle || transform().IsChildOf(&vehicle->transform())) return;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (!interactions) return;
    const auto* hero = sceneObject()->GetComponentInParent<Player>();
    if (hero && hero->MoveToCar)
        interactions->AddObstacle(vehicle);
    else
        interactions->NewNearestVehicle(vehicle);
}

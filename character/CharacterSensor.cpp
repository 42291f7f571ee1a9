/*
 * Each physics step collects the colliders in a sphere and hands them one by one to OnTriggerStay.
 * Triggers are searched for a metro station and solid colliders for a vehicle, and the find is
 * passed to the matching manager. Nothing is remembered between steps, so whatever stays in reach
 * is reported again.
 */
#include "character/CharacterSensor.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "quests/Metro.h"
#include "quests/MetroManager.h"
#include "vehicles/DrivableVehicle.h"

void CharacterSensor::FixedUpdate() {
    // Collide makes the query return triggers too; without it no station would be noticed.
    for (sky::Collider* other : sky::Physics::OverlapSphere(transform().position(), Radius, LayerMask,
                                                            sky::QueryTriggerInteraction::Collide))
        OnTriggerStay(other);
}

// Standing in a station's volume (not flying) offers the metro's get-in button there.
void CharacterSensor::CheckMetro(sky::Collider* other) {
    auto* metro = other->sceneObject()->GetComponentInParent<Game::GlobalComponent::Metro>();
    if (!metro || !MetroManager::InstanceExists()) return;
    const auto* hero = sceneObject()->GetComponentInParent<Player>();
    if (hero && hero->IsFlying()) return;
    MetroManager& manager = MetroManager::Instance();
    // Set before the button is looked up, so the station is known even when no button exists.
    manager.CurrentMetro = metro;
    sky::SceneObject* button = manager.getInButton.Get();
    if (!button)
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            button = interactions->GetInMetroButton.Get();
    if (button && !button->activeSelf()) button->SetActive(true);
}

void CharacterSensor::OnTriggerStay(sky::Collider* other) {
    if (!other) return;
    // Only stations answer through their volumes; vehicles are found by their bodies.
    if (other->isTrigger()) {
        CheckMetro(other);
        return;
    }
    auto* vehicle = other->sceneObject()->GetComponentInParent<DrivableVehicle>();
    // The hero's own colliders sit under the vehicle he rides.
    if (!vehicle || transform().IsChildOf(&vehicle->transform())) return;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (!interactions) return;
    const auto* hero = sceneObject()->GetComponentInParent<Player>();
    // While the hero walks to a car, other finds must not become the nearest vehicle. Without a
    // Player above the sensor, the vehicle is offered as usual.
    if (hero && hero->MoveToCar)
        interactions->AddObstacle(vehicle);
    else
        interactions->NewNearestVehicle(vehicle);
}

#include "items/CollectionPickup.h"

#include "quests/CollectionPickUpsManager.h"

void CollectionPickup::TakePickUp() {
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
        collections->ElementWasTaken(sceneObject());
    PickUp::TakePickUp();
}

#include "quests/CollectionPickUpsManager.h"

#include "foundation/ObjectRespawner.h"
#include "platform/core/Engine.h"

SceneInstance<CollectionPickUpsManager> CollectionPickUpsManager::_instance;

CollectionPickUpsManager* CollectionPickUpsManager::Instance() {
    if (CollectionPickUpsManager* m = _instance.Get()) return m;
    if (!sky::Engine::Current()) return nullptr;
    CollectionPickUpsManager* found = sky::FindObjectOfType<CollectionPickUpsManager>(true);
    _instance.Set(found);
    return found;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner* respawner, sky::SceneObject* pickupObject) {
    if (!pickupObject || !respawner) return;
    if (auto old = respawnerPickUpDict.find(respawner); old != respawnerPickUpDict.end())
        pickUpRespawnerDict.erase(old->second.Get());
    if (auto old = pickUpRespawnerDict.find(pickupObject); old != pickUpRespawnerDict.end())
        respawnerPickUpDict.erase(old->second.Get());
    pickUpRespawnerDict[pickupObject] = respawner;
    respawnerPickUpDict[respawner] = pickupObject;
}

ObjectRespawner* CollectionPickUpsManager::RespawnerOf(const sky::SceneObject* pickupObject) const {
    auto it = pickUpRespawnerDict.find(pickupObject);
    return it == pickUpRespawnerDict.end() ? nullptr : it->second.Get();
}

sky::SceneObject* CollectionPickUpsManager::ObjectOf(const ObjectRespawner* respawner) const {
    auto it = respawnerPickUpDict.find(respawner);
    return it == respawnerPickUpDict.end() ? nullptr : it->second.Get();
}

void CollectionPickUpsManager::ElementWasTaken(sky::SceneObject* elem) {
    // An object that no respawner placed is no collectible.
    if (ObjectRespawner* respawner = RespawnerOf(elem)) respawner->SetIsTaken(true);
}

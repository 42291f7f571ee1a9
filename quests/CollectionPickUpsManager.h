#pragma once
// The collectibles of the city: which respawner placed which collectible, and which spots were found.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <unordered_map>

class ObjectRespawner;

class CollectionPickUpsManager : public sky::Component {
public:
    enum class CollectionTypes { Velmora = 0, Tendrel = 1, Quorlet = 2 };

    // Looked up in the scene on first use and cached; null when the scene has none.
    static CollectionPickUpsManager* Instance();

    // Records the placed object and its respawner both ways, replacing older entries of either.
    void OnPickupCreate(ObjectRespawner* respawner, sky::SceneObject* pickupObject);
    // The hero took `elem`: its respawner's spot is found and never places anything again.
    void ElementWasTaken(sky::SceneObject* elem);
    ObjectRespawner* RespawnerOf(const sky::SceneObject* pickupObject) const;
    sky::SceneObject* ObjectOf(const ObjectRespawner* respawner) const;

private:
    static SceneInstance<CollectionPickUpsManager> _instance;
    std::unordered_map<const sky::SceneObject*, sky::Ref<ObjectRespawner>> pickUpRespawnerDict;
    std::unordered_map<const ObjectRespawner*, sky::Ref<sky::SceneObject>> respawnerPickUpDict;
};

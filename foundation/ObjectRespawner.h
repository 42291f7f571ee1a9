#pragma once
// A spot in a sector that places one pooled NPC, pick-up or collectible whenever its sector comes alive
// and its last object is gone long enough.

#include "platform/core/Engine.h"

#include <string>

class HitEntity;
class PickUp;

enum class RespawnedObjectType { None = -1, Entity = 0, Pickup = 1, CollectionItem = 2 };

class ObjectRespawner : public sky::Component {
public:
    std::string ObjectPrefab; // template name; empty for none
    RespawnedObjectType ObjectType = RespawnedObjectType::None;
    float RespawnTime = 60.0f;
    bool SpawnGuardNpc = false;
    bool SpawnManiacNpc = false;
    bool DebugVal = false;

    void SetIsTaken(bool val) { isTaken = val; }
    bool IsTaken() const { return isTaken; }
    void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }
    sky::SceneObject* ControlledObject() const { return controlledObject.Get(); }
    float LostControllTime() const { return lostControllTime; }

    void OnEnable() override;

protected:
    void Activate();

    bool isTaken = false;
    sky::Ref<sky::SceneObject> controlledObject;
    float lostControllTime = 0.0f;
    bool awaked = false;

private:
    void OnControlledObjectReturn(sky::SceneObject* returned);
    sky::Ref<HitEntity> controlledEntity;
    sky::Ref<PickUp> controlledPickUp;
};

// A respawner whose template can be swapped (the garage vehicle).
class ControlableObjectRespawner : public ObjectRespawner {
public:
    void SetNewObject(const std::string& newObject, int newObjectType, bool instantReturn);
    sky::SceneObject* GetControlledObject() const { return controlledObject.Get(); }
};

/*
 * Keeps one pooled object at a spot. OnEnable and SetNewObject both lead to Activate, which takes
 * a copy from the pool if nothing is held and the wait is over. When that copy goes back, the pool
 * calls OnControlledObjectReturn, which decides whether a new wait starts and empties the spot.
 * Nothing here polls the clock, so a wait that ends while the spot stays enabled takes effect only
 * at the next Activate.
 */
#include "foundation/ObjectRespawner.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "city/BaseNPC.h"
#include "city/SmartHumanoidController.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "items/CollectionPickup.h"
#include "items/PickUp.h"
#include "items/PickUpManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "quests/CollectionPickUpsManager.h"

#include <exception>

namespace {
bool TemplateHasCollectible(const std::string& name) {
    sky::SceneObject* proto = TemplatePrototype(name);
    return proto && proto->GetComponentInChildren<CollectionPickup>(true);
}
} // namespace

void ObjectRespawner::OnEnable() {
    Activate();
}

// The first block runs once per respawner, the spawn only while nothing is held; the steps after
// it run again for an object that is still there.
void ObjectRespawner::Activate() {
    if (!awaked) {
        awaked = true;
        if (ObjectPrefab.empty()) return;
        // The authoring preview of what spawns here.
        if (!sceneObject()->children().empty()) sky::Destroy(sceneObject()->children().front());
        // The spot switches its people to Simple and its guards to Smart: a template that can't run both
        // is refused here rather than failing at a take.
        if (TemplateComponent<BaseNPC>(ObjectPrefab)) try {
                BaseNPC::CheckControllers(
                    ObjectPrefab, {BaseNPC::NPCControllerType::Simple, BaseNPC::NPCControllerType::Smart});
            } catch (const std::exception& e) {
                sky::Log::Exception(std::string(e.what()) + " (respawner " + sceneObject()->name() + ")");
                // Later activations stop at the empty check, so the spot stays unused until
                // SetNewObject names another template.
                ObjectPrefab.clear();
                return;
            }
        if (TemplateHasCollectible(ObjectPrefab)) {
            ObjectType = RespawnedObjectType::CollectionItem;
            if (DebugVal) sky::Log::Info(std::string("isTaken = ") + (isTaken ? "True" : "False"));
        }
    }
    if (ObjectPrefab.empty()) return;

    // lostControllTime is the earliest time of the next spawn, not the moment of loss. With a
    // RespawnTime of 60, an NPC killed at 100 sets it to 160, and an activation at 150 leaves the
    // spot empty.
    if (!controlledObject && sky::Time::time() >= lostControllTime) {
        if (ObjectType == RespawnedObjectType::CollectionItem && isTaken) return;
        PoolManager& pool = PoolManager::Instance();
        sky::SceneObject* copy =
            pool.GetFromPool(ObjectPrefab, transform().position(), transform().rotation());
        if (!copy) return; // the pool has logged why the copy could not be set up
        controlledObject.Reset(copy);
        controlledEntity.Reset();
        controlledPickUp.Reset();
        if (ObjectType == RespawnedObjectType::Entity) {
            controlledEntity.Reset(copy->GetComponentInChildren<HitEntity>());
            if (auto* npc = copy->GetComponent<BaseNPC>()) {
                npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
                BaseControllerNPC* controller = nullptr;
                npc->ChangeController(SpawnGuardNpc ? BaseNPC::NPCControllerType::Smart
                                                    : BaseNPC::NPCControllerType::Simple,
                                      controller);
                if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
                    if (!SpawnGuardNpc) smart->InitBackToDummyLogic();
                    smart->IsFCKingManiac = SpawnManiacNpc ? true : SpawnGuardNpc;
                }
            }
        } else {
            controlledPickUp.Reset(copy->GetComponent<PickUp>());
        }
        // Without this hook controlledObject could stay set after the copy went back and block the
        // next spawn.
        pool.AddBeforeReturnEvent(
            copy, PoolEventProcessor::PoolEvent::Of(this, &ObjectRespawner::OnControlledObjectReturn));
    }

    if (sky::SceneObject* o = controlledObject.Get()) {
        o->SetParent(sceneObject()->parent());
        o->SetActive(true);
    }
    // Also reached while a wait is running; the object passed on is null then.
    if (ObjectType == RespawnedObjectType::CollectionItem)
        if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
            collections->OnPickupCreate(this, controlledObject.Get());
    if (DebugVal) {
        sky::SceneObject* o = controlledObject.Get();
        sky::Log::Info("controlledObject = " + (o ? o->name() : std::string("null")));
        sky::Log::Info("respawner = " + sceneObject()->name());
    }
}

void ObjectRespawner::OnControlledObjectReturn(sky::SceneObject*) {
    // A template without a damageable entity or pick-up counts as neither killed nor taken.
    bool gone = false;
    if (ObjectType == RespawnedObjectType::Entity) {
        HitEntity* entity = controlledEntity.Get();
        gone = entity && EntityManager::Instance().EntityWasKilled(entity);
    } else {
        PickUp* pickUp = controlledPickUp.Get();
        gone = pickUp && PickUpManager::Instance().PickupWasTaked(pickUp);
    }
    // A copy returned for another reason leaves the time as it was, already past, so the next
    // activation can spawn without a wait.
    if (gone) lostControllTime = sky::Time::time() + RespawnTime;
    controlledObject.Reset();
    controlledEntity.Reset();
    controlledPickUp.Reset();
}

void ControlableObjectRespawner::SetNewObject(const std::string& newObject, int newObjectType,
                                              bool instantReturn) {
    if (newObject.empty()) return;
    // Comes before lostControllTime is set below, because the return hook may move that time into
    // the future. Without instantReturn the old object keeps the spot, and the new template is
    // used only after it has gone.
    if (controlledObject && instantReturn) PoolManager::Instance().ReturnToPool(controlledObject.Get());
    ObjectPrefab = newObject;
    if (newObjectType != -1) ObjectType = static_cast<RespawnedObjectType>(newObjectType);
    // At time 500 with a RespawnTime of 60 this gives 380, which is in the past, so no wait holds
    // back the new template.
    lostControllTime = sky::Time::time() - 2.0f * RespawnTime;
    if (isActiveAndEnabled()) Activate();
}

/*
 * Keeps track of which collectible spots of the city have been emptied. SetUp gathers the
 * respawners, loads one flag per respawner from the profile, passes the flags on and then counts
 * totals per kind. OnPickupCreate links placed objects to their respawners, and ElementWasTaken
 * follows that link back to mark a slot, recount, log the find and fire rewards. The respawner
 * list and the flags share one index, so they must keep the same length and order. A find changes
 * the flags in memory; SaveCollections writes them to the profile.
 */
#include "quests/CollectionPickUpsManager.h"

#include "foundation/BaseProfile.h"
#include "foundation/GameManager.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "frontend/InGameLogManager.h"
#include "items/CollectionPickup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "quests/GameEventManager.h"

SceneInstance<CollectionPickUpsManager> CollectionPickUpsManager::_instance;

namespace {
// The collectible a respawner's template carries, or none.
const CollectionPickup* TemplateCollectible(const ObjectRespawner* respawner) {
    if (!respawner) return nullptr;
    sky::SceneObject* proto = TemplatePrototype(respawner->ObjectPrefab);
    return proto ? proto->GetComponentInChildren<CollectionPickup>(true) : nullptr;
}
} // namespace

CollectionPickUpsManager* CollectionPickUpsManager::Instance() {
    if (CollectionPickUpsManager* m = _instance.Get()) return m;
    if (!sky::Engine::Current()) return nullptr;
    CollectionPickUpsManager* found = sky::FindObjectOfType<CollectionPickUpsManager>(true);
    _instance.Set(found);
    return found;
}

void CollectionPickUpsManager::Awake() {
    SetUp();
}

void CollectionPickUpsManager::OnDestroy() {
    _instance.Unregister(this);
}

void CollectionPickUpsManager::SetUp() {
    if (m_initialized) return;
    // Set before the work, so a second call returns at once and AddRevard does not append its
    // rewards twice.
    m_initialized = true;
    collectionRespauners.clear();
    // The order in which the container yields its respawners fixes their slots: flag i, in memory
    // and in the profile, belongs to respawner i.
    if (sky::SceneObject* container = collectionsContainer.Get())
        for (ObjectRespawner* r : container->GetComponentsInChildren<ObjectRespawner>(true))
            collectionRespauners.emplace_back(r);
    // Must come before the load, which then reads back the cleared flags.
    if (restart) ResetCollections();
    // The load stores these flags as they are when the profile holds nothing, so they need their
    // full size first.
    collectinBools.assign(collectionRespauners.size(), false);
    LoadCollections();
    for (size_t i = 0; i < collectionRespauners.size(); ++i) {
        ObjectRespawner* respawner = collectionRespauners[i].Get();
        if (!respawner) continue;
        respawner->SetCollectionRespawner();
        respawner->SetIsTaken(collectinBools[i]);
        if (collectinBools[i]) continue;
        if (sky::SceneObject* placed = ObjectOf(respawner)) {
            if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(placed);
            placed->SetActive(false);
        }
    }
    // Totals have to be counted before AddRevard, since each reward copies its kind's total when
    // it is built.
    RefreshAmmount();
    AddRevard();
    OnManagerInitAction();
}

void CollectionPickUpsManager::ResetCollections() {
    BaseProfile::StoreArray(std::vector<bool>(collectionRespauners.size(), false), CollectionsKey);
}

void CollectionPickUpsManager::SaveCollections() {
    if (!m_initialized) return;
    BaseProfile::StoreArray(collectinBools, CollectionsKey);
}

void CollectionPickUpsManager::LoadCollections() {
    const size_t slots = collectionRespauners.size();
    std::optional<std::vector<bool>> stored = BaseProfile::ResolveArray<bool>(CollectionsKey);
    if (!stored) {
        // Nothing stored yet (or unreadable): the fresh flags are stored and used. An empty city reads
        // back as nothing again, so this does not go round a second time.
        BaseProfile::StoreArray(collectinBools, CollectionsKey);
        return;
    }
    // Flags are matched by index alone, so with 12 stored and 13 respawners there is no telling
    // which spot a flag meant.
    if (stored->size() != slots) {
        // The collectibles of the city changed: every earlier find is dropped.
        collectinBools.assign(slots, false);
        BaseProfile::StoreArray(collectinBools, CollectionsKey);
        return;
    }
    collectinBools = *stored;
}

void CollectionPickUpsManager::RefreshAmmount() {
    for (auto& [type, name] : sky::EnumAll<CollectionTypes>()) {
        (void)name;
        int total = 0, count = 0;
        for (size_t i = 0; i < collectionRespauners.size(); ++i) {
            ObjectRespawner* respawner = collectionRespauners[i].Get();
            if (!respawner) continue;
            if (collectinBools[i]) respawner->SetIsTaken(true);
            // The kind comes from the template, so a spot counts towards its total even when no
            // object is placed there.
            const CollectionPickup* collectible = TemplateCollectible(respawner);
            if (collectible && collectible->CollectionType == type) {
                ++total;
                if (collectinBools[i]) ++count;
            }
        }
        // Both numbers are counted afresh and then assigned, so repeated calls don't add up, and a
        // kind without spots gets 0.
        totalAmmount[type] = total;
        countAmmount[type] = count;
    }
}

void CollectionPickUpsManager::AddRevard() {
    for (CollectionTypes type :
         {CollectionTypes::Quorlet, CollectionTypes::Velmora, CollectionTypes::Tendrel})
        RewardList.emplace_back(type, Total(type), [type] {
            if (type == CollectionTypes::Velmora && GameManager::ShowDebugs)
                sky::Log::Info("You Have Collected All Velmora.");
            if (GameEventManager* events = GameEventManager::Find())
                events->Event().PickUpCollectionEvent(sky::EnumName(type));
        });
}

int CollectionPickUpsManager::Total(CollectionTypes type) const {
    auto it = totalAmmount.find(type);
    return it == totalAmmount.end() ? 0 : it->second;
}

int CollectionPickUpsManager::Collected(CollectionTypes type) const {
    auto it = countAmmount.find(type);
    return it == countAmmount.end() ? 0 : it->second;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner* respawner, sky::SceneObject* pickupObject) {
    if (!pickupObject || !respawner) return;
    // Each respawner and object belongs to at most one pair. If respawner 1 held object A and
    // respawner 2 now places A, the entry of 1 is dropped; if 2 held B before, B's entry goes too,
    // and then 2 and A are linked.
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

bool CollectionPickUpsManager::ElementWasTaken(sky::SceneObject* elem) {
    // An object that no respawner placed is no collectible.
    ObjectRespawner* respawner = RespawnerOf(elem);
    if (!respawner) return false;
    bool marked = false;
    for (size_t i = 0; i < collectionRespauners.size(); ++i)
        if (collectionRespauners[i].Get() == respawner) {
            collectinBools[i] = true;
            marked = true;
            break;
        }
    respawner->SetIsTaken(true);
    // The recount comes first so that the message and the reward test below include this find.
    RefreshAmmount();
    const CollectionPickup* collectible = TemplateCollectible(respawner);
    if (!collectible) return marked;
    const CollectionTypes type = collectible->CollectionType;
    const std::string name =
        collectible->m_ShowedName.empty() ? sky::EnumName(type) : collectible->m_ShowedName;
    InGameLogManager::TryRegisterNewMessage(MessageType::Collect,
                                            "You have collected " + std::to_string(Collected(type)) + " / " +
                                                std::to_string(Total(type)) + " of " + name);
    OnElementTakenEvent(type);
    // A reward fires when the finds reach the total copied at set-up: with 10 spots of a kind, on
    // the tenth. The loop walks a copy because an action may change RewardList.
    for (const Reward& reward : std::vector<Reward>(RewardList))
        if (reward.collectionType == type && reward.count == Collected(type) && reward.Action)
            reward.Action();
    return marked;
}

#pragma once
// The collectibles of the city: one stored "taken" flag per collectible respawner, the totals and finds
// per kind, a log line per find, and the completion event when the last one of a kind is found.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class ObjectRespawner;

class CollectionPickUpsManager : public sky::Component {
public:
    enum class CollectionTypes { Velmora = 0, Tendrel = 1, Quorlet = 2 };
    static constexpr const char* CollectionsKey = "Collections";

    struct Reward {
        using RewardAction = std::function<void()>;
        Reward(CollectionTypes type, int countForStart, RewardAction actionForRewardDelegate)
            : collectionType(type), count(countForStart), Action(std::move(actionForRewardDelegate)) {}
        CollectionTypes collectionType;
        int count;
        RewardAction Action;
    };

    // Developer switch: wipe the stored finds when the manager is set up.
    bool restart = false;
    // Parent of every collectible respawner (authored before the manager wakes).
    sky::Ref<sky::SceneObject> collectionsContainer;
    sky::Event<> OnManagerInitAction;
    sky::Event<CollectionTypes> OnElementTakenEvent;
    std::vector<Reward> RewardList;

    // Looked up in the scene on first use and cached; null when the scene has none.
    static CollectionPickUpsManager* Instance();

    // Records the placed object and its respawner both ways, replacing older entries of either.
    void OnPickupCreate(ObjectRespawner* respawner, sky::SceneObject* pickupObject);
    // The hero took `elem`: its respawner's spot is found and never places anything again. Returns whether
    // a slot was marked.
    bool ElementWasTaken(sky::SceneObject* elem);
    void SaveCollections();
    void LoadCollections();
    void ResetCollections();
    void RefreshAmmount();
    void AddRevard();

    ObjectRespawner* RespawnerOf(const sky::SceneObject* pickupObject) const;
    sky::SceneObject* ObjectOf(const ObjectRespawner* respawner) const;
    bool initialized() const { return m_initialized; }
    int Total(CollectionTypes type) const;
    int Collected(CollectionTypes type) const;
    const std::vector<bool>& Flags() const { return collectinBools; }
    size_t SlotCount() const { return collectionRespauners.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<CollectionPickUpsManager> _instance;
    void SetUp();

    std::vector<sky::Ref<ObjectRespawner>> collectionRespauners;
    std::vector<bool> collectinBools;
    std::unordered_map<const sky::SceneObject*, sky::Ref<ObjectRespawner>> pickUpRespawnerDict;
    std::unordered_map<const ObjectRespawner*, sky::Ref<sky::SceneObject>> respawnerPickUpDict;
    std::map<CollectionTypes, int> totalAmmount, countAmmount;
    bool m_initialized = false;
};

template <> struct sky::EnumMembers<CollectionPickUpsManager::CollectionTypes> {
    using T = CollectionPickUpsManager::CollectionTypes;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::Velmora, "Velmora"}, {T::Tendrel, "Tendrel"}, {T::Quorlet, "Quorlet"}};
};

#pragma once
// Pools of reusable copies of templates, keyed by template name. Every object the game spawns at run time
// is taken from here and given back; copies are never destroyed by the pool.

#include "foundation/PoolEventProcessor.h"
#include "foundation/SceneInstance.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Engine.h"

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class IInitable;

class PoolManager : public sky::Component {
    struct Record;

public:
    struct PoolConfig {
        sky::Template* Prefab = nullptr; // the pool's name is the template's name
        int InitialCount = 2;
        int MaximumCount = 100; // copies of this pool in use at once
        // Run-time type of each component of the template that is IInitable, one entry per component.
        std::vector<std::type_index> InitableComponents;

        const std::string& Name() const { return Prefab->name(); }
        sky::SceneObject* Wrapper() const { return wrapper.Get(); }
        int ItemsInUse() const { return itemsInUse; }

    private:
        friend class PoolManager;
        sky::Ref<sky::SceneObject> wrapper;
        int itemsInUse = 0;
        std::vector<std::type_index> initTypes; // InitableComponents without repeats
        std::vector<sky::Ref<sky::SceneObject>> vacant;
        // The copy returned last and its record: the next take usually takes it again (records are never
        // dropped, so the pair stays true).
        const sky::SceneObject* lastReturned = nullptr;
        Record* lastReturnedRecord = nullptr;
        // Where a returned copy sits under the wrapper (the world origin), as of the wrapper chain's pose.
        uint64_t vacantPoseStamp = 0;
        sky::Vector3 vacantLocalPosition{0.0f};
    };

    struct PoolFillRequest {
        std::vector<sky::Ref<sky::SceneObject>>* VacantObjects = nullptr;
        PoolConfig* Config = nullptr;
        int ToFillCount = 0;
    };

    static constexpr float AutoFillPeriod = 0.6f;
    static constexpr float DebugListingPeriod = 10.0f;

    // Throws "PoolManager is not initialized" when no live manager is registered.
    static PoolManager& Instance();
    static bool HasInstance();

    bool IsDebug = false;
    std::vector<sky::Ref<sky::SceneObject>> DebugArray;
    int TotalItemsCount = 0;
    int ItemInUseCount = 0;

    // Takes a copy, making the template's pool (2 copies) on its first take. A template is named, or given
    // as an object (or component) whose name is the template's name, such as the template's prototype.
    sky::SceneObject* GetFromPool(const std::string& templateName);
    sky::SceneObject* GetFromPool(const std::string& templateName, const sky::Vector3& position,
                                  const sky::Quaternion& rotation);
    sky::SceneObject* GetFromPool(const sky::SceneObject* prefab);
    sky::SceneObject* GetFromPool(const sky::SceneObject* prefab, const sky::Vector3& position,
                                  const sky::Quaternion& rotation);
    template <class T> T* GetFromPool(const sky::Component* templateComponent) {
        return GetFromPool<T>(templateComponent, sky::Vec3::zero, sky::Quat::Identity());
    }
    template <class T>
    T* GetFromPool(const sky::Component* templateComponent, const sky::Vector3& position,
                   const sky::Quaternion& rotation) {
        return Typed<T>(GetFromPool(templateComponent->sceneObject(), position, rotation));
    }
    template <class T> T* GetFromPool(const std::string& templateName) {
        return Typed<T>(GetFromPool(templateName));
    }
    template <class T>
    T* GetFromPool(const std::string& templateName, const sky::Vector3& position,
                   const sky::Quaternion& rotation) {
        return Typed<T>(GetFromPool(templateName, position, rotation));
    }

    // Takes from an existing pool; throws "No such pool named " + poolName when there is none.
    sky::SceneObject* GetFromPoolNotInitable(const std::string& poolName, const sky::Vector3& position,
                                             const sky::Quaternion& rotation);
    template <class T>
    T* GetFromPoolNotInitable(const std::string& poolName, const sky::Vector3& position,
                              const sky::Quaternion& rotation) {
        return Typed<T>(GetFromPoolNotInitable(poolName, position, rotation));
    }

    // Creates the pool unless one of that name exists (the count of a later call is ignored).
    void InitPoolingPrefab(const std::string& templateName, int initialCount = 2);
    void InitPoolingPrefab(const sky::SceneObject* prefab, int initialCount = 2);
    void InitPoolingPrefab(const sky::Component* prefabComponent, int initialCount = 2);
    void InitCustomConfig(const PoolConfig& config);

    // Gives a copy back. False for an object that is not in use, except true for a vacant copy.
    bool ReturnToPool(sky::SceneObject* o);
    bool ReturnToPool(sky::Component* c);
    // Returns o after `timeDelay` seconds of game time, unless it went back and was taken again meanwhile.
    bool ReturnToPoolWithDelay(sky::SceneObject* o, float timeDelay);
    bool ReturnToPoolWithDelay(sky::Component* c, float timeDelay);
    // Registers a callback for o's next return; false when o is missing or not in use.
    bool AddBeforeReturnEvent(sky::SceneObject* o, PoolEventProcessor::PoolEvent poolEvent);
    bool AddBeforeReturnEvent(sky::Component* c, PoolEventProcessor::PoolEvent poolEvent);

    // The template of an in-use copy; null for anything else.
    sky::Template* PrefabOf(const sky::SceneObject* pooledObject) const;
    bool IsInUse(const sky::SceneObject* o) const { return FindInUse(o) != nullptr; }

    // Fills `items` from its start with component T of each in-use copy that has one, in taking order,
    // until full; returns how many were written. Allocates nothing.
    template <class T> int GetItemInUse(std::span<T*> items) const {
        int n = 0;
        for (const auto& active : activeItems) {
            if (n >= static_cast<int>(items.size())) break;
            if (!active.object || !sky::IsAlive(active.record->life)) continue;
            if (T* c = active.object->template GetComponent<T>()) items[n++] = c;
        }
        return n;
    }

    const PoolConfig* FindPool(const std::string& poolName) const;
    int VacantCount(const std::string& poolName) const;
    int PendingFillRequests() const { return static_cast<int>(fillRequests.size()); }
    PoolEventProcessor& EventProcessor() { return eventProcessor; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // A copy's IInitable component, found once per change of the copy's component list.
    struct Initable {
        sky::Component* component = nullptr;
        IInitable* initable = nullptr;
        std::weak_ptr<sky::ObjectLife> life;
    };
    // One per copy ever made, kept while the copy is vacant too, so takes and returns allocate nothing.
    struct Record {
        PoolConfig* pool = nullptr;
        // The copy's handle from the vacant list while it is in use, so a take and a return only move it.
        sky::Ref<sky::SceneObject> handle;
        std::vector<Initable> initables; // in calling order: by the pool's initable types, then components
        uint32_t initablesVersion = 0;   // the copy's componentsVersion() they were found at
        bool initablesFound = false;
        std::weak_ptr<sky::ObjectLife> life; // tells a reused address from the copy
        bool inUse = false;
        uint64_t lease = 0;     // which take this is; a delayed return acts only on its own lease
        bool returning = false; // set while its before-return callbacks run
        float takenAt = -1.0f;
        size_t activeIndex = 0;
    };
    // Taking order; a returned copy leaves an empty slot until the list is compacted.
    struct Active {
        sky::SceneObject* object = nullptr;
        Record* record = nullptr;
    };
    using InUse = Record;

    template <class T> static T* Typed(sky::SceneObject* o) { return o ? o->GetComponent<T>() : nullptr; }
    const InUse* FindInUse(const sky::SceneObject* o) const;
    InUse* FindInUse(const sky::SceneObject* o) {
        return const_cast<InUse*>(static_cast<const PoolManager*>(this)->FindInUse(o));
    }
    sky::Template* ResolveTemplate(const std::string& name) const;
    void MakeCopy(PoolConfig& config, std::vector<sky::Ref<sky::SceneObject>>& vacant);
    int CompleteRequest(PoolFillRequest& request);
    sky::SceneObject* Take(PoolConfig& config, const sky::Vector3& position, const sky::Quaternion& rotation);
    void CallInitables(sky::SceneObject* o, Record& record, bool init);
    // Puts a returned copy at the world origin under its pool's wrapper.
    void PlaceVacant(sky::SceneObject* o, PoolConfig& config);
    void AutoFill();
    void DebugListing();
    sky::Routine DelayedReturn(sky::Ref<sky::SceneObject> o, uint64_t lease, float timeDelay);

    static SceneInstance<PoolManager> instance;

    void CompactActive();

    std::unordered_map<const sky::SceneObject*, Record> records;
    std::vector<Active> activeItems;
    size_t emptyActiveSlots = 0;
    std::unordered_map<std::string, std::unique_ptr<PoolConfig>> poolConfigsByName;
    PoolConfig* lastTakenPool = nullptr; // cleared whenever a pool is added
    const sky::SceneObject* lastTaken = nullptr;
    Record* lastTakenRecord = nullptr;
    std::deque<PoolFillRequest> fillRequests;
    PoolEventProcessor eventProcessor;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    std::unique_ptr<SlowUpdateProc> autoFillUpdateProc;
    uint64_t nextLease = 0;
};

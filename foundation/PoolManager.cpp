/*
 * Hands out inactive copies of templates and takes them back, so that a spawn seldom has to
 * instantiate anything. A take pops the last vacant copy, marks its record in use, activates it
 * and calls its IInitable components; a return runs the registered callbacks and then undoes those
 * steps. Records, pools and active slots refer to each other by raw pointer or index, which works
 * because map entries and heap-held pools keep their address. A pool emptied by a take queues a
 * refill, worked off in the fixed update.
 */
#include "foundation/PoolManager.h"

#include "foundation/GameManager.h"
#include "foundation/IInitable.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

SceneInstance<PoolManager> PoolManager::instance;

PoolManager& PoolManager::Instance() {
    return instance.Require("PoolManager is not initialized");
}

bool PoolManager::HasInstance() {
    return instance.Get() != nullptr;
}

void PoolManager::Awake() {
    // A manager that Register turns down gets neither proc, so both pointers stay null and its
    // FixedUpdate does nothing.
    if (!instance.Register(this)) return;
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { DebugListing(); }, DebugListingPeriod);
    autoFillUpdateProc = std::make_unique<SlowUpdateProc>([this] { AutoFill(); }, AutoFillPeriod);
}

void PoolManager::OnDestroy() {
    instance.Unregister(this);
}

void PoolManager::FixedUpdate() {
    // Ticked from the physics step, so refill and listing stand still while the game is paused.
    if (autoFillUpdateProc) autoFillUpdateProc->ProceedOnFixedUpdate();
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// ---------------------------------------------------------------- pools

sky::Template* PoolManager::ResolveTemplate(const std::string& name) const {
    sky::Template* t = sky::Engine::Get().FindTemplate(name);
    if (!t) throw std::invalid_argument("No template named " + name);
    return t;
}

const PoolManager::PoolConfig* PoolManager::FindPool(const std::string& poolName) const {
    auto it = poolConfigsByName.find(poolName);
    return it == poolConfigsByName.end() ? nullptr : it->second.get();
}

int PoolManager::VacantCount(const std::string& poolName) const {
    const PoolConfig* config = FindPool(poolName);
    if (!config) return 0;
    return static_cast<int>(std::count_if(config->vacant.begin(), config->vacant.end(),
                                          [](const sky::Ref<sky::SceneObject>& r) { return bool(r); }));
}

void PoolManager::InitPoolingPrefab(const std::string& templateName, int initialCount) {
    if (poolConfigsByName.count(templateName)) return;
    if (templateName.find("(Clone)") != std::string::npos)
        throw std::invalid_argument("Prefab based objects are only allowed");
    PoolConfig config;
    config.Prefab = ResolveTemplate(templateName);
    config.InitialCount = initialCount;
    if (sky::SceneObject* proto = config.Prefab->Prototype())
        for (const auto& c : proto->components())
            if (!c->IsDestroying())
                if (auto* initable = dynamic_cast<IInitable*>(c.get())) {
                    // An exception thrown here leaves before InitCustomConfig, so no half-made
                    // pool is stored.
                    initable->CheckPooledTemplate(templateName);
                    config.InitableComponents.emplace_back(typeid(*c));
                }
    InitCustomConfig(config);
}

void PoolManager::InitPoolingPrefab(const sky::SceneObject* prefab, int initialCount) {
    if (!prefab) throw std::invalid_argument("No template given to the pool");
    InitPoolingPrefab(prefab->name(), initialCount);
}

void PoolManager::InitPoolingPrefab(const sky::Component* prefabComponent, int initialCount) {
    if (!prefabComponent) throw std::invalid_argument("No template given to the pool");
    InitPoolingPrefab(prefabComponent->sceneObject(), initialCount);
}

void PoolManager::InitCustomConfig(const PoolConfig& source) {
    if (!source.Prefab) throw std::invalid_argument("No template given to the pool");
    const std::string name = source.Prefab->name();
    // The source may be the config of a working pool, so the copied count, type list and vacant
    // list are reset below. Each record keeps this heap address in `pool`; moving the unique_ptr
    // into the table does not change it.
    auto config = std::make_unique<PoolConfig>(source);
    config->itemsInUse = 0;
    config->initTypes.clear();
    // CallInitables scans the components once per listed type, so a repeat would repeat the calls:
    // two components of one type make two entries in InitableComponents, and each would get two
    // Init calls per take.
    for (const auto& t : config->InitableComponents)
        if (std::find(config->initTypes.begin(), config->initTypes.end(), t) == config->initTypes.end())
            config->initTypes.push_back(t);

    // The wrapper hangs below the manager's own object, which lets ReturnToPool recognise a vacant
    // copy by asking whether it is a child of the manager.
    sky::SceneObject* wrapper = sky::SceneObject::Create(name + "_Pool", sceneObject());
    wrapper->transform().SetPosition(sky::Vec3::zero);
    config->wrapper.Reset(wrapper);

    config->vacant.clear();
    for (int i = 0; i < config->InitialCount; ++i)
        MakeCopy(*config, config->vacant);
    lastTakenPool = nullptr; // the pool of that name may be the one replaced
    poolConfigsByName[name] = std::move(config);
}

void PoolManager::MakeCopy(PoolConfig& config, std::vector<sky::Ref<sky::SceneObject>>& vacant) {
    sky::SceneObject* copy = sky::Engine::Get().Instantiate(config.Name());
    if (!copy) throw std::runtime_error("Template " + config.Name() + " made no object");
    copy->SetParent(config.Wrapper());
    copy->transform().SetPosition(sky::Vec3::zero);
    copy->SetActive(false);
    ++TotalItemsCount;
    Record& record = records[copy];
    // A copy destroyed while in use may have left its record at this address.
    if (record.inUse) {
        // Blanking the slot instead of erasing it keeps the activeIndex of the other records
        // valid.
        activeItems[record.activeIndex] = Active{};
        ++emptyActiveSlots;
    }
    record = Record{};
    record.pool = &config;
    record.life = copy->life();
    vacant.emplace_back(copy);
}

// Adds at most one copy per call, whatever ToFillCount says, and returns how many it added.
// `ceiling` is fixed before the loop while total() grows: with 5 in use, none vacant and a maximum
// of 100, ceiling is 6, and one copy brings total() to 6 and ends the loop. With 98 in use and 2
// vacant nothing is added.
int PoolManager::CompleteRequest(PoolFillRequest& request) {
    PoolConfig& config = *request.Config;
    auto& vacant = *request.VacantObjects;
    if (config.itemsInUse >= config.MaximumCount) {
        sky::Log::WarningFormat("PoolManager: pool, named {0} exceed maximum object count {1}", config.Name(),
                                config.MaximumCount);
        return 0;
    }
    auto total = [&] { return config.itemsInUse + static_cast<int>(vacant.size()); };
    const int ceiling = std::min(config.MaximumCount, total() + 1);
    int added = 0;
    while (added < ceiling - total()) {
        MakeCopy(config, vacant);
        ++added;
    }
    return added;
}

// Serves only the oldest request, which spreads the cost of instantiation: a request for 3 copies
// needs three calls, about 1.8 seconds at the 0.6 second period, if the limit allows each copy.
void PoolManager::AutoFill() {
    if (fillRequests.empty()) return;
    PoolFillRequest& head = fillRequests.front();
    head.ToFillCount -= CompleteRequest(head);
    if (head.ToFillCount <= 0) fillRequests.pop_front();
}

// ---------------------------------------------------------------- take

sky::SceneObject* PoolManager::GetFromPool(const std::string& templateName) {
    return GetFromPool(templateName, sky::Vec3::zero, sky::Quat::Identity());
}

sky::SceneObject* PoolManager::GetFromPool(const std::string& templateName, const sky::Vector3& position,
                                           const sky::Quaternion& rotation) {
    // Spawners take from the same pool again and again: the last pool is checked before the table.
    if (lastTakenPool && lastTakenPool->Name() == templateName)
        return Take(*lastTakenPool, position, rotation);
    auto it = poolConfigsByName.find(templateName);
    if (it == poolConfigsByName.end()) {
        InitPoolingPrefab(templateName, 2);
        it = poolConfigsByName.find(templateName);
    }
    lastTakenPool = it->second.get();
    return Take(*lastTakenPool, position, rotation);
}

sky::SceneObject* PoolManager::GetFromPool(const sky::SceneObject* prefab) {
    return GetFromPool(prefab, sky::Vec3::zero, sky::Quat::Identity());
}

sky::SceneObject* PoolManager::GetFromPool(const sky::SceneObject* prefab, const sky::Vector3& position,
                                           const sky::Quaternion& rotation) {
    if (!prefab) throw std::invalid_argument("No template given to the pool");
    return GetFromPool(prefab->name(), position, rotation);
}

// Unlike GetFromPool it does not create a pool. The IInitable components are still called, because
// it ends in the same Take.
sky::SceneObject* PoolManager::GetFromPoolNotInitable(const std::string& poolName,
                                                      const sky::Vector3& position,
                                                      const sky::Quaternion& rotation) {
    auto configIt = poolConfigsByName.find(poolName);
    if (configIt == poolConfigsByName.end()) throw std::invalid_argument("No such pool named " + poolName);
    return Take(*configIt->second, position, rotation);
}

// Works from the end of the vacant list, where returns are appended. Record, slot and counts are
// complete before Init runs, because Init may already call ReturnToPool or AddBeforeReturnEvent
// for this copy, and both look for a record in use.
sky::SceneObject* PoolManager::Take(PoolConfig& config, const sky::Vector3& position,
                                    const sky::Quaternion& rotation) {
    auto& vacant = config.vacant;

    // Copies destroyed by someone else while vacant are forgotten.
    auto dropDead = [&] {
        while (!vacant.empty() && !vacant.back())
            vacant.pop_back();
    };
    sky::SceneObject* copy = vacant.empty() ? nullptr : vacant.back().Get();
    if (!copy) {
        dropDead();
        if (vacant.empty()) {
            PoolFillRequest now{&vacant, &config, 1};
            CompleteRequest(now);
            // At the in-use limit the refill made nothing; the caller still needs an object, so one copy
            // goes beyond the limit (the warning is already logged).
            if (vacant.empty()) MakeCopy(config, vacant);
        }
        copy = vacant.back().Get();
    }
    sky::Ref<sky::SceneObject> handle = std::move(vacant.back());
    vacant.pop_back();
    copy->SetParent(nullptr, false); // the pose is set next
    copy->transform().SetPositionAndRotation(position, rotation);
    // Records stay at their address for good, one per address, so the hint is the record find would give.
    Record& entry = copy == config.lastReturned ? *config.lastReturnedRecord : records.find(copy)->second;
    entry.inUse = true;
    entry.handle = std::move(handle);
    lastTaken = copy;
    lastTakenRecord = &entry;
    entry.activeIndex = activeItems.size();
    activeItems.push_back({copy, &entry});
    // Counted across all pools and starting at 1, so a later take of the same copy has a different
    // number.
    entry.lease = ++nextLease;
    entry.returning = false;
    // -1 marks a take made while IsDebug was off; DebugListing leaves it out even if the flag is
    // set later.
    entry.takenAt = IsDebug ? sky::Time::timeSinceLevelLoad() : -1.0f;

    dropDead();
    if (vacant.empty()) fillRequests.push_back({&vacant, &config, 3});

    ++config.itemsInUse;
    copy->SetActive(true);
    ++ItemInUseCount;
    // The counts were raised above, so that ReturnToPool can lower them on failure. It calls
    // DeInit also on components whose Init threw or was not reached, and DeInit must cope with
    // that.
    try {
        CallInitables(copy, entry, true);
    } catch (const std::exception& e) {
        // A copy that could not be set up goes back at once; the pool and its counts stay whole.
        sky::Log::Exception(e.what());
        ReturnToPool(copy);
        return nullptr;
    }
    return copy;
}

// The lookup matches exact run-time types, so a component whose type the pool's config does not
// list is not called. It is repeated only when componentsVersion() differs from the one it was
// made at.
void PoolManager::CallInitables(sky::SceneObject* o, Record& record, bool init) {
    if (!record.initablesFound || record.initablesVersion != o->componentsVersion()) {
        record.initables.clear();
        for (const auto& type : record.pool->initTypes)
            for (const auto& owned : o->components()) {
                sky::Component* c = owned.get();
                if (std::type_index(typeid(*c)) == type)
                    if (auto* initable = dynamic_cast<IInitable*>(c))
                        record.initables.push_back({c, initable, c->life()});
            }
        record.initablesVersion = o->componentsVersion();
        record.initablesFound = true;
    }
    const uint32_t version = o->componentsVersion();
    // Index loop: a call may return or take the copy again, which may look its components up anew.
    for (size_t i = 0; i < record.initables.size(); ++i) {
        const Initable& entry = record.initables[i];
        // A component removed by an earlier call is skipped.
        if (o->componentsVersion() != version && entry.life.expired()) continue;
        if (entry.component->IsDestroying()) continue;
        // Read out of `entry` beforehand: the call may rebuild record.initables, after which
        // `entry` must not be used.
        IInitable* initable = entry.initable;
        if (init)
            initable->Init();
        else
            initable->DeInit();
    }
}

namespace {
// Changes whenever a transform from `o` to its root changes, or the chain itself does.
uint64_t ChainStamp(const sky::SceneObject* o) {
    // The address is mixed in so that a change of parent shows even when versions agree: a parent
    // at version 3 replaced by another at version 3 gives a different sum.
    uint64_t h = 1469598103934665603ull;
    for (; o; o = o->parent()) {
        h ^= o->transform().version() + reinterpret_cast<uintptr_t>(o);
        h *= 1099511628211ull;
    }
    return h;
}
} // namespace

void PoolManager::PlaceVacant(sky::SceneObject* o, PoolConfig& config) {
    sky::SceneObject* wrapper = config.Wrapper();
    o->SetParent(wrapper, false);
    if (!wrapper) {
        o->transform().SetPosition(sky::Vec3::zero);
        return;
    }
    // The same local position SetPosition(zero) works out, kept while the wrapper chain stands still.
    const uint64_t stamp = ChainStamp(wrapper);
    if (stamp != config.vacantPoseStamp) {
        // An unrotated, unscaled wrapper at (5, 0, 0) gives (-5, 0, 0). The inverse is worked out
        // again only when the stamp has changed.
        config.vacantLocalPosition = wrapper->transform().InverseTransformPoint(sky::Vec3::zero);
        config.vacantPoseStamp = stamp;
    }
    o->transform().SetLocalPosition(config.vacantLocalPosition);
}

// ---------------------------------------------------------------- return

const PoolManager::InUse* PoolManager::FindInUse(const sky::SceneObject* o) const {
    if (!o) return nullptr;
    auto it = records.find(o);
    if (it == records.end() || !it->second.inUse) return nullptr;
    // A record whose copy was destroyed must not answer for a new object at the same address.
    const auto& life = it->second.life;
    // If neither pointer orders before the other, they share one owner. This also works for
    // expired pointers, where lock() would give null and tell nothing about identity.
    if (life.owner_before(o->life()) || o->life().owner_before(life)) return nullptr;
    return &it->second;
}

bool PoolManager::ReturnToPool(sky::Component* c) {
    return ReturnToPool(c ? c->sceneObject() : nullptr);
}

// Runs the callbacks while the copy is still active and in use, then deactivates it, calls DeInit,
// frees its slot and parks it.
bool PoolManager::ReturnToPool(sky::SceneObject* o) {
    // Records never move or go, one per address: the copy taken last is likely the one coming back.
    InUse* entry = o && o == lastTaken ? lastTakenRecord : nullptr;
    if (entry &&
        (!entry->inUse || entry->life.owner_before(o->life()) || o->life().owner_before(entry->life)))
        entry = nullptr;
    if (!entry) entry = FindInUse(o);
    if (!entry) return o && o->transform().IsChildOf(&transform());
    // A return asked for by one of its own before-return callbacks: the outer return finishes the job.
    if (entry->returning) return true;

    entry->returning = true;
    // Callbacks may have returned, or destroyed, the copy meanwhile.
    if (eventProcessor.InvokeBeforeReturnToPoolEvents(o)) {
        entry = FindInUse(o);
        if (!entry) return true;
    }
    PoolConfig& config = *entry->pool;

    o->SetActive(false);
    --config.itemsInUse;
    CallInitables(o, *entry, false);

    // Cleared only after DeInit: a DeInit that asks for the same return finds `returning` set and
    // gets true instead of starting a second one.
    entry->inUse = false;
    entry->returning = false;
    entry->takenAt = -1.0f;
    activeItems[entry->activeIndex] = Active{};
    // Compacts only when more than 32 slots are empty and they make up over half the list: 40
    // empty of 70 does (80 > 70), 40 of 90 does not.
    if (++emptyActiveSlots > 32 && emptyActiveSlots * 2 > activeItems.size()) CompactActive();
    if (entry->handle == o)
        config.vacant.push_back(std::move(entry->handle));
    else
        config.vacant.emplace_back(o);
    config.lastReturned = o;
    config.lastReturnedRecord = entry;
    PlaceVacant(o, config);
    --ItemInUseCount;
    return true;
}

bool PoolManager::ReturnToPoolWithDelay(sky::Component* c, float timeDelay) {
    return ReturnToPoolWithDelay(c ? c->sceneObject() : nullptr, timeDelay);
}

bool PoolManager::ReturnToPoolWithDelay(sky::SceneObject* o, float timeDelay) {
    const InUse* entry = FindInUse(o);
    if (!entry) return false;
    StartRoutine(DelayedReturn(sky::Ref<sky::SceneObject>(o), entry->lease, timeDelay));
    return true;
}

// The parameters are values because the coroutine resumes after the caller's arguments are gone. A
// copy taken as lease 7, returned early and taken again as lease 12 fails the comparison and stays
// with its new user.
sky::Routine PoolManager::DelayedReturn(sky::Ref<sky::SceneObject> o, uint64_t lease, float timeDelay) {
    co_await sky::Wait::Seconds(timeDelay);
    sky::SceneObject* target = o.Get();
    const InUse* entry = FindInUse(target);
    if (entry && entry->lease == lease) ReturnToPool(target);
}

bool PoolManager::AddBeforeReturnEvent(sky::Component* c, PoolEventProcessor::PoolEvent poolEvent) {
    return AddBeforeReturnEvent(c ? c->sceneObject() : nullptr, std::move(poolEvent));
}

// Refused for a vacant copy, whose callback would otherwise wait and run at the end of a later
// use.
bool PoolManager::AddBeforeReturnEvent(sky::SceneObject* o, PoolEventProcessor::PoolEvent poolEvent) {
    if (!FindInUse(o)) return false;
    eventProcessor.AddBeforeReturnToPoolEvent(o, std::move(poolEvent));
    return true;
}

sky::Template* PoolManager::PrefabOf(const sky::SceneObject* pooledObject) const {
    const InUse* entry = FindInUse(pooledObject);
    return entry ? entry->pool->Prefab : nullptr;
}

// Closes the gaps in place and keeps the taking order: [A, empty, C, empty, E] becomes [A, C, E],
// where the index of C goes from 2 to 1 and that of E from 4 to 2. `kept` never passes the slot
// being read, so no unread entry is overwritten.
void PoolManager::CompactActive() {
    size_t kept = 0;
    for (const Active& a : activeItems) {
        if (!a.object) continue;
        a.record->activeIndex = kept;
        activeItems[kept++] = a;
    }
    activeItems.resize(kept);
    emptyActiveSlots = 0;
}

// ---------------------------------------------------------------- debug listing

void PoolManager::DebugListing() {
    if (!IsDebug) return;
    DebugArray.clear();
    std::string listing;
    for (const auto& active : activeItems) {
        // A copy destroyed while in use can still have its slot, so its life is checked before the
        // pointer is followed.
        if (!active.object || !sky::IsAlive(active.record->life)) continue;
        const InUse* entry = active.record;
        if (entry->takenAt < 0) continue;
        DebugArray.emplace_back(active.object);
        listing += fmt::format("{} {}\n", entry->takenAt, active.object->name());
    }
    if (GameManager::ShowDebugs && !listing.empty()) sky::Log::Info(listing);
}

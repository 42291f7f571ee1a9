/*
 * Keeps weak handles to entities and answers queries about them. Register puts an entity among the
 * enemies, OnDeath moves it to the killed set, and registering again brings it back; the searches,
 * area alarms and pool returns walk the enemies. Alarm times sit in their own list, one record per
 * disturber, dropped when its object returns to the pool. Ragdolls are tracked apart and end
 * through a delayed routine. Handles can go empty at any time, so readers test them before use.
 */
#include "character/EntityManager.h"

#include "character/HitEntity.h"
#include "character/LevelManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/BaseStatusNPC.h"
#include "city/FactionsManager.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <cmath>

namespace {

// The registry lives as long as the engine it serves: a run's entities, alarm times and kill listeners end
// with it.
struct EntityRegistry final : sky::EngineSystem {
    EntityManager manager;
};

} // namespace

EntityManager& EntityManager::Instance() {
    return sky::Engine::Get().System<EntityRegistry>().manager;
}

void EntityManager::AddUnique(Set& set, HitEntity* e) {
    std::erase_if(set, [](const sky::Ref<HitEntity>& r) { return !r; });
    if (!Contains(set, e)) set.emplace_back(e);
}

void EntityManager::Remove(Set& set, const HitEntity* e) {
    std::erase_if(set, [e](const sky::Ref<HitEntity>& r) { return !r || r.Get() == e; });
}

// e must not be null: an emptied handle also reads as null and would count as a match.
bool EntityManager::Contains(const Set& set, const HitEntity* e) {
    return std::any_of(set.begin(), set.end(), [e](const sky::Ref<HitEntity>& r) { return r.Get() == e; });
}

void EntityManager::Register(HitEntity* entity) {
    if (!entity) return;
    AddUnique(enemies, entity);
    // A revived or reused entity must stop counting as killed.
    Remove(killedEntities, entity);
}

void EntityManager::RegisterPlayer(HitEntity* entity) {
    if (entity) AddUnique(players, entity);
}

HitEntity* EntityManager::Player() const {
    for (auto& r : players)
        if (HitEntity* p = r.Get()) return p;
    return nullptr;
}

void EntityManager::OnDeath(HitEntity* victim) {
    if (!victim) return;
    auto* pim = PlayerInteractionsManager::Find();
    HitEntity* hero = pim ? pim->Player() : nullptr;
    // Anonymous damage is nobody's kill, even while there is no hero to compare with.
    bool byHero = hero && victim->LastHitOwner.Get() == hero;
    if (byHero) {
        auto* factions = FactionsManager::Find();
        // Without a faction manager the victim counts as Neutral, so the kill still earns
        // experience. A Friendly victim gives none, yet PlayerKillEvent fires for it too.
        Relations rel =
            factions ? factions->GetRelations(hero->Faction, victim->Faction) : Relations::Neutral;
        if (rel != Relations::Friendly)
            if (auto* levels = LevelManager::Find())
                levels->AddExperience(static_cast<int>(std::trunc(victim->ExperienceForAKill)), true);
        PlayerKillEvent.Invoke(victim);
    }
    // Moved only after the event, so a PlayerKillEvent listener still finds a registered victim
    // among the enemies.
    AddUnique(killedEntities, victim);
    Remove(enemies, victim);
}

bool EntityManager::EntityWasKilled(const HitEntity* entity) const {
    return Contains(killedEntities, entity);
}

HitEntity* EntityManager::Find(const sky::Vector3& position, float radius,
                               const std::string& ignoreTag) const {
    HitEntity* best = nullptr;
    // Starting from the squared radius makes one strict comparison serve as both range limit and
    // nearest test: with radius 5, an entity at exactly 5 gives 25 < 25 and is passed over. At
    // equal distances the earlier registered one wins.
    float bestSq = radius * radius;
    for (auto& r : enemies) {
        HitEntity* e = r.Get();
        if (!e || e->sceneObject()->CompareTag(ignoreTag)) continue;
        float sq = sky::Vec3::SqrMagnitude(e->transform().position() - position);
        if (sq < bestSq) {
            bestSq = sq;
            best = e;
        }
    }
    return best;
}

std::vector<BaseStatusNPC*> EntityManager::FindAllClosestNPCs(const sky::Vector3& position, float radius,
                                                              bool onPlayerSignlineOnly) const {
    std::vector<BaseStatusNPC*> out;
    PlayerManager* pm = onPlayerSignlineOnly ? PlayerManager::Find() : nullptr;
    for (auto& r : enemies) {
        // The cast drops empty handles and entities that are not NPCs alike, since both give null.
        auto* npc = dynamic_cast<BaseStatusNPC*>(r.Get());
        if (!npc || !npc->sceneObject()->activeInHierarchy() || npc->Faction == Faction::Player) continue;
        if (sky::Vec3::Distance(npc->transform().position(), position) > radius) continue;
        // Without a player manager nobody is in the hero's sight.
        if (onPlayerSignlineOnly && (!pm || !pm->OnPlayerSignline(npc, radius))) continue;
        out.push_back(npc);
    }
    return out;
}

void EntityManager::ForgetCaller(const HitEntity* disturber) {
    std::erase_if(overallCallers, [&](const Caller& c) { return !c.who || c.who.Get() == disturber; });
}

void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, const sky::Vector3& position,
                                 float range) {
    if (!disturber) return;
    float now = sky::Time::time();
    auto it = std::find_if(overallCallers.begin(), overallCallers.end(),
                           [&](const Caller& c) { return c.who.Get() == disturber; });
    if (it == overallCallers.end()) {
        // Backdated by the full reload time so the first alarm passes the check below: at time 50
        // the record says 48, and 50 < 48 + 2 is false.
        overallCallers.push_back({disturber, now - CallOverallReloadTime});
        it = overallCallers.end() - 1;
        if (PoolManager::HasInstance()) {
            // The callback holds a weak handle, so it does nothing if the disturber is destroyed
            // first. Dropping the record lets a reused object raise its first alarm without
            // waiting.
            sky::Ref<HitEntity> ref = disturber;
            PoolManager::Instance().AddBeforeReturnEvent(
                disturber->sceneObject(), PoolEventProcessor::PoolEvent([this, ref](sky::SceneObject*) {
                    if (ref) ForgetCaller(ref.Get());
                }));
        }
    }
    if (now < it->lastAlarm + CallOverallReloadTime) return;
    auto* factions = FactionsManager::Find();
    // The list is separate from enemies, so reactions that register or kill entities do not
    // disturb this loop. The last argument limits it to NPCs in the hero's sight.
    for (BaseStatusNPC* npc : FindAllClosestNPCs(position, range, true)) {
        if (npc == disturber) continue;
        const SpecificNPCLinks* links = npc->SpecificLinks();
        bool coward = links && links->SmartActionType == ActionType::Coward;
        if (coward || npc->Faction == Faction::Police) npc->OnStatusAlarm(disturber);
        // Cowards and police react whoever the victim is; this group reacts only for a victim
        // whose faction is Friendly to theirs, and stays quiet without a victim or a faction
        // manager.
        if (victim && npc != victim && factions &&
            factions->GetRelations(npc->Faction, victim->Faction) == Relations::Friendly)
            npc->OnStatusAlarm(disturber);
    }
    // Reactions may have added or dropped callers, so the iterator is stale: look the disturber up again.
    for (auto& c : overallCallers)
        if (c.who.Get() == disturber) c.lastAlarm = now;
}

void EntityManager::SingleAlarm(HitEntity* disturber, HitEntity* victim) {
    if (!disturber || !victim) return;
    if (auto* npc = dynamic_cast<BaseStatusNPC*>(victim)) npc->OnStatusAlarm(disturber);
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const sky::Vector3& point, float radius) {
    // NPCs go back themselves, a vehicle's damageable state takes its vehicle (the status's parent).
    std::vector<sky::SceneObject*> doomed;
    // Objects are collected first and returned afterwards, because a return may change enemies
    // while it is being walked.
    for (auto& r : enemies) {
        HitEntity* entity = r.Get();
        if (!entity || !entity->sceneObject()->activeInHierarchy()) continue;
        if (sky::Vec3::Distance(entity->transform().position(), point) > radius) continue;
        if (dynamic_cast<BaseStatusNPC*>(entity))
            doomed.push_back(entity->sceneObject());
        else if (dynamic_cast<VehicleStatus*>(entity))
            if (sky::SceneObject* vehicle = entity->sceneObject()->parent()) doomed.push_back(vehicle);
    }
    if (PoolManager::HasInstance())
        for (auto* o : doomed)
            PoolManager::Instance().ReturnToPool(o);
    ReturnAllLivingRagdollsAroundPoint(point, radius);
}

void EntityManager::RegisterLivingRagdoll(RagdollStatus* ragdoll) {
    if (!ragdoll) return;
    std::erase_if(livingRagdolls, [](const sky::Ref<RagdollStatus>& r) { return !r; });
    // Registering twice keeps a single entry, so LivingRagdollCount counts a ragdoll once.
    if (std::none_of(livingRagdolls.begin(), livingRagdolls.end(),
                     [ragdoll](auto& r) { return r == ragdoll; }))
        livingRagdolls.emplace_back(ragdoll);
}

void EntityManager::UnregisterRagdoll(RagdollStatus* ragdoll) {
    std::erase_if(livingRagdolls, [ragdoll](const sky::Ref<RagdollStatus>& r) { return !r || r == ragdoll; });
}

void EntityManager::ReturnAllLivingRagdollsAroundPoint(const sky::Vector3& point, float radius) {
    // A snapshot: ending an episode unregisters its ragdoll.
    const std::vector<sky::Ref<RagdollStatus>> ragdolls = livingRagdolls;
    for (const sky::Ref<RagdollStatus>& ref : ragdolls) {
        RagdollStatus* ragdoll = ref.Get();
        if (!ragdoll || !ragdoll->sceneObject()->activeInHierarchy()) continue;
        // The opposite sense to the enemies: with radius 50, a ragdoll at 50 stays and one at 51
        // ends.
        if (sky::Vec3::Distance(ragdoll->transform().position(), point) <= radius) continue;
        ragdoll->StartRoutine(DeInitRagdoll(ref));
    }
}

sky::Routine EntityManager::DeInitRagdoll(sky::Ref<RagdollStatus> ragdoll) {
    co_await sky::Wait::Seconds(0.2);
    // The handle is read after the wait because the ragdoll may be destroyed during it.
    if (RagdollStatus* r = ragdoll.Get())
        if (RagdollWakeUper* wakeUper = r->WakeUper()) wakeUper->DeInitRagdoll(true, true, false);
}

size_t EntityManager::LivingRagdollCount() const {
    // Emptied handles linger until the next register or unregister, so the list's size could count
    // too many.
    return static_cast<size_t>(
        std::count_if(livingRagdolls.begin(), livingRagdolls.end(), [](auto& r) { return bool(r); }));
}

void EntityManager::Clear() {
    enemies.clear();
    players.clear();
    killedEntities.clear();
    overallCallers.clear();
    livingRagdolls.clear();
    PlayerKillEvent.Clear();
}

size_t EntityManager::LiveCount() const {
    // OnDeath has already taken the dead out, so the handles that still resolve are the live ones;
    // inactive objects count too.
    return static_cast<size_t>(
        std::count_if(enemies.begin(), enemies.end(), [](auto& r) { return bool(r); }));
}

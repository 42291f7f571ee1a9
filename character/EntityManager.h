#pragma once
// Game-wide registry of live combat entities and living ragdolls: hero lookup, alarms, kill experience
// and the kill channel. A plain object made on first use that lives for the rest of the run (its engine).

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

class HitEntity;
class BaseStatusNPC;
class RagdollStatus;

class EntityManager {
public:
    static constexpr float CallOverallReloadTime = 2.0f;

    static EntityManager& Instance();

    sky::Event<HitEntity*> PlayerKillEvent;

    void Register(HitEntity* entity);
    void RegisterPlayer(HitEntity* entity);
    // The first registered player character that still exists.
    HitEntity* Player() const;
    void OnDeath(HitEntity* victim);
    bool EntityWasKilled(const HitEntity* entity) const;
    // Nearest live entity strictly within the radius whose object's tag is not ignoreTag.
    HitEntity* Find(const sky::Vector3& position, float radius, const std::string& ignoreTag) const;
    std::vector<BaseStatusNPC*> FindAllClosestNPCs(const sky::Vector3& position, float radius,
                                                   bool onPlayerSignlineOnly) const;
    // Makes nearby NPCs react to a disturber, at most once per CallOverallReloadTime per disturber.
    void OverallAlarm(HitEntity* disturber, HitEntity* victim, const sky::Vector3& position, float range);
    void SingleAlarm(HitEntity* disturber, HitEntity* victim);
    // Sends NPCs within the radius (inclusive) back to the pool, then ends the ragdolls beyond it.
    void ReturnToPoolAllEnemiesAroundPoint(const sky::Vector3& point, float radius);

    void RegisterLivingRagdoll(RagdollStatus* ragdoll);
    void UnregisterRagdoll(RagdollStatus* ragdoll);
    // Ends, 0.2 s later, every living ragdoll strictly farther than the radius from the point.
    void ReturnAllLivingRagdollsAroundPoint(const sky::Vector3& point, float radius);
    // Waits 0.2 s on the ragdoll's own component, then ends its episode as a death.
    static sky::Routine DeInitRagdoll(sky::Ref<RagdollStatus> ragdoll);
    size_t LivingRagdollCount() const;

    // Drops every record (tests and a fresh run start from nothing).
    void Clear();
    void ForgetCaller(const HitEntity* disturber);
    size_t LiveCount() const;

private:
    // Sets of weak handles in insertion order; entries of destroyed entities are skipped and pruned.
    using Set = std::vector<sky::Ref<HitEntity>>;
    static void AddUnique(Set& set, HitEntity* e);
    static void Remove(Set& set, const HitEntity* e);
    static bool Contains(const Set& set, const HitEntity* e);

    Set enemies;
    Set players;
    Set killedEntities;
    struct Caller {
        sky::Ref<HitEntity> who;
        float lastAlarm;
    };
    std::vector<Caller> overallCallers;
    std::vector<sky::Ref<RagdollStatus>> livingRagdolls;
};

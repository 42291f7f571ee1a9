/*
 * Init settles whether the occupant is an NPC driver or the hero and copies the matching figures;
 * OnHit and OnDie then branch on that choice. A hit passes the armour test, then the report to the
 * factions, and last reaches the hero or the seat's own health. Init has to run for each new
 * occupant, because the pooled box keeps the previous one's state.
 */
#include "city/DriverStatus.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "city/BaseStatusNPC.h"
#include "city/DummyDriver.h"
#include "city/FactionsManager.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/SceneObject.h"

namespace {

void CopyFrom(DriverStatus& seat, const HitEntity& from) {
    seat.Health->Setup(from.Health->Current, from.Health->Max);
    seat.Defence = from.Defence;
    seat.Faction = from.Faction;
}

} // namespace

void DriverStatus::Init(sky::SceneObject* driver, bool vulnerable) {
    // Has to come before CopyFrom, whose values replace the health set up here.
    Initialization(true, true);
    inArmoredVehicle = !vulnerable;
    Dead = false;
    dummyDriver = driver ? driver->GetComponent<DummyDriver>() : nullptr;
    // The hero is looked for only when there is no DummyDriver, so at most one of the two
    // references is set.
    playerScript = driver && !dummyDriver ? driver->GetComponent<Player>() : nullptr;
    isPlayer = false;
    if (const DummyDriver* npcDriver = dummyDriver.Get()) {
        if (const BaseStatusNPC* npc = TemplateComponent<BaseStatusNPC>(npcDriver->DriverNPC))
            CopyFrom(*this, *npc);
    } else if (const Player* hero = playerScript.Get()) {
        CopyFrom(*this, *hero);
        isPlayer = true;
    }
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
                         const sky::Vector3& hitVector, float defenceReduction) {
    Player* hero = isPlayer ? playerScript.Get() : nullptr;
    const bool robotHero = hero && hero->IsTransformer;
    // A hit stopped by the armour leaves before it can count as an attack by the player.
    if (damageType != DamageType::Instant && inArmoredVehicle && !robotHero) return;
    if (owner && owner->Faction == Faction::Player)
        if (FactionsManager* factions = FactionsManager::Find()) factions->PlayerAttackHuman(this);
    if (isPlayer) {
        if (hero) hero->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        return;
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
    if (Dead) return;
    HitEntity::OnDie();
    if (isPlayer) {
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            interactions->DieInCar();
    } else if (DummyDriver* driver = dummyDriver.Get()) {
        driver->DriverDie();
    }
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}

void DriverStatus::Drowning(float, float) {}

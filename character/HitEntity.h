#pragma once
// Base of everything that can be hurt or destroyed: the hero, people, NPCs, ragdolls, drivers, vehicles,
// bosses. Every weapon, explosion, collision, fall and drowning ends in one OnHit call on such an entity.

#include "character/CharacterStat.h"
#include "character/Defence.h"
#include "city/Faction.h"
#include "combat/WeaponNameList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>

namespace sky {
class Collider;
}

enum class HitEffectType : int { Blood = 0, Sparks = 1 };

class HitEntity : public sky::Component {
public:
    HitEntity();

    ::Faction Faction = ::Faction::NoneFaction;
    sky::Ref<sky::Collider> MainCollider;
    HitEffectType HitEffect = HitEffectType::Blood;
    bool Immortal = false;
    sky::Vector3 LastHitVector{0.0f};
    float LastDamage = 0.0f;
    sky::Ref<HitEntity> LastHitOwner;
    DamageType LastDamageType = DamageType::Instant;
    bool IsInWater = false;
    // Shared, because a robot and the car it turns into wear one health record.
    std::shared_ptr<CharacterStat> Health = std::make_shared<CharacterStat>("Health", 100.0f, 100.0f, 0.0f);
    bool Dead = false;
    WeaponNameList KilledByAbillity = WeaponNameList::None;
    ::Defence Defence;
    float ExperienceForAKill = 100.0f;
    sky::Vector3 NpcShootVectorOffset{0.0f};
    bool IsDebug = false;

    sky::Event<HitEntity*> OnHitEvent; // disturber
    sky::Event<> DiedEvent;
    sky::Event<> ResurrectedEvent;
    sky::Event<float, HitEntity*> DamageEvent; // damage after defence, owner

    void Awake() override;

    virtual void Initialization(bool setUpHealth = true, bool registerIManager = true);
    virtual void Drowning(float waterHeight, float drowningDamageCounter);
    virtual void Resurrect(bool registerInManager = true);
    virtual void Die();
    virtual void Die(HitEntity* lastHitOwner);
    virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
                       const sky::Vector3& hitVector, float defenceReduction = 0.0f);
    virtual void SpecifficEffect(const sky::Vector3& hitPos);
    virtual bool OnHealthPickUp(float hp);
    virtual void OnDieEventCaller();
    virtual void OnDie();

    bool IsDead() const { return Dead; }
    // Where shooters aim, in world space.
    sky::Vector3 NPCShootVectorOffset() const;
    void SetNPCShootVectorOffset(const sky::Vector3& local) { NpcShootVectorOffset = local; }
    bool DeadByDamage(float damage) const { return damage >= Health->Current; }
};

#pragma once
// Health of a pooled NPC: it raises the alarm when hit, takes damage from hard contacts, notices being flung,
// drops a pick-up when it dies and sends the NPC back to the pool.

#include "character/HitEntity.h"
#include "city/SpecificNPCLinks.h"
#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>

class BaseNPC;
namespace sky {
struct Collision;
}

class BaseStatusNPC : public HitEntity, public IInitable {
public:
    static constexpr float AlarmShoutRange = 20.0f;
    static constexpr float OnBackCollisionRelativeForceCouter = 2.0f;
    static constexpr float OnBigDynamicCollisionForceCounter = 3.0f;
    static constexpr float OnCollisionKnockingTreshold = 10.0f;
    static constexpr float OnCollisionDamageCounter = 1.0f;
    static constexpr float MinVelocityToFall = 8.0f;
    static constexpr float CheckSpeedTime = 2.0f;
    static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;
    static constexpr float SlowUpdatePeriod = 1.0f;

    // "BigDynamic", looked up by the first status made.
    static inline int bigDynamicLayerNumber = -1;

    // The shell on the same object.
    sky::Ref<::BaseNPC> BaseNPC;
    // The object carries a car/robot transformer (set by the transformer).
    bool isTransformer = false;

    BaseStatusNPC();

    // The hit alarms the NPCs around the attacker, then hurts.
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    // The death, a pick-up, and the NPC back to the pool.
    void OnDie() override;
    // Pool take: full health and registered with the registry.
    void Init() override;
    void DeInit() override {}
    // The registry's alarm reaches the shell.
    virtual void OnStatusAlarm(HitEntity* disturber);
    // After a hard contact (or, with none, after being flung): what the body does about it.
    virtual void OnCollisionSpecific(const sky::Collision* collision);
    virtual void DropPickup();
    // The NPC's temperament and bones: its shell's, else a record on its own object.
    SpecificNPCLinks* SpecificLinks() const;
    // The damage of a contact beginning (after the factors, as a magnitude), and whether it hurts at all.
    float CollisionDamage(const sky::Collision& collision) const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const sky::Collision& collision) override;

protected:
    // Whoever drives the vehicle that hit; none for anything else.
    static HitEntity* CollisionAttacker(const sky::Collision& collision);
    void SlowUpdate();

    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    sky::Vector3 lastPosition{0.0f};
    float checkSpeedTimer = 0.0f;
};

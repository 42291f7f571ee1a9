#pragma once
// The hit box of whoever sits in a vehicle, the hero or an NPC driver: an armoured vehicle shields its
// occupant from all but Instant damage (except the hero in robot form); the hero's damage goes on to the
// hero himself, an NPC driver takes it in the seat and dies there.

#include "character/HitEntity.h"
#include "platform/core/Object.h"

class DummyDriver;
class Player;

class DriverStatus : public HitEntity {
public:
    sky::Ref<DummyDriver> dummyDriver;
    sky::Ref<Player> playerScript;

    bool IsPlayer() const { return isPlayer; }
    bool InArmoredVehicle() const { return inArmoredVehicle; }

    // Seats the entity: health set up and registered, shielded unless `vulnerable`; health, defence and
    // faction are those of the NPC the driver stands for, or the hero's.
    virtual void Init(sky::SceneObject* driver, bool vulnerable);

    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    void OnDie() override;
    // Nobody drowns in the seat: the hero drowns through his own sensor, an NPC driver is thrown out first.
    void Drowning(float waterHeight, float drowningDamageCounter) override;

protected:
    bool isPlayer = false;
    bool inArmoredVehicle = false;
};

#pragma once
// The hit box of whoever sits in a vehicle, the hero or an NPC driver. Here what the vehicles need of it:
// the damageable seat entity, its armour flag and its set-up; forwarding to the hero and the NPC driver's
// death join with the NPC status.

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

    // Seats the entity: health set up and registered, shielded unless `vulnerable`.
    virtual void Init(sky::SceneObject* driver, bool vulnerable);

protected:
    bool isPlayer = false;
    bool inArmoredVehicle = false;
};

#pragma once
// Health of an NPC: a damageable entity that the registry's alarms reach.

#include "character/HitEntity.h"
#include "city/SpecificNPCLinks.h"

class BaseStatusNPC : public HitEntity {
public:
    SpecificNPCLinks* SpecificNpcLinks = nullptr;

    // Called by the registry's alarm; the NPC shell's reaction overrides it.
    virtual void OnStatusAlarm(HitEntity* /*disturber*/) {}
};

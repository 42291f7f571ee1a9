#pragma once
// The NPC shell of the humanoid templates (people, guards, robots). Its smash attack joins with the combat
// controller's locomotion.

#include "city/BaseNPC.h"

class HumanoidNPC : public BaseNPC {
public:
    // The robot's smash blast, at the moment of impact of its smash clip; only a combat controller has one.
    void Smash();
};

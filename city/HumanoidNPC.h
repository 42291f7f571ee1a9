#pragma once
// The NPC shell of the humanoid templates (people, guards, robots). Its smash attack joins with the combat
// controller's locomotion.

#include "city/BaseNPC.h"

class HumanoidNPC : public BaseNPC {};

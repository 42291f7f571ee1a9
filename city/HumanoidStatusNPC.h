#pragma once
// The humanoid NPC's health and damage handling. Here what a ragdoll reads of its NPC: how long a dead
// ragdoll stays before it goes back to the pool.

#include "city/BaseStatusNPC.h"

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    float RagdollDestroyTime = 0.0f;
};

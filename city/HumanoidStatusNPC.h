#pragma once
// The humanoid NPC's health and damage handling. Here what a ragdoll reads of its NPC (how long a dead
// ragdoll stays before it goes back to the pool) and what explosions need of it: whether it can fall as a
// ragdoll and the swap with a push; the crime check, drowning and the swap itself join with the NPC status.

#include "city/BaseStatusNPC.h"
#include "platform/core/Math.h"

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    float RagdollDestroyTime = 0.0f;
    bool Ragdollable = true;
    // Swaps the NPC for its ragdoll and pushes the ragdoll's hips with `force` as an impulse.
    virtual void ReplaceOnRagdoll(bool /*canWakeUp*/, const sky::Vector3& /*force*/) {}
};

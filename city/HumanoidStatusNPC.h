#pragma once
// The humanoid NPC's health and damage handling. Here what a ragdoll reads of its NPC (how long a dead
// ragdoll stays before it goes back to the pool) and what explosions and kicks need of it: whether it can
// fall as a ragdoll, the swaps and the ragdoll's hips; the crime check, drowning and the swap itself join
// with the NPC status.

#include "city/BaseStatusNPC.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    float RagdollDestroyTime = 0.0f;
    bool Ragdollable = true;
    // Swaps the NPC for its ragdoll and pushes the ragdoll's hips with `force` as an impulse.
    virtual void ReplaceOnRagdoll(bool /*canWakeUp*/, const sky::Vector3& /*force*/) {}
    // Swaps the NPC for its ragdoll, which takes over `health`.
    virtual void ReplaceOnRagdoll(float /*health*/, sky::SceneObject*& /*ragdoll*/) {}
    // The hips of the current ragdoll, or none.
    virtual sky::SceneObject* GetRagdollHips() const { return nullptr; }
};

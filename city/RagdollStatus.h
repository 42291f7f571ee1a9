#pragma once
// The damageable state of a lying ragdoll body, which holds the body's health while it lies. Its hits,
// drowning and death join with the ragdoll body.

#include "character/HitEntity.h"

class RagdollStatus : public HitEntity {};

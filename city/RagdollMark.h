#pragma once
// Marks a ragdoll bone: explosions treat a collider that carries it as a ragdoll.

#include "platform/core/Component.h"

class RagdollMark : public sky::Component {};

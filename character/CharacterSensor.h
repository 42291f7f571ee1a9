#pragma once
// Markers on the hero's colliders that the world's triggers look for. CharacterSensor sits on the hero's
// trigger: a collider that carries it is the hero touching something (quest start and on-foot points).
// CharacterSource sits on the hero's colliders that the driving quest points react to while he drives.

#include "platform/core/Component.h"

class CharacterSensor : public sky::Component {};

class CharacterSource : public sky::Component {};

#pragma once
// Marks a city object under the stash's city root: the stash switches it on and off with its sector.

#include "platform/core/Component.h"

class CityObject : public sky::Component {};

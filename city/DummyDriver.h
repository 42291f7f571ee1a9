#pragma once
// The NPC seated in an AI vehicle, seen through the windows. Its seating, faction and getting out join
// with the NPC drivers.

#include "platform/core/Component.h"

class DummyDriver : public sky::Component {};

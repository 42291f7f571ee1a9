#pragma once
// The NPC seated in an AI vehicle, seen through the windows. Here the NPC it stands for and its death in the
// seat; its seating, getting out and throw-out join with the NPC drivers.

#include "platform/core/Component.h"

#include <string>

class DummyDriver : public sky::Component {
public:
    std::string DriverNPC; // template of the pedestrian NPC that replaces the driver outside the vehicle
    bool DriverDead = false;

    // The seated driver was killed in the seat.
    void DriverDie();
};

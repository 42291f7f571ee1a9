#pragma once
// The pooled driver of a traffic car, parented to the car. Here its despawn of the car; lane following,
// stops and honking join with the traffic drivers.

#include "platform/core/Component.h"

class TrafficDriver : public sky::Component {
public:
    // Sends the car this driver sits in back to the pool.
    virtual void DestroyVehicle();
};

#pragma once
// Model data of a car: here the engine clips the driving controller starts with; doors, lights, gears and
// the tint of the detailed body join with the car.

#include "platform/audio/AudioClip.h"
#include "vehicles/VehicleSpecific.h"

#include <memory>
#include <vector>

class CarSpecific : public VehicleSpecific {
public:
    std::shared_ptr<sky::AudioClip> GearShiftSound;
    // One clip per gear; the first also starts the engine.
    std::vector<std::shared_ptr<sky::AudioClip>> EngineSounds;
};

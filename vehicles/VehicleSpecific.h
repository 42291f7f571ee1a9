#pragma once
// Per-model data of a vehicle, on a pooled template beside the driving controller. Only the radio flag so
// far; the seat skeletons, extents and driving tuning join with the vehicles.

#include "platform/core/Component.h"

class VehicleSpecific : public sky::Component {
public:
    bool HasRadio = true; // the model plays the radio while the hero drives it
};

#pragma once
// Model data of a helicopter, pooled beside its flight controller: the animator of the cabin doors and how
// long the exit animation keeps the cabin open.

#include "platform/core/Object.h"
#include "vehicles/VehicleSpecific.h"

namespace sky {
class Animator;
}

class HelicopterSpecific : public VehicleSpecific {
public:
    static constexpr const char* OpenCabineTrigger = "Open";
    static constexpr const char* EnterAnimatorBool = "EnterIn";

    sky::Ref<sky::Animator> CabinAnimator;
    float GetOutAnimationTime = 1.0f; // s
};

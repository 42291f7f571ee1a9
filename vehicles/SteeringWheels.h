#pragma once
// Marks the wheels of a car body that steer.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class WheelCollider;
}

class SteeringWheels : public sky::Component {
public:
    std::vector<sky::Ref<sky::WheelCollider>> Wheels;
};

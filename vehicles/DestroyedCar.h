#pragma once
// The wreck a dead vehicle leaves: it throws its wheels off to the sides and, before it goes back to the
// pool, puts them back where they were.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class RigidBody;
}

class DestroyedCar : public sky::Component {
public:
    struct StartedTranform {
        sky::Ref<sky::SceneObject> Object;
        sky::Vector3 LocalPosition{0.0f};
        sky::Quaternion LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<sky::Ref<sky::RigidBody>> LeftWheels;
    std::vector<sky::Ref<sky::RigidBody>> RightWheels;
    float WheelPushStrength = 10.0f;

    void Init();
    // Puts the wheels back and returns the wreck to the pool after `delay` seconds.
    void DeInitWithDelay(float delay);

    const std::vector<StartedTranform>& StartedTranforms() const { return startedTranforms; }

private:
    sky::Routine DeInitRoutine(float delay);

    std::vector<StartedTranform> startedTranforms;
};

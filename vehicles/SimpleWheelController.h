#pragma once
// Puts a wheel's model where its collider's wheel hangs and turns, and lets a wheel in the air grow so it
// reaches for the ground sooner.

#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>

namespace sky {
class WheelCollider;
}

class SimpleWheelController : public sky::Component {
public:
    sky::Ref<sky::WheelCollider> Wheel;    // the one on this object when not set
    sky::Ref<sky::SceneObject> WheelModel; // this object's first child when not set
    sky::Ref<sky::SceneObject> WheelPoint; // bicycle wheels: where the model stays in x and z
    bool IsBikeWheel = false;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    // Back to the radius the wheel was made with.
    void ResetWheelCollider();

    float MaxWheelRadius() const { return maxWheelRadius; }
    float StartWheelRadius() const { return startWheelRadius; }

private:
    void AdjustRadius();

    float maxWheelRadius = 0.0f;
    float startWheelRadius = 0.0f;
    std::unique_ptr<SlowUpdateProc> slowUpdate;
};

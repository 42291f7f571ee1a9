#pragma once
// Holds a drowned ragdoll's hips at a height under the water surface while the hero can see it, and gives
// the body back to the pool once he cannot.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sky {
class RigidBody;
}

class RagdollDrowning : public sky::Component {
public:
    static constexpr float FloatingForсe = 1100.0f; // the second-to-last letter is a Cyrillic "с"
    static constexpr float ClampVelocity = 0.5f;

    float waterHight = 0.0f;
    sky::Ref<sky::RigidBody> hips;
    bool isInit = false;

    // Arms it: the height to hold the hips at, and the hips' body, which stops.
    void Init(sky::RigidBody* hipsBody, float height);

    void FixedUpdate() override;
    void OnDisable() override { isInit = false; }
};

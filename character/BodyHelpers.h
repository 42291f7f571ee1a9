#pragma once
// Small components of the hero's body: a dangling attached body kept near its parent, and models hidden
// while the hero sits in a vehicle.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class RigidBody;
}

class RigidBodySlowDown : public sky::Component {
public:
    float MaxSpeed = 3.0f;
    sky::Ref<sky::RigidBody> MainRigidbody;

    void Start() override;
    void Update() override;

private:
    sky::Ref<sky::RigidBody> rigidbody;
    sky::Ref<sky::SceneObject> parrantTransform;
    float StartDistanceToParant = 0.0f;
    float distanceToParrant = 0.0f;
};

class HideMe : public sky::Component {
public:
    std::vector<sky::Ref<sky::SceneObject>> Models;

    void Update() override;
    bool Hidden() const { return isHiden; }

private:
    bool isHiden = false;
};

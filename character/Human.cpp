#include "character/Human.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

sky::RigidBody* Human::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<sky::RigidBody>();
    return mainRigidbody.Get();
}

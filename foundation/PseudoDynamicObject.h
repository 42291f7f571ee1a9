#pragma once
// Destructible props of the city. A prop stands as static scenery until something hits it hard enough;
// then it turns into a loose body that flies, falls and rolls, held to a speed cap for its first seconds.
// Switched off by the sectors, it goes back to where it stood, static again. Variants: a prop that swaps
// to its broken mesh, and a wall that is replaced by pre-cut fragments breaking away one by one.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace sky {
class Collider;
class MeshCollider;
class MeshFilter;
class Mesh;
class RigidBody;
struct Collision;
} // namespace sky

class PseudoDynamicObject : public sky::Component {
public:
    static constexpr float RigidbodyClampSpeedPeriod = 5.0f;

    int BodyMass = 100;
    float StayImpulse = 1000.0f; // impulse a collision needs to knock the prop loose
    float MaxVelocity = 75.0f;   // speed cap while the cap runs
    bool isAnimated = false;     // its animation stops while it is loose
    bool IsDebug = false;

    // Turns the prop loose: `force` as an impulse and `direction` as an angular impulse.
    virtual void ReplaceOnDynamic(const sky::Vector3& force, const sky::Vector3& direction);

    sky::RigidBody* OwnRigidbody() const { return ownRigidbody.Get(); }
    bool AlreadyDynamic() const { return alreadyDynamic; }
    bool SpeedCapRunning() const { return clampTimeLeft > 0.0f; }

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const sky::Collision& collision) override;
    void LateUpdate() override;

protected:
    // The prop's object is leaving the active world: back in place and static.
    bool LeavingWorld() const;
    void SetAnimationEnabled(bool enabled);

    sky::Vector3 initialPosition{0.0f};
    sky::Quaternion initialRotation = sky::Quat::Identity();
    sky::Ref<sky::RigidBody> ownRigidbody;
    bool alreadyDynamic = false;

private:
    float clampTimeLeft = 0.0f;
};

// A prop that shows its broken mesh once loose; it drops where it is, whatever push it was given.
class SimplePseudoDynamicObject : public PseudoDynamicObject {
public:
    std::shared_ptr<sky::Mesh> BrokenMesh;
    std::shared_ptr<sky::Mesh> UnBrokenMesh;

    void ReplaceOnDynamic(const sky::Vector3& force, const sky::Vector3& direction) override;
    void OnDisable() override;
    void OnCollisionEnter(const sky::Collision& collision) override;

private:
    sky::MeshFilter* Filter();

    sky::Ref<sky::MeshFilter> meshFilter;
    sky::Vector3 lastCollisionPoint{0.0f};
};

// Marks the intact model of a composite wall.
class Wall : public sky::Component {};

// One pre-cut piece of a composite wall. Placed when the wall breaks, knocked loose by a strong contact,
// switched off a while after it came loose.
class Fragment : public sky::Component {
public:
    float SleepTime = 5.0f;
    float StayImpulse = 0.0f;                        // set from the wall when it breaks
    std::vector<sky::Ref<Fragment>> CollisionObject; // the fragments it touches

    // Remembers its place, makes its collider convex and collects its distinct world vertices.
    void SetUp();
    // Back in place with no body and no collider.
    void ResetFragment();
    // Turns red once every neighbour of it is loose.
    void CheckNeighbours();
    void AddNeighbour(Fragment* other);

    bool IsDynamics() const { return isDynamics; }
    const std::vector<sky::Vector3>& DistinctWorldVertices() const { return noRepeatVert; }
    sky::MeshCollider* MeshCollider() const { return meshCollider.Get(); }

    void OnCollisionEnter(const sky::Collision& collision) override { Contact(collision); }
    void OnCollisionStay(const sky::Collision& collision) override { Contact(collision); }

private:
    void Contact(const sky::Collision& collision);

    bool isDynamics = false;
    bool sleeping = false; // the switch-off is already counting down
    sky::Vector3 startPosition{0.0f};
    sky::Quaternion startRotation = sky::Quat::Identity();
    sky::Ref<sky::MeshCollider> meshCollider;
    sky::Ref<sky::RigidBody> body;
    std::vector<sky::Vector3> vertices;
    std::vector<sky::Vector3> vertWordPoint;
    std::vector<sky::Vector3> noRepeatVert;
};

// A wall that breaks into its fragments: the intact model and the solid main collider give way to the
// pieces, which a hit breaks off. The wall itself never becomes a body.
class СompositePseudoDynamicObject : public PseudoDynamicObject {
public:
    static constexpr float DistanceForSelectVertic = 0.05f;

    void ReplaceOnDynamic(const sky::Vector3& force, const sky::Vector3& direction) override;
    void OnDisable() override;
    void OnCollisionEnter(const sky::Collision& collision) override;
    void Start() override;

    // Intact (solid, whole model shown) or broken (passable, fragments shown).
    void SwitchActive(bool active);

    Wall* FullObject() const { return fullObject.Get(); }
    const std::vector<sky::Ref<Fragment>>& Fragments() const { return fragments; }

private:
    void FindNeighbours();

    sky::Ref<Wall> fullObject;
    std::vector<sky::Ref<Fragment>> fragments;
    sky::Ref<sky::Collider> mainCollider;
    std::vector<sky::Vector3> lastContacts;
};

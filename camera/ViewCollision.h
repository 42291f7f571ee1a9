#pragma once
// The line tests of the camera collision: how far the look point may sit from the head before something
// blocks it (TargetCollision), and how far back along the view the camera may go (the three view tests).
// Hits on see-through objects fade them instead of stopping the camera.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

#include <array>
#include <span>
#include <string>
#include <vector>

class Config;
namespace sky {
class Collider;
}

class ViewCollision {
public:
    enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

    explicit ViewCollision(Config* config);
    virtual ~ViewCollision() = default;

    // Free distance behind `origin` along −direction, between "MinDistance" and `distance`.
    virtual float Process(const sky::Vector3& origin, const sky::Vector3& direction, float distance) = 0;

    static CollisionClass GetCollisionClass(const sky::Collider* collider, const std::string& ignoreTag,
                                            const std::string& transparentTag);
    // The same with the tags of a collision configuration.
    static CollisionClass GetCollisionClass(const sky::Collider* collider, const Config& config);
    // Keeps the collider's object faded while the view line crosses it.
    static void UpdateTransparency(sky::Collider* collider);

protected:
    // Walks hits sorted by distance: the first solid one gives its distance minus `margin`; see-through
    // ones anywhere on the line are faded. The result is clamped to ["MinDistance", distance].
    float Resolve(std::span<const sky::RaycastHit> hits, float distance, float margin) const;
    float Value(const char* key) const;

    sky::Ref<Config> config;
};

// Orders hits nearest first.
struct RayHitComparer {
    bool operator()(const sky::RaycastHit& a, const sky::RaycastHit& b) const {
        return a.distance < b.distance;
    }
};

// The state of the tests that cast one line (a ray or a sweep); their hit arrays are made per call.
class LineViewCollision : public ViewCollision {
protected:
    using ViewCollision::ViewCollision;
    sky::Ray ray;
    std::vector<sky::RaycastHit> hits;
    RayHitComparer rayHitComparer;
};

class SimpleCollision final : public LineViewCollision {
public:
    using LineViewCollision::LineViewCollision;
    float Process(const sky::Vector3& origin, const sky::Vector3& direction, float distance) override;
};

class SphericalCollision final : public LineViewCollision {
public:
    using LineViewCollision::LineViewCollision;
    float Process(const sky::Vector3& origin, const sky::Vector3& direction, float distance) override;
};

class VolumetricCollision final : public ViewCollision {
public:
    static constexpr float offset = -0.5f;
    static constexpr int maxRays = 10;

    explicit VolumetricCollision(Config* config);
    float Process(const sky::Vector3& origin, const sky::Vector3& direction, float distance) override;

private:
    std::vector<sky::RaycastHit> hits;
    std::array<sky::Ray, maxRays> rays;
    RayHitComparer rayHitComparer;
    std::array<sky::RaycastHit, 10> currentHits;
};

class TargetCollision {
public:
    static constexpr const char* Ignorecollisiontag = "IgnoreCollisionTag";
    static constexpr const char* Transparentcollisiontag = "TransparentCollisionTag";
    static constexpr const char* Targetsphereradius = "TargetSphereRadius";

    explicit TargetCollision(Config* config);
    // Fraction 0..1 of the way from the head to the target that stays free of solid geometry, keeping
    // "TargetSphereRadius" clear of the first obstacle; 1 when nothing is in the way.
    float CalculateTarget(const sky::Vector3& head, const sky::Vector3& target);

private:
    std::vector<sky::RaycastHit> hits;
    RayHitComparer rayHitComparer;
    sky::Ref<Config> config;
    std::array<sky::RaycastHit, 10> currentHits;
};

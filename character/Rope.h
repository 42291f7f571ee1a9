#pragma once
// The hero's drawn rope: a line from the hand to the target that shoots out as a narrowing helix,
// straightens, then stays attached (following a moving target) or retracts. It only draws; the motor
// decides when to shoot, retract or hide it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace sky {
class LineRenderer;
class Material;
} // namespace sky

namespace RopeNamespace {

enum class State {
    disabled = 0,
    increasing = 1,
    straightening = 2,
    decreasing = 3,
    dragDecreasing = 4,
    fail = 5
};

// A point in cylindrical coordinates about the rope's axis.
class CPoint {
public:
    float r = 0.0f;
    float phi = 0.0f;

    CPoint() = default;
    CPoint(float radius, float angle, float along) : r(radius), phi(angle), m_z(along) {}

    float z() const { return m_z; }
    void SetZ(float value) { m_z = value; }
    float x() const { return r * std::cos(phi); }
    float y() const { return r * std::sin(phi); }
    CPoint decreaseR(float progress) const { return {r * (1.0f - progress), phi, m_z}; }
    void SetR(float radius) { r = std::max(radius, 0.0f); }
    sky::Vector3 ToVector3() const { return {x(), y(), m_z}; }

private:
    float m_z = 0.0f;
};

// Makes the helix the rope shoots out as.
class RopePointsMaker : public std::vector<CPoint> {
public:
    float distance = 0.0f; // not read
    float phiSpeed = 0.0f;
    float maxR = 0.0f;
    float maxL = 0.0f;
    float dz = 0.0f;
    float curR = 0.0f;
    float curPhi = 0.0f;
    float curZ = 0.0f;
    std::vector<sky::Vector3> points; // the last curve

    RopePointsMaker() = default;
    RopePointsMaker(float phiSpeed_, float maxR_, float maxL_, float dz_)
        : phiSpeed(phiSpeed_), maxR(maxR_), maxL(maxL_), dz(dz_) {}

    const std::vector<sky::Vector3>& CreateCurve(float distance);
    // The listed points with every radius shrunk by (1 - progress).
    std::vector<sky::Vector3> straighteningPoints(float progress) const;
};

} // namespace RopeNamespace

class Rope : public sky::Component {
public:
    sky::Ref<sky::SceneObject> HookPlaceholder; // the hand; the rope starts here
    RopeNamespace::State state = RopeNamespace::State::disabled;
    float StartDelay = 0.0f; // not read
    float increasingTime = 0.5f;
    float straighteningTime = 0.5f;
    float dragDecreasingTime = 0.1f;

    void Start() override;
    void Update() override;

    void ShootTarget(const sky::Vector3& target, float incTime, float strTime, bool useDelay = false);
    void ShootMovingTarget(sky::SceneObject* target, const sky::Vector3& offset, float incTime, float strTime,
                           bool useDelay = false);
    void ShootFail(const sky::Vector3& direction, float maxDistance, float incTime, float strTime,
                   bool useDelay = false);
    void Decrease();
    void Disable();
    bool RopeEnabled() const;
    // The followed object's point, or the fixed one; a followed object that is gone leaves its last point.
    sky::Vector3 target() const;
    void SetRopeExpandProgress(float n);

    bool FailShoot() const { return failShoot; }
    sky::SceneObject* MovingTarget() const { return movingTarget.Get(); }
    const sky::Vector3& Offset() const { return offset; }
    const sky::Vector3& StaticTarget() const { return staticTarget; }
    float Progress() const { return t; }
    sky::LineRenderer* Line() const { return lr.Get(); }
    const RopeNamespace::RopePointsMaker& Maker() const { return maker; }

private:
    void Shoot(float incTime, float strTime);
    // Every stage: the rope object sits on the hand and faces the target.
    void FollowHand();

    float startTime = 0.0f;
    bool failShoot = false;
    sky::Vector3 staticTarget{0.0f};
    sky::Ref<sky::SceneObject> movingTarget;
    bool hasMovingTarget = false;
    mutable sky::Vector3 lastMovingPoint{0.0f};
    sky::Vector3 offset{0.0f};
    std::shared_ptr<sky::Material> mat;
    sky::Ref<sky::LineRenderer> lr;
    RopeNamespace::RopePointsMaker maker;
    float t = 0.0f;
};

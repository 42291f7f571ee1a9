/*
 * Draws a rope in stages kept in `state`. A shot sets the target, then Shoot turns to it, builds
 * the helix and starts the clock; Update moves from increasing to straightening. A hit then stays
 * in decreasing as a two-point line until Decrease or Disable is called, while a miss goes to
 * dragDecreasing, which ends in Disable. Start must run before the first shot, because CreateCurve
 * divides by the step it gives the maker.
 */
#include "character/Rope.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"

namespace Vec3 = sky::Vec3;
namespace Mathf = sky::Mathf;
using RopeNamespace::State;
using sky::Vector3;

namespace RopeNamespace {

const std::vector<Vector3>& RopePointsMaker::CreateCurve(float distance_) {
    clear();
    curR = 0.0f;
    curPhi = 0.0f;
    curZ = 0.0f;
    const float L = std::min(maxL, distance_);
    // The radius shrinks with the distance left to L. With the values from Start, k is about
    // 0.005, so a shot of 5 makes 50 steps whose radius begins near 0.025 and runs down to about
    // zero.
    const float k = std::tan(maxR / maxL);
    const int n = static_cast<int>(L / dz);
    emplace_back(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        curPhi += phiSpeed;
        curZ += dz;
        curR = curR < 0.0f ? 0.0f : k * (L - curZ);
        emplace_back(curR, curPhi, curZ);
    }
    // The last point lies on the axis at the full distance. A shot of 30 therefore winds over the
    // first 20 and runs straight for the rest.
    emplace_back(0.0f, 0.0f, distance_);
    points.clear();
    points.reserve(size());
    for (const CPoint& p : *this)
        points.push_back(p.ToVector3());
    return points;
}

// Works from the stored helix without changing it, so progress counts from the full shape on each
// call and does not add up.
std::vector<Vector3> RopePointsMaker::straighteningPoints(float progress) const {
    std::vector<Vector3> out;
    out.reserve(size());
    for (const CPoint& p : *this)
        out.push_back(p.decreaseR(progress).ToVector3());
    return out;
}

} // namespace RopeNamespace

void Rope::Start() {
    state = State::disabled;
    lr = GetComponent<sky::LineRenderer>();
    if (sky::LineRenderer* line = lr.Get()) mat = line->sharedMaterial();
    // The angle step is a tenth of a turn and the length step 0.1, so the helix makes one turn per
    // unit of length.
    maker = RopeNamespace::RopePointsMaker(2.0f * Mathf::PI / 10.0f, 0.1f, 20.0f, 0.1f);
    if (sky::LineRenderer* line = lr.Get()) line->SetEnabled(false);
}

bool Rope::RopeEnabled() const {
    const sky::LineRenderer* line = lr.Get();
    return line && line->enabled();
}

Vector3 Rope::target() const {
    // The flag, not the reference, tells the two kinds of target apart, so an object that has gone
    // is not mistaken for a fixed point.
    if (!hasMovingTarget) return staticTarget;
    if (const sky::SceneObject* o = movingTarget.Get()) lastMovingPoint = o->transform().position() + offset;
    return lastMovingPoint;
}

void Rope::SetRopeExpandProgress(float n) {
    // The material comes from the line renderer in Start; without one this does nothing.
    if (mat) mat->SetFloat("_Progress", n);
}

void Rope::FollowHand() {
    sky::Transform& self = transform();
    // The move comes before the heading, which must be measured from the hand's present position.
    if (const sky::SceneObject* hand = HookPlaceholder.Get()) self.SetPosition(hand->transform().position());
    const Vector3 to = target();
    // A target on the hand itself leaves the rope's heading as it was.
    if (Vec3::SqrMagnitude(to - self.position()) > 1e-12f) self.LookAt(to);
}

void Rope::Shoot(float incTime, float strTime) {
    // Must come first: the curve's length is measured from the hand, and its points are local,
    // running along the forward axis set here.
    FollowHand();
    increasingTime = incTime;
    straighteningTime = strTime;
    const std::vector<Vector3>& curve = maker.CreateCurve(Vec3::Distance(transform().position(), target()));
    startTime = sky::Time::time();
    if (sky::LineRenderer* line = lr.Get()) {
        line->useWorldSpace = false;
        line->SetPositions(curve);
    }
    state = State::increasing;
    if (sky::LineRenderer* line = lr.Get()) line->SetEnabled(true);
}

void Rope::ShootTarget(const Vector3& target_, float incTime, float strTime, bool) {
    movingTarget = nullptr;
    hasMovingTarget = false;
    const Vector3 from = HookPlaceholder ? HookPlaceholder->transform().position() : transform().position();
    // A point within 1 unit of the hand starts no new shot.
    if (Vec3::Distance(from, target_) <= 1.0f) return;
    staticTarget = target_;
    failShoot = false;
    Shoot(incTime, strTime);
}

void Rope::ShootMovingTarget(sky::SceneObject* target_, const Vector3& offset_, float incTime, float strTime,
                             bool) {
    movingTarget = target_;
    hasMovingTarget = true;
    offset = offset_;
    // Until the object is seen, its point is where the shot was aimed.
    lastMovingPoint = target_ ? target_->transform().position() + offset_ : transform().position() + offset_;
    failShoot = false;
    Shoot(incTime, strTime);
}

void Rope::ShootFail(const Vector3& direction, float maxDistance, float incTime, float strTime, bool) {
    failShoot = true;
    if (const sky::SceneObject* hand = HookPlaceholder.Get())
        transform().SetPosition(hand->transform().position());
    if (Vec3::SqrMagnitude(direction) > 0.0f) transform().SetForward(direction);
    // A miss follows the rope's own object, so its end moves along with the hand. The offset has
    // length maxDistance only if direction is a unit vector.
    movingTarget = sceneObject();
    hasMovingTarget = true;
    offset = direction * maxDistance;
    Shoot(incTime, strTime);
}

void Rope::Decrease() {
    // The retraction is timed from this moment, not from the shot.
    startTime = sky::Time::time();
    state = State::dragDecreasing;
}

void Rope::Disable() {
    state = State::disabled;
    if (sky::LineRenderer* line = lr.Get()) line->SetEnabled(false);
}

void Rope::Update() {
    if (state == State::disabled || state == State::fail) return;
    FollowHand();
    const float now = sky::Time::time();
    sky::LineRenderer* line = lr.Get();
    switch (state) {
    case State::increasing:
        // A stage with no duration counts as finished at once, which also avoids dividing by zero.
        t = increasingTime > 0.0f ? Mathf::Clamp01((now - startTime) / increasingTime) : 1.0f;
        SetRopeExpandProgress(t);
        if (t >= 1.0f) state = State::straightening;
        break;
    case State::straightening:
        // startTime is still that of the shot, so the first stage is subtracted. With 0.5 for each
        // stage, 0.75 after the shot gives t = 0.5 and half the radius.
        t = straighteningTime > 0.0f ? Mathf::Clamp01((now - startTime - increasingTime) / straighteningTime)
                                     : 1.0f;
        if (line) line->SetPositions(maker.straighteningPoints(t));
        if (t >= 1.0f) {
            state = failShoot ? State::dragDecreasing : State::decreasing;
            if (line) {
                // The helix is now flat, so two points are enough; the first stays at the local
                // origin, which is the hand.
                line->SetPositionCount(2);
                line->SetPosition(0, Vec3::zero);
            }
        }
        break;
    case State::decreasing:
        // The line's points are local, so the world target is converted anew each frame as the
        // hand or the target moves.
        if (line) line->SetPosition(1, transform().InverseTransformPoint(target()));
        break;
    case State::dragDecreasing:
        t = dragDecreasingTime > 0.0f ? Mathf::Clamp01((now - startTime) / dragDecreasingTime) : 1.0f;
        // Runs the expansion backwards, from 1 to 0, before the line is hidden.
        SetRopeExpandProgress(1.0f - t);
        if (t >= 1.0f) Disable();
        break;
    default:
        break;
    }
}

/*
 * Checks the math types against values worked out by hand: rotations, angles, smoothing, curves,
 * gradients, bounds and transforms, then random numbers and log formatting. The cases fix
 * conventions that callers depend on, such as axis directions, rotation order, inclusive or
 * exclusive limits and results for empty input. Most tests are pure calculations, but the
 * transform test needs a live Engine for its scene objects, and the random test works on shared
 * generator state that InitState resets.
 */
#include "platform/core/Math.h"
#include "platform/core/Engine.h"
#include "platform/core/Gradient.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

// Compares by component with a tolerance, because sines, cosines and normalizing leave small
// rounding errors.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, RotationConventions) {
    // +Y up, +Z forward, +X right; a positive yaw turns forward towards right.
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3::right, Vec3::up);
    // Z first, then X, then Y.
    Quaternion q = Quat::Euler(30, 40, 50);
    // A product applies its rightmost factor first, so the Z rotation stands last.
    Quaternion composed =
        Quat::AngleAxis(40, Vec3::up) * Quat::AngleAxis(30, Vec3::right) * Quat::AngleAxis(50, Vec3::forward);
    // q and -q are the same rotation, so the dot product of equal rotations may be 1 or -1; hence
    // the absolute value.
    EXPECT_NEAR(std::fabs(Quat::Dot(q, composed)), 1.0f, 1e-5f);
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back with 360 added, as -10 gives 350, and 370 loses a full turn to
    // give 10.
    for (auto c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                   Case{{0, 370, 0}, {0, 10, 0}}, Case{{0, -90, 0}, {0, 270, 0}}}) {
        ExpectVec(Quat::EulerAngles(Quat::Euler(c.in)), c.out, 1e-2f);
    }
}

TEST(MathTest, LookRotationFromToAndSlerp) {
    // A zero vector has no direction; the result is the identity.
    EXPECT_NEAR(std::fabs(Quat::Dot(Quat::LookRotation(Vec3::zero), Quat::Identity())), 1.0f, 1e-6f);
    ExpectVec(Quat::LookRotation({1, 0, 0}) * Vec3::forward, {1, 0, 0});
    ExpectVec(Quat::LookRotation({0, 1, 0}) * Vec3::forward, {0, 1, 0}); // parallel to up still looks there
    ExpectVec(Quat::FromToRotation(Vec3::forward, Vec3::up) * Vec3::forward, Vec3::up);
    // Opposite vectors leave the rotation axis undefined, as their cross product is zero, so this
    // case needs an axis chosen for it.
    ExpectVec(Quat::FromToRotation(Vec3::forward, Vec3::back) * Vec3::forward, Vec3::back);
    // Halfway to a 90 degree yaw is 45 degrees, which points equally along X and Z.
    ExpectVec(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f) * Vec3::forward,
              Vec3::Normalized({1, 0, 1}));
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(MathTest, AngleHelpersAndMoveTowards) {
    // 10 - 350 = -340, and a full turn added gives the shorter way, 20. Exactly half a turn comes
    // out as +180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // 9 + 3 would pass the target, so the result stops at 10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // The short way from 350 to 10 leads up through 360, so the step adds 5.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    ExpectVec(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f, 1e-3f);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2); // half to even
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershootAndHoldsAtZeroDelta) {
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        // v carries the velocity from one step to the next and is changed by the call, so each
        // smoothed value needs its own. 200 steps of 0.02 s make 4 s, many times the smoothing
        // time of 0.3 s.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.02f);
        EXPECT_LE(x, 10.0f + 1e-4f);
    }
    EXPECT_NEAR(x, 10, 1e-2f);
    float v2 = 1.5f;
    // With no time passed, both value and velocity stay as they are.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3, 10, v2, 0.3f, 0.0f), 3);
    EXPECT_FLOAT_EQ(v2, 1.5f);
    Vector3 vel{0.0f};
    Vector3 p = Vec3::SmoothDamp({0, 0, 0}, {0, 0, 0}, vel, 0.3f, 0.0f);
    // Working out a velocity by dividing by the zero time step would give 0/0, which is NaN and
    // would stick in the position from then on.
    EXPECT_FALSE(std::isnan(p.x));
}

TEST(MathTest, CurvesUseHermiteTangentsAndClampOutside) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(1), 2, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(-1), 0, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(3), 4, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    // At 0.25 this is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f); // 3t²-2t³
    // A curve without keys gives 0.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(MathTest, WrappedCurvesRepeatTheirSpan) {
    AnimationCurve loop = AnimationCurve::Linear(1, 0, 3, 4);
    loop.wrapMode = AnimationCurve::WrapMode::Loop;
    AnimationCurve pingPong = AnimationCurve::Linear(1, 0, 3, 4);
    pingPong.wrapMode = AnimationCurve::WrapMode::PingPong;
    struct Case {
        float time, loop, pingPong;
    };
    // The span runs from 1 to 3, so its length is 2 and times count from 1, not 0. Time 4.5 is 3.5
    // past the start: Loop keeps 1.5 of it, giving 3, while PingPong is on its way back at 2 - 1.5
    // = 0.5, giving 1. Times before the start follow the same pattern.
    for (const Case& c : {Case{2, 2, 2}, Case{4, 2, 2}, Case{4.5f, 3, 1}, Case{5.5f, 1, 1}, Case{0, 2, 2},
                          Case{-0.5f, 1, 3}}) {
        EXPECT_NEAR(loop.Evaluate(c.time), c.loop, 1e-4f) << c.time;
        EXPECT_NEAR(pingPong.Evaluate(c.time), c.pingPong, 1e-4f) << c.time;
    }
}

TEST(MathTest, GradientsBlendOrHoldTheirKeysAndClampOutside) {
    Gradient white;
    EXPECT_EQ(white.Evaluate(0.3f), Color::White());
    Gradient g;
    // The color keys are given out of time order on purpose. Alpha has its own keys, falling from
    // 1 at time 0 to 0 at time 1.
    g.SetKeys({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}, {Color::Green(), 0.5f}},
              {{1.0f, 0.0f}, {0.0f, 1.0f}});
    auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
               std::abs(a.a - b.a) < 1e-5f;
    };
    // Halfway from red at 0 to green at 0.5, while alpha is only a quarter of its way down.
    EXPECT_TRUE(near(g.Evaluate(0.25f), {0.5f, 0.5f, 0.0f, 0.75f}));
    EXPECT_TRUE(near(g.Evaluate(0.5f), {0.0f, 1.0f, 0.0f, 0.5f}));
    EXPECT_TRUE(near(g.Evaluate(-1.0f), {1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(near(g.Evaluate(2.0f), {0.0f, 0.0f, 1.0f, 0.0f}));
    g.mode = Gradient::Mode::Fixed;
    // Fixed mode takes the next key instead of blending: green from 0.5 and alpha 0 from the key
    // at 1.
    EXPECT_TRUE(near(g.Evaluate(0.25f), {0.0f, 1.0f, 0.0f, 0.0f}));
}

TEST(MathTest, BoundsRaysPlanesAndRects) {
    // Center and full size, so the box reaches from -1 to 1. The ray starting at z = -5 meets it
    // at -1, a distance of 4.
    Bounds b({0, 0, 0}, {2, 2, 2});
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, -5}, {0, 0, 1}), d));
    EXPECT_NEAR(d, 4, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 5, -5}, {0, 0, 1}), d));
    b.Encapsulate(Vector3(3, 0, 0));
    // Growing to take in x = 3 leaves the other axes at 1.
    ExpectVec(b.max(), {3, 1, 1});
    Plane p(Vec3::up, Vector3(0, 2, 0));
    EXPECT_NEAR(p.GetDistanceToPoint({0, 5, 0}), 3, 1e-5f);
    EXPECT_TRUE(p.Raycast(Ray({0, 5, 0}, {0, -1, 0}), d));
    EXPECT_NEAR(d, 3, 1e-5f);
    Rect r(10, 10, 20, 20);
    // The lower edge belongs to the rectangle and the upper one, 10 + 20 = 30, does not, so
    // neighbors don't share a point.
    EXPECT_TRUE(r.Contains({10, 10}));
    EXPECT_FALSE(r.Contains({30, 30}));
}

TEST(MathTest, TransformPointAndDirectionRoundTripThroughParents) {
    Engine engine;
    auto* parent = SceneObject::Create("p");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("c", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale first, then rotation, then position: (0,0,1) becomes (0,0,2), the yaw turns it to
    // (2,0,0), and adding (1,2,3) gives (3,2,3).
    ExpectVec(child->transform().position(), {3, 2, 3});
    ExpectVec(child->transform().forward(), {1, 0, 0});
    Vector3 w{7, -1, 4};
    ExpectVec(child->transform().TransformPoint(child->transform().InverseTransformPoint(w)), w);
    // Passing true keeps the place in the world, so the parent's scale of 2 moves into the child's
    // own local scale.
    child->SetParent(nullptr, true);
    ExpectVec(child->transform().position(), {3, 2, 3});
    ExpectVec(child->transform().localScale(), {2, 2, 2});
    child->transform().LookAt(Vector3(3, 2, 10));
    ExpectVec(child->transform().forward(), {0, 0, 1});
}

TEST(RandomTest, OneSeedMakesARunRepeatableAndRangesHoldTheirBounds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Range(0.0f, 1.0f));
    Random::InitState(42);
    // The same seed has to give the same floats bit for bit, so they are compared without a
    // tolerance.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Range(0.0f, 1.0f), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper bound: 0, 1 or 2.
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        EXPECT_LE(Vec3::Magnitude(Random::insideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(Vec3::Magnitude(Random::onUnitSphere()), 1.0f, 1e-4f);
    }
    // An empty range returns its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(LogTest, CaptureRecordsExactTextsWithPositionalFormats) {
    LogCapture log;
    // Placeholders go by index, so {0} can be used twice with two arguments.
    Log::WarningFormat("Pool {0} has {1} objects in use, {0} again", "Car", 100);
    Log::Error("plain");
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].text, "Pool Car has 100 objects in use, Car again");
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "plain"));
}

} // namespace

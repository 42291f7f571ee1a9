/*
 * Checks the drawn rope at two levels: the point maker alone, then a Rope driven by engine frames
 * of 0.02 s. A shot measures the distance from the hand, fills the line's points and starts a run
 * of states: growing, straightening, holding if it caught something, retracting, disabled. The
 * tests follow that run through the rope's state, the line renderer's points and the progress
 * value on the material.
 */
#include "character/Rope.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"

#include <gtest/gtest.h>

#include <memory>

using namespace sky;
using RopeNamespace::State;

namespace {

class RopeDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand->transform().SetPosition({0, 1, 0});
        auto* o = SceneObject::Create("Rope");
        line = o->AddComponent<LineRenderer>();
        line->SetSharedMaterial(std::make_shared<Material>(nullptr));
        rope = o->AddComponent<Rope>();
        rope->HookPlaceholder = hand;
        Steps(1); // started: hidden
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }
    float Progress() const { return line->sharedMaterial()->GetFloat("_Progress"); }

    // Declared before hand because members are initialised in order: the engine exists when the
    // hand's initialiser creates its scene object, and is destroyed after the members below it.
    Engine engine;
    SceneObject* hand = SceneObject::Create("Hand");
    LineRenderer* line = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeDrawingTest, TheHelixNarrowsOverAtMostTwentyMetresThenRunsStraight) {
    RopeNamespace::RopePointsMaker maker(2.0f * Mathf::PI / 10.0f, 0.1f, 20.0f, 0.1f);
    struct Case {
        float distance;
        size_t points;
    };
    // The count is the distance, capped at 20 m, over the 0.1 m spacing, plus 2: 5 m gives 50 + 2,
    // 50 m gives 200 + 2, and 0.05 m leaves just the two ends. One maker draws the long curve
    // before the short one, so old points must not linger.
    for (const Case c : {Case{5.0f, 52}, Case{50.0f, 202}, Case{0.05f, 2}}) {
        SCOPED_TRACE(c.distance);
        const auto& pts = maker.CreateCurve(c.distance);
        ASSERT_EQ(pts.size(), c.points);
        EXPECT_EQ(pts.front(), Vec3::zero);
        EXPECT_EQ(pts.back(), Vector3(0, 0, c.distance));
    }
    // At 50 m: the first turn is about 0.1 m out, the helix closes on the axis by 20 m.
    const auto& pts = maker.CreateCurve(50.0f);
    // The radius shrinks with the length left to the 20 m mark: tan(0.005) * 20 is about 0.1, and
    // the point one spacing along has 19.9 m left.
    EXPECT_NEAR(Vec3::Magnitude(Vector3(pts[1].x, pts[1].y, 0)), std::tan(0.005f) * 19.9f, 1e-5f);
    EXPECT_NEAR(pts[1].z, 0.1f, 1e-6f);
    EXPECT_NEAR(pts[200].z, 20.0f, 1e-3f);
    EXPECT_LT(Vec3::Magnitude(Vector3(pts[200].x, pts[200].y, 0)), 1e-4f);
    // Straightening shrinks every radius; halfway is half the helix.
    const auto half = maker.straighteningPoints(0.5f);
    ASSERT_EQ(half.size(), 202u);
    EXPECT_NEAR(half[7].x, pts[7].x * 0.5f, 1e-6f);
    EXPECT_NEAR(half[7].y, pts[7].y * 0.5f, 1e-6f);
    EXPECT_EQ(half[7].z, pts[7].z);
    const auto straight = maker.straighteningPoints(1.0f);
    for (const Vector3& p : straight)
        EXPECT_EQ(Vector3(p.x, p.y, 0), Vec3::zero);
}

TEST_F(RopeDrawingTest, AHitShootsOutStraightensAndStaysOnItsMovingTarget) {
    auto* car = SceneObject::Create("Car");
    car->transform().SetPosition({0, 1, 10});
    rope->ShootMovingTarget(car, {0, 0.5f, 0}, 0.2f, 0.2f);
    EXPECT_TRUE(rope->RopeEnabled());
    EXPECT_EQ(rope->state, State::increasing);
    EXPECT_EQ(line->positionCount(), 2 + static_cast<int>(10.0112f / 0.1f));
    Steps(5); // 0.1 s
    EXPECT_NEAR(Progress(), 0.5f, 1e-4f);
    // Eleven frames make 0.22 s, past the 0.2 s of growth; ten more make 0.42 s, past the
    // straightening too.
    Steps(6);
    EXPECT_EQ(rope->state, State::straightening);
    Steps(10);
    EXPECT_EQ(rope->state, State::decreasing);
    ASSERT_EQ(line->positionCount(), 2);
    // The end follows the target every frame, in the rope's own frame.
    car->transform().SetPosition({5, 1, 10});
    Steps(1);
    EXPECT_LT(Vec3::Distance(rope->transform().TransformPoint(line->GetPosition(1)), {5, 1.5f, 10}), 1e-3f);
    EXPECT_EQ(line->GetPosition(0), Vec3::zero);
    // A target that goes away leaves the rope on its last point.
    Destroy(car);
    Steps(2);
    EXPECT_LT(Vec3::Distance(rope->target(), {5, 1.5f, 10}), 1e-4f);
    rope->Decrease();
    Steps(3);
    EXPECT_EQ(rope->state, State::dragDecreasing);
    Steps(3);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(RopeDrawingTest, AMissTravelsWithTheHandAndRetractsWithoutHolding) {
    rope->ShootFail({1, 0, 0}, 30.0f, 0.2f, 0.2f);
    EXPECT_TRUE(rope->FailShoot());
    EXPECT_EQ(rope->MovingTarget(), rope->sceneObject());
    // A miss has the rope's own object as its moving target, so the end keeps its 30 m offset and
    // shifts along with the hand.
    hand->transform().SetPosition({0, 1, 4});
    Steps(1);
    EXPECT_LT(Vec3::Distance(rope->target(), {30, 1, 4}), 1e-3f);
    // Its retraction counts from the shot, so it ends on the frame after straightening.
    bool straightened = false;
    // The cap of 30 frames is 0.6 s, longer than growth and straightening together, so a stalled
    // rope fails the test instead of hanging it.
    for (int i = 0; i < 30 && rope->state != State::dragDecreasing; ++i) {
        EXPECT_NE(rope->state, State::decreasing);
        straightened = straightened || rope->state == State::straightening;
        Steps(1);
    }
    EXPECT_TRUE(straightened);
    ASSERT_EQ(rope->state, State::dragDecreasing);
    Steps(1);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(RopeDrawingTest, AFixedTargetWithinAMetreDrawsNothingNewButForgetsTheMovingOne) {
    auto* npc = SceneObject::Create("Npc");
    npc->transform().SetPosition({0, 1, 20});
    rope->ShootMovingTarget(npc, Vec3::zero, 0.2f, 0.2f);
    const int points = line->positionCount();
    // This point is about 0.71 m from the hand, so the 20 m curve and its state stay while the
    // moving target is cleared. Below, a distance of exactly one metre is still too short to start
    // a rope.
    rope->ShootTarget({0, 1.5f, 0.5f}, 0.2f, 0.2f);
    EXPECT_EQ(rope->state, State::increasing);
    EXPECT_EQ(rope->MovingTarget(), nullptr);
    EXPECT_EQ(line->positionCount(), points);
    EXPECT_FALSE(rope->FailShoot());

    rope->Disable();
    rope->ShootTarget({0, 1, 1}, 0.2f, 0.2f);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
    rope->ShootTarget({0, 1, 6}, 0.2f, 0.2f);
    EXPECT_EQ(rope->state, State::increasing);
    EXPECT_EQ(rope->StaticTarget(), Vector3(0, 1, 6));
    EXPECT_EQ(line->positionCount(), 62);
    // No frame runs between this move and the shot, so the shot itself has to read the hand's new
    // position: 6 m gave 60 + 2 points, 5 m gives 50 + 2.
    hand->transform().SetPosition({0, 1, 1});
    rope->ShootTarget({0, 1, 6}, 0.2f, 0.2f);
    EXPECT_EQ(line->positionCount(), 52);
}

} // namespace

/*
 * Drops, pushes, spins and steers rigid bodies and compares the outcome with values worked out by
 * hand. A test builds its bodies, changes them, lets a number of steps or seconds pass and reads
 * back positions and velocities; a push shows in the velocity only after the next step. Where an
 * exact velocity is expected, gravity is turned off first so that nothing but the push counts. The
 * last test stands apart and compares two complete runs with each other.
 */
#include "PhysicsFixture.h"

namespace physics_test {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, BallFallsAndRestsOnGroundWithOneEnterAndMatchingImpulse) {
    Ground();
    auto* ball = Ball("Ball", {0, 3, 0}, 0.5f, 2.0f);
    auto* rec = ball->AddComponent<Recorder>();
    auto* body = ball->GetComponent<RigidBody>();
    float lastVy = 0;
    // One step at a time, so that lastVy holds the speed just before the step in which the contact
    // began. The limit of 150 ends the loop if the ball never lands.
    for (int i = 0; i < 150 && rec->collisionEnter == 0; ++i) {
        lastVy = body->velocity().y;
        Steps(1);
    }
    // Has to stop the test on failure, because the next line takes the first recorded collision.
    ASSERT_EQ(rec->collisionEnter, 1);
    const Collision& hit = rec->enters.front();
    EXPECT_EQ(hit.sceneObject()->name(), "Ground");
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_GT(hit.GetContact(0).normal.y, 0.9f);        // from the ground towards the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.1f); // halfway into the overlap of that step
    // The ground is still; the ball came down at the speed it had before the solver stopped it.
    EXPECT_NEAR(hit.relativeVelocity.y, -lastVy, 0.5f);
    float dv = body->velocity().y - lastVy; // what the contact (and one step of gravity) changed
    // Impulse is mass times change of speed. Gravity took 9.81 * kStep away in the same step, so
    // the contact must have given that back on top of dv. The slack is a tenth of the incoming
    // momentum: after a fall of 2.5 m the ball does about 7 m/s, so 14 with its 2 kg, and 1.4 is
    // allowed.
    EXPECT_NEAR(glm::length(hit.impulse), 2.0f * (dv + 9.81f * kStep), 0.1f * 2.0f * std::fabs(lastVy));
    EXPECT_GT(hit.impulse.y, 0.0f);

    Seconds(2.0f);
    // Lying still is one unbroken contact: no second enter and no exit, even as the ball settles.
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(rec->collisionExit, 0);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

TEST_F(BodiesTest, StackOfBoxesStaysStanding) {
    Ground();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(Box("Box" + std::to_string(i), {0, 0.5f + i * 1.0f, 0}));
    Seconds(4.0f);
    for (int i = 0; i < 6; ++i) {
        Vector3 p = boxes[static_cast<size_t>(i)]->transform().position();
        // The limit is the same for every box, so sinking or leaning that adds up through the
        // stack shows at the top, whose centre should be at 5.5.
        EXPECT_NEAR(p.y, 0.5f + i, 0.05f) << i;
        EXPECT_NEAR(p.x, 0.0f, 0.05f) << i;
        EXPECT_NEAR(p.z, 0.0f, 0.05f) << i;
    }
}

TEST_F(BodiesTest, ExplosionPushesNearBodiesMoreThanFarOnesAndSkipsThoseOutOfRange) {
    Physics::SetGravity(Vector3(0.0f));
    auto* nearBody = Ball("Near", {2, 0, 0})->GetComponent<RigidBody>();
    auto* farBody = Ball("Far", {0, 0, 6})->GetComponent<RigidBody>();
    auto* outside = Ball("Outside", {-12, 0, 0})->GetComponent<RigidBody>();
    // All three get the same call. With a radius of 10, the one 12 away must get nothing at all.
    for (auto* b : {nearBody, farBody, outside})
        b->AddExplosionForce(10.0f, Vector3(0.0f), 10.0f, 0.0f, ForceMode::Impulse);
    Steps(1);
    // The distance is taken to the ball's centre, here 2, and the velocity equals the impulse
    // because the mass is 1. The far ball is 6 away, which leaves 10 * (1 - 6/10) = 4.
    EXPECT_NEAR(nearBody->velocity().x, 10.0f * 0.8f, 1e-3f); // linear fall-off: 1 - 2/10
    EXPECT_NEAR(farBody->velocity().z, 10.0f * 0.4f, 1e-3f);
    EXPECT_GT(glm::length(nearBody->velocity()), glm::length(farBody->velocity()));
    EXPECT_EQ(outside->velocity(), Vector3(0.0f));

    auto* lifted = Ball("Lifted", {0, 0, -3})->GetComponent<RigidBody>();
    lifted->AddExplosionForce(10.0f, Vector3(0.0f), 10.0f, 3.0f, ForceMode::Impulse);
    Steps(1);
    // The push starts 3 below the centre, so it throws the body up at 45 degrees.
    EXPECT_NEAR(lifted->velocity().y, 7.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(lifted->velocity().z, -lifted->velocity().y, 1e-3f);
}

TEST_F(BodiesTest, ForceModesScaleByMassAndStepAsDocumented) {
    Physics::SetGravity(Vector3(0.0f));
    struct Case {
        ForceMode mode;
        float expectedVelocity; // after one step of a (4, 0, 0) push on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (auto& c : cases) {
        auto* body = Ball("B", {0, 0, 0}, 0.5f, 2.0f)->GetComponent<RigidBody>();
        body->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        // Each case puts its ball at the same place, so one left over would overlap the next and
        // push it away.
        engine.DestroyImmediate(body->sceneObject());
    }
}

TEST_F(BodiesTest, TorqueAndForceAtPointSpinTheBody) {
    Physics::SetGravity(Vector3(0.0f));
    auto* a = Box("A", {0, 0, 0})->GetComponent<RigidBody>();
    // Otherwise drag would already take something off the 2 rad/s in the first step.
    a->SetAngularDrag(0);
    a->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    auto* b = Box("B", {5, 0, 0})->GetComponent<RigidBody>();
    // The push acts half a metre along x from the centre and points along z, so its torque is
    // (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0): the body turns the negative way about y. The
    // velocity is the full 1.0, just as for a push through the centre.
    b->AddForceAtPosition({0, 0, 1}, {5.5f, 0, 0}, ForceMode::Impulse); // off-centre: pushes and turns
    Steps(1);
    EXPECT_NEAR(a->angularVelocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(b->velocity().z, 1.0f, 1e-3f);
    EXPECT_LT(b->angularVelocity().y, -0.1f);
}

TEST_F(BodiesTest, SettingsChangedAtRunTimeTakeEffect) {
    Ground();
    auto* body = Ball("Ball", {0, 5, 0})->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    Seconds(0.5f);
    EXPECT_NEAR(body->transform().position().y, 5.0f, 1e-4f);

    body->SetVelocity({3, 0, 0});
    body->SetDrag(5.0f);
    Steps(10);
    // Every step multiplies the velocity by 1 - drag * kStep, so ten steps give the tenth power.
    EXPECT_NEAR(body->velocity().x, 3.0f * std::pow(1.0f - 5.0f * kStep, 10.0f), 1e-3f);

    // Without drag the free z velocity has to stay at exactly what is set below.
    body->SetDrag(0);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // Velocity and torque are given along the frozen axes too, and must have no effect there.
    body->SetVelocity({3, 0, 1});
    body->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    float x = body->transform().position().x;
    Steps(5);
    EXPECT_FLOAT_EQ(body->transform().position().x, x);
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    EXPECT_EQ(body->angularVelocity(), Vector3(0.0f));

    // The frozen rotation has to be released first, or there would be no spin for the limit to cut
    // from 10 to 1.
    body->SetConstraints(RigidbodyConstraints::None);
    body->SetMaxAngularVelocity(1.0f);
    body->SetAngularVelocity({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 1.0f, 1e-3f);

    body->SetUseGravity(true);
    body->SetVelocity(Vector3(0.0f));
    // The fall of 4.5 m takes just under a second, and the rest is for coming to a stop.
    Seconds(2.0f);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodiesTest, KinematicBodyFollowsMovesAndPushesDynamicOnes) {
    Physics::SetGravity(Vector3(0.0f));
    auto* pusher = Box("Pusher", {0, 0, 0});
    auto* kin = pusher->GetComponent<RigidBody>();
    kin->SetKinematic(true);
    auto* crate = Box("Crate", {1.5f, 0, 0})->GetComponent<RigidBody>();
    for (int i = 1; i <= 25; ++i) {
        // The target moves 4 cm a step, up to x = 1. The pusher's front then is at 1.5, so a crate
        // pushed without overlap has its centre at 2.0; it started at 1.5 with half a metre of air
        // between them.
        kin->MovePosition({i * 0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(crate->transform().position().x, 1.9f); // shoved along in front of the pusher
    EXPECT_GT(crate->velocity().x, 0.5f);
    kin->AddForce({100, 0, 0}, ForceMode::VelocityChange); // forces do not move a kinematic body
    Steps(2);
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(BodiesTest, MovedByHandTeleportsTheBody) {
    Ground();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    Seconds(0.5f);
    // Ten metres in one step would be an enormous speed if it were taken as motion. The body is to
    // be put there instead, and stay at rest.
    ball->transform().SetPosition({10, 0.5f, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(ball->GetComponent<RigidBody>()->position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::length(ball->GetComponent<RigidBody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(BodiesTest, CentreOfMassAndInertiaFollowCollidersUntilSet) {
    auto* car = SceneObject::Create("Car");
    auto* body = car->AddComponent<RigidBody>();
    body->SetMass(6.0f);
    auto* hull = SceneObject::Create("Hull", car);
    hull->transform().SetLocalPosition({0, 1, 0});
    // The car has no collider of its own, so its mass properties come from the child, which sits 1
    // m up. They are read straight away, without a step in between.
    hull->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    EXPECT_NEAR(glm::distance(body->centerOfMass(), Vector3(0, 1, 0)), 0.0f, 1e-4f);
    Vector3 i = body->inertiaTensor();
    // A 2 × 1 × 4 box of 6 kg: m/12 (b² + c²) per axis, in some order of principal axes.
    std::vector<float> got{i.x, i.y, i.z},
        want{6.0f / 12 * (1 + 16), 6.0f / 12 * (4 + 16), 6.0f / 12 * (4 + 1)};
    // Expected are 8.5, 10 and 2.5. Both lists are sorted because which principal axis comes first
    // is not fixed.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], 0.05f);

    body->SetCenterOfMass({0, 0.2f, 0});
    // The rotation of the principal axes is set as well, as the one derived from the hull could
    // otherwise turn the values set next.
    body->SetInertiaTensorRotation(Quat::Identity());
    body->SetInertiaTensor({10, 20, 30});
    EXPECT_EQ(body->centerOfMass(), Vector3(0, 0.2f, 0));
    EXPECT_EQ(body->inertiaTensor(), Vector3(10, 20, 30));
    // The car stands unturned at the origin, so world and local centre are the same.
    EXPECT_NEAR(glm::distance(body->worldCenterOfMass(), Vector3(0, 0.2f, 0)), 0.0f, 1e-4f);
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
    EXPECT_NEAR(body->centerOfMass().y, 1.0f, 1e-4f);
    // Only the sum, 21, is compared, since it does not depend on the order of the axes.
    EXPECT_NEAR(body->inertiaTensor().x + body->inertiaTensor().y + body->inertiaTensor().z,
                want[0] + want[1] + want[2], 0.05f);
}

TEST_F(BodiesTest, SleepAndWake) {
    Ground();
    auto* body = Ball("Ball", {0, 0.5f, 0})->GetComponent<RigidBody>();
    Seconds(3.0f);
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    // A push wakes the body at once, before any step is run.
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body->IsSleeping());
    Steps(5);
    EXPECT_GT(body->transform().position().y, 0.6f);
}

TEST_F(BodiesTest, CollidersOnChildrenFormOneBodyAndBecomeStaticWhenTheBodyGoes) {
    Ground();
    auto* root = SceneObject::Create("Dumbbell");
    root->transform().SetPosition({0, 3, 0});
    auto* left = SceneObject::Create("L", root);
    left->transform().SetLocalPosition({-1, 0, 0});
    auto* leftBall = left->AddComponent<SphereCollider>();
    auto* right = SceneObject::Create("R", root);
    right->transform().SetLocalPosition({1, 0, 0});
    right->AddComponent<SphereCollider>();
    // The body comes after its children's colliders, so it has to gather those that already exist.
    auto* body = root->AddComponent<RigidBody>();
    EXPECT_EQ(leftBall->attachedRigidbody(), body);
    Seconds(2.0f);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);
    // The two balls keep their places relative to the root, so the left one is still at x = -1
    // after the landing.
    EXPECT_NEAR(left->transform().position().x, -1.0f, 0.05f);

    // Only the component goes; the objects and their colliders stay where they landed.
    engine.DestroyImmediate(body);
    EXPECT_EQ(leftBall->attachedRigidbody(), nullptr);
    auto* dropped = Ball("Dropped", {-1, 3, 0});
    Seconds(1.5f);
    // The left ball's top is at 1.0, and the dropped ball's centre comes to rest its radius of 0.5
    // above that.
    EXPECT_NEAR(dropped->transform().position().y, 1.5f, 0.05f); // rests on the now static left ball
}

// Each run makes its own engine, so this one is not a fixture test.
TEST(PhysicsDeterminism, SameInputsGiveTheSameRun) {
    auto run = [] {
        // The engine lives inside the lambda, so the first is gone before the second run makes its
        // own and neither sees the other's objects.
        Engine e;
        auto* g = SceneObject::Create("G");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            auto* o = SceneObject::Create("B");
            // Uneven offsets and turns make the boxes strike each other and tumble, which gives
            // any difference between the runs many chances to grow.
            o->transform().SetPosition({(i % 3) * 0.3f, 1 + i * 1.1f, (i % 2) * 0.2f});
            o->transform().SetRotation(Quat::Euler(i * 7.0f, i * 13.0f, 0));
            o->AddComponent<BoxCollider>();
            bodies.push_back(o->AddComponent<RigidBody>());
        }
        for (int i = 0; i < 200; ++i)
            e.Frame(kStep);
        std::vector<float> out;
        for (auto* b : bodies) {
            Vector3 p = b->transform().position();
            // The numbers are copied out because the bodies do not outlive the engine.
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    auto first = run();
    // The 36 values have to be exactly equal, with no tolerance: the smallest drift counts as a
    // failure.
    EXPECT_EQ(first, run());
}

} // namespace physics_test

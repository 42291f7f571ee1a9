/*
 * Drives bodies into triggers and each other and checks which contact callbacks arrive, how often
 * and with what data. Recorder components on both sides do the counting, and each check follows an
 * exact number of steps, so a report that comes a step late or twice shows up as a wrong count.
 * Gravity is off by default here, which keeps bodies on straight, predictable paths; tests that
 * need a fall turn it back on themselves.
 */
#include "PhysicsFixture.h"

namespace physics_test {

class ReportsTest : public PhysicsTest {
protected:
    void SetUp() override { Physics::SetGravity(Vector3(0.0f)); }

    SceneObject* Trigger(const Vector3& pos, const Vector3& size = Vector3(2.0f)) {
        auto* o = Box("Trigger", pos, size, 0);
        o->GetComponent<Collider>()->SetTrigger(true);
        return o;
    }
};

TEST_F(ReportsTest, BodyPassingThroughATriggerGetsExactEnterStayExitCounts) {
    auto* zone = Trigger(Vector3(0.0f));
    auto* zoneRec = zone->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 0, -3.05f});
    auto* ballRec = ball->AddComponent<Recorder>();
    ball->GetComponent<RigidBody>()->SetVelocity({0, 0, 5}); // 0.1 per step
    // These 70 steps carry the ball from -3.05 to about 3.95. After step 16 it is at -1.45, the
    // first place within reach, and after step 45 at 1.45, the last: one enter and 29 stays, then
    // the exit. The odd 0.05 keeps positions off the exact boundary, where rounding could change
    // the counts.
    Seconds(1.4f);
    // The centre is within 1.5 of the box centre (half size + radius) for 30 steps.
    for (auto* rec : {zoneRec, ballRec}) {
        EXPECT_EQ(rec->triggerEnter, 1);
        EXPECT_EQ(rec->triggerStay, 29);
        EXPECT_EQ(rec->triggerExit, 1);
        EXPECT_EQ(rec->collisionEnter, 0);
    }
    EXPECT_EQ(zoneRec->triggerOthers.front(), ball->GetComponent<Collider>());
    EXPECT_EQ(ballRec->triggerOthers.front(), zone->GetComponent<Collider>());
}

TEST_F(ReportsTest, BodyMovedIntoAnActiveTriggerAndTriggerSwitchedOnOverAStillBodyReportEntering) {
    auto* zone = Trigger(Vector3(0.0f));
    auto* zoneRec = zone->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {10, 0, 0});
    Steps(3);
    // The ball jumps into the zone without crossing its edge; the next step must still report it
    // as entering.
    ball->transform().SetPosition(Vector3(0.0f));
    Steps(1);
    EXPECT_EQ(zoneRec->triggerEnter, 1);

    auto* slab = Box("Slab", {0, 10, 0}, Vector3(2.0f), 0);
    auto* slabRec = slab->AddComponent<Recorder>();
    auto* still = Ball("Still", {0, 10, 0});
    still->GetComponent<RigidBody>()->SetKinematic(true);
    Steps(3);
    // A solid static box and a kinematic ball may overlap without any report, so the counts below
    // come from the switch to trigger alone.
    EXPECT_EQ(slabRec->triggerEnter + slabRec->collisionEnter, 0);
    slab->GetComponent<Collider>()->SetTrigger(true);
    Steps(2);
    EXPECT_EQ(slabRec->triggerEnter, 1);
    // Of the two steps after the switch, the first gives the enter and the second the stay.
    EXPECT_EQ(slabRec->triggerStay, 1);
    slab->GetComponent<Collider>()->SetTrigger(false);
    Steps(2);
    EXPECT_EQ(slabRec->triggerExit, 0); // switching back drops the overlap without an exit
    EXPECT_EQ(slabRec->triggerStay, 1);
}

TEST_F(ReportsTest, DeactivationSendsNoExitAndNothingReachesAnObjectDeactivatedEarlierInTheStep) {
    auto* zone = Trigger(Vector3(0.0f));
    auto* zoneRec = zone->AddComponent<Recorder>();
    auto* ball = Ball("Ball", Vector3(0.0f));
    auto* ballRec = ball->AddComponent<Recorder>();
    Steps(3);
    ASSERT_EQ(zoneRec->triggerEnter, 1);
    ball->SetActive(false);
    Steps(3);
    // Neither side hears of an exit when an object inside the zone is deactivated, so code that
    // tracks who is inside cannot rely on exits alone.
    EXPECT_EQ(zoneRec->triggerExit, 0);
    EXPECT_EQ(ballRec->triggerExit, 0);
    ball->SetActive(true);
    Steps(1);
    // Coming back while still inside the zone counts as a new entry.
    EXPECT_EQ(zoneRec->triggerEnter, 2);

    // Two bodies arrive in the same step; the first report switches the other body off.
    struct SwitchOffOthers : Component {
        std::vector<SceneObject*> bodies;
        void OnTriggerEnter(Collider* c) override {
            // The body that has just entered is spared, so whichever report comes first decides
            // who stays active.
            for (auto* b : bodies)
                if (b != c->sceneObject()) b->SetActive(false);
        }
    };
    auto* gate = Trigger({20, 0, 0});
    auto* a = Ball("A", {30, 0, 0});
    auto* b = Ball("B", {40, 0, 0});
    auto* recA = a->AddComponent<Recorder>();
    auto* recB = b->AddComponent<Recorder>();
    gate->AddComponent<SwitchOffOthers>()->bodies = {a, b};
    auto* gateRec = gate->AddComponent<Recorder>();
    // Both bodies spend one step outside the gate, so their arrival together in the next step is a
    // real entry.
    Steps(1);
    a->transform().SetPosition({20, 0, 0.3f});
    b->transform().SetPosition({20, 0, -0.3f});
    Steps(1);
    // Two entries were due, but the second body is already inactive when its turn comes, so its
    // report is dropped on both sides. Which of the two wins is left open, hence the sum here and
    // the comparison of active states below.
    EXPECT_EQ(recA->triggerEnter + recB->triggerEnter, 1);
    EXPECT_EQ(gateRec->triggerEnter, 1);
    EXPECT_NE(a->activeSelf(), b->activeSelf());
}

TEST_F(ReportsTest, ContactCarriesRelativeVelocityNormalAndImpulseForEachSide) {
    auto* prop = Box("Prop", Vector3(0.0f));
    auto* propRec = prop->AddComponent<Recorder>();
    auto* car = Box("Car", {-3, 0, 0}, Vector3(1.0f), 4.0f);
    auto* carRec = car->AddComponent<Recorder>();
    car->GetComponent<RigidBody>()->SetVelocity({10, 0, 0});
    // Stops at the first step with a report, so velocities are read right after the hit. The gap
    // of 2 closes at 0.2 per step, about 10 steps; 40 is a bound that keeps a missed contact from
    // looping forever.
    for (int i = 0; i < 40 && propRec->collisionEnter == 0; ++i)
        Steps(1);
    // Fatal checks, because front() on an empty vector is undefined.
    ASSERT_EQ(propRec->collisionEnter, 1);
    ASSERT_EQ(carRec->collisionEnter, 1);
    const Collision& p = propRec->enters.front();
    const Collision& c = carRec->enters.front();
    EXPECT_EQ(p.sceneObject(), car);
    EXPECT_EQ(p.rigidbody, car->GetComponent<RigidBody>());
    EXPECT_NEAR(p.relativeVelocity.x, 10.0f, 1e-3f); // the prop sees the car's velocity
    // Relative velocity is the other body's minus one's own, so the car sees 0 - 10.
    EXPECT_NEAR(c.relativeVelocity.x, -10.0f, 1e-3f);
    ASSERT_GT(p.contactCount(), 0);
    EXPECT_NEAR(p.GetContact(0).normal.x, 1.0f, 1e-3f); // from the car towards the prop
    EXPECT_NEAR(c.GetContact(0).normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(p.GetContact(0).thisCollider, prop->GetComponent<Collider>());
    EXPECT_GT(p.impulse.x, 0.0f);
    // Both sides get the same impulse with opposite signs, each seen as acting on the receiver.
    EXPECT_EQ(c.impulse, -p.impulse);
    // Momentum of the pair is kept: the impulse moved the prop by what the car lost.
    EXPECT_NEAR(prop->GetComponent<RigidBody>()->velocity().x * 1.0f, p.impulse.x, 0.05f * p.impulse.x);
}

// A ball put down touching a floor: leaving it is no collision, resting on it or pressing into it is.
TEST_F(ReportsTest, ATouchWhileDrawingApartIsNoCollision) {
    const struct {
        float vy;
        int enters;
    } cases[] = {{12.0f, 0}, {0.0f, 1}, {-3.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vy);
        auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
        // The ball's radius of 0.5 puts its lowest point exactly on the floor's surface at y = 0,
        // so the vertical speed alone decides the outcome.
        auto* ball = Ball("Ball", {0, 0.5f, 0});
        auto* rec = ball->AddComponent<Recorder>();
        ball->GetComponent<RigidBody>()->SetVelocity({0, c.vy, 0});
        Steps(1);
        EXPECT_EQ(rec->collisionEnter, c.enters);
        Destroy(ball);
        Destroy(floor);
        // Runs the removal through a step before the next case builds its floor and ball in the
        // same place.
        Steps(1);
    }
}

TEST_F(ReportsTest, ReportsReachTheColliderObjectAndItsBodyObject) {
    Physics::SetGravity({0, -9.81f, 0});
    Ground();
    auto* root = SceneObject::Create("Root");
    root->transform().SetPosition({0, 2, 0});
    root->AddComponent<RigidBody>();
    auto* rootRec = root->AddComponent<Recorder>();
    // The body is on the root and the collider on its child; one landing must reach the recorders
    // of both, once each.
    auto* part = SceneObject::Create("Part", root);
    part->AddComponent<SphereCollider>();
    auto* partRec = part->AddComponent<Recorder>();
    // The fall of 1.5 takes about 0.55 seconds, which leaves plenty of steps resting on the ground
    // for the stay count.
    Seconds(1.5f);
    EXPECT_EQ(rootRec->collisionEnter, 1);
    EXPECT_EQ(partRec->collisionEnter, 1);
    EXPECT_GT(rootRec->collisionStay, 0);
    EXPECT_EQ(rootRec->enters.front().sceneObject()->name(), "Ground");
}

TEST_F(ReportsTest, LayerMatrixAndIgnoredPairsLetBodiesPassWithoutReports) {
    Physics::SetGravity({0, -9.81f, 0});
    int small = LayerMask::NameToLayer("SmallDynamic");
    int big = LayerMask::NameToLayer("BigDynamic");
    int terrain = LayerMask::NameToLayer("Terrain");
    // The arguments are given in one order, and the checks below expect the rule to hold in both,
    // without affecting small against small.
    Physics::IgnoreLayerCollision(small, big);
    struct Case {
        const char* what;
        int ballLayer, floorLayer;
        bool ignorePair, passes;
        SceneObject* ball = nullptr;
        SceneObject* floor = nullptr;
    } cases[] = {
        {"collides", 0, terrain, false, false},
        {"layers ignored", small, big, false, true},
        {"pair ignored", 0, 0, true, true},
    };
    float x = 0;
    for (auto& c : cases) {
        c.floor = Box("Floor", {x, -0.5f, 0}, {2, 1, 2}, 0);
        c.floor->SetLayer(c.floorLayer);
        c.ball = Ball("Ball", {x, 1, 0});
        c.ball->SetLayer(c.ballLayer);
        c.ball->AddComponent<Recorder>();
        if (c.ignorePair)
            Physics::IgnoreCollision(c.ball->GetComponent<Collider>(), c.floor->GetComponent<Collider>());
        x += 10;
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(small, big));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(big, small));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(small, small));
    Seconds(1.0f);
    for (auto& c : cases) {
        // A ball that passes falls about 4.9 in the second, to near -3.9, while a stopped one
        // rests at 0.5.
        EXPECT_EQ(c.ball->transform().position().y < -1.0f, c.passes) << c.what;
        EXPECT_EQ(c.ball->GetComponent<Recorder>()->collisionEnter, c.passes ? 0 : 1) << c.what;
    }
    // A pair switched back on touches again.
    auto& resting = cases[0];
    Physics::IgnoreCollision(resting.ball->GetComponent<Collider>(), resting.floor->GetComponent<Collider>());
    // One step with the pair ignored ends the resting contact, so the next landing can count as a
    // new enter.
    Steps(1);
    EXPECT_TRUE(Physics::GetIgnoreCollision(resting.ball->GetComponent<Collider>(),
                                            resting.floor->GetComponent<Collider>()));
    Physics::IgnoreCollision(resting.ball->GetComponent<Collider>(), resting.floor->GetComponent<Collider>(),
                             false);
    resting.ball->transform().SetPosition({0, 1, 0});
    // Clears the speed gained while the floor was ignored, so the ball starts its second drop from
    // rest.
    resting.ball->GetComponent<RigidBody>()->SetVelocity(Vector3(0.0f));
    Seconds(1.0f);
    EXPECT_NEAR(resting.ball->transform().position().y, 0.5f, 0.05f);
    // One enter from the first landing and one from the second.
    EXPECT_EQ(resting.ball->GetComponent<Recorder>()->collisionEnter, 2);
}

} // namespace physics_test

/*
 * Builds a four-wheeled car in a physics scene and checks how its wheel colliders carry, drive,
 * brake and steer it. Each test lays down a surface, calls MakeCar, and lets simulated time pass
 * so the springs settle before it measures. Drive writes the wheel inputs, which stay in force
 * over the following steps until it is called again. Results are read from the body, the car's
 * transform and the wheels themselves, with tolerances that leave room for spring travel and tyre
 * slip.
 */
#include "PhysicsFixture.h"

#include "platform/physics/WheelCollider.h"

namespace physics_test {

class WheelsTest : public PhysicsTest {
protected:
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels; // front left, front right, rear left, rear right

    // Call it once per test: wheels are appended, not replaced, and each TEST_F gets a fresh
    // fixture with an empty list.
    void MakeCar(const Vector3& pos, const Quaternion& rot = Quat::Identity()) {
        car = SceneObject::Create("Car");
        car->transform().SetPositionAndRotation(pos, rot);
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
        body = car->AddComponent<RigidBody>();
        body->SetMass(1500.0f);
        body->SetCenterOfMass({0, -0.2f, 0});
        // The order matters, since Drive steers by index: the first two positions, at z = +1.4,
        // are the front axle.
        for (Vector3 p : {Vector3(-0.9f, 0, 1.4f), Vector3(0.9f, 0, 1.4f), Vector3(-0.9f, 0, -1.4f),
                          Vector3(0.9f, 0, -1.4f)}) {
            auto* w = SceneObject::Create("Wheel", car);
            w->transform().SetLocalPosition(p);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.35f);
            wheels.push_back(wheel);
        }
    }
    // Every call overwrites all three inputs, so leaving out steer straightens the front wheels
    // again.
    void Drive(float motor, float brake, float steer = 0) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->motorTorque = motor;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }
    // Signed, so rolling backwards gives a negative value, and sideways sliding adds nothing.
    float ForwardSpeed() const { return Vec3::Dot(body->velocity(), car->transform().forward()); }
};

TEST_F(WheelsTest, CarRestsOnItsSuspensionAndReportsTheGround) {
    auto* ground = Ground();
    MakeCar({0, 0.6f, 0});
    Seconds(2.0f);
    // Rest: the springs carry the weight with the wheels hanging on them.
    EXPECT_NEAR(car->transform().position().y, 0.395f, 0.03f);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
        // Each wheel bears a quarter of the weight: 1500 * 9.81 / 4 is about 3679 N.
        EXPECT_NEAR(hit.force, 1500.0f * 9.81f / 4, 300.0f);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, 0.35f, 0.02f); // the wheel touches the ground
        EXPECT_EQ(w->attachedRigidbody(), body);
    }
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.01f);
}

TEST_F(WheelsTest, MotorAcceleratesBrakesStopAndSteeringTurnsACircle) {
    Ground({400, 1, 400});
    MakeCar({0, 0.45f, 0});
    Seconds(1.0f);
    Drive(600.0f, 0);
    Seconds(3.0f);
    float speed = ForwardSpeed();
    EXPECT_GT(speed, 5.0f);
    EXPECT_LT(std::fabs(car->transform().position().x), 0.2f); // straight ahead
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
    // Rolling without slip, 7 m/s on a 0.35 m radius is 20 rad/s, or about 191 rpm; the margin of
    // 30 allows for some slip.
    EXPECT_NEAR(wheels[0]->rpm(), speed / 0.35f * 60 / (2 * Mathf::PI), 30.0f);

    Drive(0, 800000.0f); // the brake torque the vehicles use
    Seconds(3.0f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_GT(car->transform().up().y, 0.99f);
    EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 1.0f);

    Drive(400.0f, 0, 20.0f);
    Vector3 start = car->transform().position();
    float turned = 0, farthest = 0;
    Vector3 lastForward = car->transform().forward();
    for (int i = 0; i < 1500 && turned < 400.0f; ++i) {
        Steps(1);
        Vector3 f = car->transform().forward();
        // Small per-step angles are summed because a single signed angle against the start wraps
        // at 180 degrees and could not show a full turn.
        turned += Vec3::SignedAngle(lastForward, f, Vec3::up);
        lastForward = f;
        farthest = std::max(farthest, Vec3::Distance(start, car->transform().position()));
        // Past 6 m/s the motor is cut for the rest of the loop and the car coasts, still steering.
        if (ForwardSpeed() > 6.0f) Drive(0, 0, 20.0f);
    }
    EXPECT_GE(turned, 360.0f);  // right turn for a positive steer
    // A 2.8 m wheelbase at 20 degrees gives a radius near 2.8 / tan(20) = 7.7 m, so an ideal
    // circle reaches about 15.4 m from its start.
    EXPECT_LT(farthest, 25.0f); // a circle, not a drift away
    EXPECT_GT(car->transform().up().y, 0.95f);
}

TEST_F(WheelsTest, BrakedCarRestsWithoutDriftOnASlope) {
    auto* slope = SceneObject::Create("Slope");
    slope->transform().SetRotation(Quat::Euler(-12, 0, 0)); // rises towards +z
    slope->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    Quaternion tilt = slope->transform().rotation();
    // The offset is turned with the slope: half the box's thickness reaches its surface, then 0.45
    // m of clearance along the normal.
    MakeCar(tilt * Vector3(0, 0.5f + 0.45f, 0), tilt);
    Drive(0, 800000.0f);
    Seconds(2.0f);
    // Taken after two seconds so that the springs' settling is not counted as drift.
    Vector3 settled = car->transform().position();
    Seconds(5.0f);
    EXPECT_LT(Vec3::Distance(settled, car->transform().position()), 0.01f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);

    Drive(0, 0); // brakes off: it rolls down
    // A car that has stood still may be asleep, and waking it makes sure the released brakes take
    // effect.
    body->WakeUp();
    Seconds(2.0f);
    EXPECT_LT(car->transform().position().z, settled.z - 1.0f);
}

TEST_F(WheelsTest, RadiusChangesAtRunTimeAndAWheelInTheAirSpinsFreely) {
    Ground();
    MakeCar({0, 0.45f, 0});
    Seconds(1.0f);
    float y = car->transform().position().y;
    for (auto* w : wheels)
        w->SetRadius(0.5f);
    Seconds(1.0f);
    // The load is unchanged, so the springs sit as before and the car rises by the radius
    // difference, 0.5 - 0.35.
    EXPECT_NEAR(car->transform().position().y, y + 0.15f, 0.03f);

    car->transform().SetPosition({0, 5, 0});
    // Without gravity or leftover velocity the car stays at y = 5, which the millimetre check on
    // the wheel's height relies on.
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(0.0f));
    Drive(100.0f, 0);
    Steps(10);
    EXPECT_FALSE(wheels[0]->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_GT(wheels[0]->rpm(), 10.0f);
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 5.0f - wheels[0]->suspensionDistance, 1e-3f); // hanging at full travel
}

} // namespace physics_test

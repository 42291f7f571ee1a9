/*
 * Builds small jointed scenes, lets them run and checks where the bodies end up, so what is tested
 * is the simulated behaviour of a joint and not its stored settings. A test adds the joint to the
 * object that is to be held, sets anchor, connected body and limits, advances time with Seconds,
 * then reads transforms or joint state. The hinge and the slider are given no connected body and
 * are expected to stay at a fixed place in the world. The breaking test also counts calls of the
 * joint's own event.
 */
#include "PhysicsFixture.h"

#include "platform/physics/Joint.h"

namespace physics_test {

using JointsTest = PhysicsTest;

TEST_F(JointsTest, RagdollChainOfConeTwistJointsHoldsTogetherWhenDropped) {
    Ground();
    std::vector<SceneObject*> bones;
    for (int i = 0; i < 5; ++i) {
        auto* bone = SceneObject::Create("Bone" + std::to_string(i));
        bone->transform().SetPosition({i * 0.5f, 4, 0});
        auto* cap = bone->AddComponent<CapsuleCollider>();
        cap->SetDirection(0);
        cap->SetRadius(0.1f);
        cap->SetHeight(0.5f);
        bone->AddComponent<RigidBody>()->SetMass(5.0f);
        // The first bone has nothing to hang on. bones.back() is still the previous bone here
        // because push_back comes last in the loop. Bones stand 0.5 apart, so for bone 1 at x =
        // 0.5 the anchor at -0.25 falls on x = 0.25, the right end of bone 0.
        if (i > 0) {
            auto* joint = bone->AddComponent<ConeTwistJoint>();
            joint->SetAnchor({-0.25f, 0, 0});
            joint->SetConnectedBody(bones.back()->GetComponent<RigidBody>());
            joint->SetLimits(30, 30, 10);
        }
        bones.push_back(bone);
    }
    bones.front()->GetComponent<RigidBody>()->AddTorque({0, 0, 20}, ForceMode::VelocityChange);
    Seconds(4.0f);
    for (int i = 1; i < 5; ++i) {
        auto* a = bones[static_cast<size_t>(i - 1)];
        auto* b = bones[static_cast<size_t>(i)];
        Vector3 endA = a->transform().TransformPoint({0.25f, 0, 0});
        Vector3 startB = b->transform().TransformPoint({-0.25f, 0, 0});
        // Both points start at the same place, so this distance is how far the solver let the
        // joint drift apart.
        EXPECT_LT(Vec3::Distance(endA, startB), 0.03f) << "joint " << i;
        // Swing is held near its limit: neighbouring bones never fold over.
        float bend = Vec3::Angle(a->transform().right(), b->transform().right());
        EXPECT_LT(bend, 60.0f) << "joint " << i;
        EXPECT_GT(b->transform().position().y, 0.0f);
        EXPECT_LT(b->transform().position().y, 0.5f); // it came down
    }
}

TEST_F(JointsTest, HingeTurnsOnlyAboutItsAxisWithinLimitsChangedAtRunTime) {
    Physics::SetGravity(Vector3(0.0f));
    auto* door = Box("Door", {0.5f, 0, 0}, {1, 2, 0.1f});
    auto* hinge = door->AddComponent<HingeJoint>();
    // The door's centre is at x = 0.5, so this anchor puts the pivot on the world origin; the
    // pivot's length below is therefore its drift.
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis(Vec3::up);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 30, 0});
    auto* body = door->GetComponent<RigidBody>();
    body->SetAngularDrag(0);
    Steps(1);
    body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange); // the hinge holds it in place
    Seconds(1.0f);
    // At 3 radians per second a free door would turn about 172 degrees in this second, so an angle
    // near 30 means the limit stopped it. The magnitude is compared, which leaves the sign
    // convention of angle() open.
    EXPECT_NEAR(std::fabs(hinge->angle()), 30.0f, 3.0f);
    Vector3 pivot = door->transform().TransformPoint({-0.5f, 0, 0});
    EXPECT_LT(glm::length(pivot), 0.02f);
    EXPECT_NEAR(door->transform().up().y, 1.0f, 1e-3f);

    // The limits change on a hinge already in use; passing 60 degrees shows that the old stop at
    // 30 no longer acts.
    hinge->SetLimits({-90, 90, 0});
    body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Seconds(1.0f);
    EXPECT_GT(std::fabs(hinge->angle()), 60.0f);
}

TEST_F(JointsTest, JointsBreakWhenPulledHarderThanTheirLimit) {
    struct Case {
        bool spring;
        float breakForce;
        bool breaks;
    } cases[] = {{false, 50.0f, true}, {false, 1e6f, false}, {true, 50.0f, true}, {true, 1e6f, false}};
    float x = 0;
    for (auto& c : cases) {
        auto* anchor = Box("Anchor", {x, 10, 0}, Vector3(1.0f));
        anchor->GetComponent<RigidBody>()->SetKinematic(true);
        // Under gravity of 9.81 a mass of 20 pulls with about 196, well over a break force of 50
        // and far below 1e6.
        auto* weight = Box("Weight", {x, 9, 0}, Vector3(0.5f), 20.0f);
        Joint* joint = nullptr;
        if (c.spring) {
            auto* s = weight->AddComponent<SpringJoint>();
            s->spring = 2000.0f;
            s->damper = 50.0f;
            joint = s;
        } else {
            joint = weight->AddComponent<FixedJoint>();
        }
        joint->SetConnectedBody(anchor->GetComponent<RigidBody>());
        joint->SetBreakForce(c.breakForce);
        int broken = 0;
        joint->jointBreak.Add([&broken](float) { ++broken; });
        Seconds(1.0f);
        EXPECT_EQ(broken, c.breaks ? 1 : 0) << c.spring << " " << c.breakForce;
        EXPECT_EQ(weight->GetComponent<Joint>() == nullptr, c.breaks);
        // A released weight falls about 4.9 in one second, from 9 to roughly 4, while a held one
        // stays near its start; 7 separates the two.
        EXPECT_EQ(weight->transform().position().y < 7.0f, c.breaks) << c.spring << " " << c.breakForce;
        // Earlier cases stay in the scene, so each new pair gets its own column.
        x += 5;
    }
}

TEST_F(JointsTest, ConfigurableJointLocksChosenAxes) {
    Physics::SetGravity(Vector3(0.0f));
    auto* slider = Box("Slider", Vector3(0.0f));
    auto* joint = slider->AddComponent<ConfigurableJoint>();
    joint->yMotion = joint->zMotion = JointMotion::Locked;
    joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Locked;
    joint->xMotion = JointMotion::Limited;
    joint->linearLimit = 1.0f;
    // The modes and the limit are plain fields, so this call comes after the last of them is set
    // and before any step runs.
    joint->ApplySettings();
    slider->GetComponent<RigidBody>()->SetVelocity({3, 3, 3});
    slider->GetComponent<RigidBody>()->SetAngularVelocity({2, 2, 2});
    Seconds(1.0f);
    Vector3 p = slider->transform().position();
    // At speed 3 a free slider would be at 3 after one second; it has to stop at the limit of 1.
    EXPECT_NEAR(p.x, 1.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
    // The dot product with identity is the cosine of half the turn, so 0.999 allows about 5
    // degrees in total.
    EXPECT_GT(Quat::Dot(slider->transform().rotation(), Quat::Identity()), 0.999f);
}

} // namespace physics_test

/*
 * Checks what an animator does to its object: moving and turning it by root motion, running IK
 * passes, finding bones and writing key poses to them. Root motion goes to the object itself
 * unless an enabled receiver component takes it over. IK targets are set from callbacks during a
 * frame and read back afterwards. The expected positions and angles follow from the rate of the
 * clip and the time stepped.
 */
#include "AnimatorFixture.h"

#include "platform/core/Transform.h"

using namespace animtest;

namespace {

using RootMotionAndBonesTest = AnimatorTest;

// One looping state whose clip moves along local Z in units per second and turns in degrees per
// second. The loop lets a test run for as long as it likes without the motion ending.
std::shared_ptr<AnimatorController> Walking(float speed, float turnRate) {
    auto walk = Clip("walk", 1.0f, true);
    walk->SetRootMotion({0, 0, speed}, turnRate);
    return AnimatorControllerBuilder("Walk").Layer("Base").State("Walk", walk).Build();
}

// Compares each axis with a tolerance, since the positions are sums of many small float steps.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(RootMotionAndBonesTest, RootMotionMovesTheOwnerByClipSpeedTimesTimeAlongItsFacing) {
    body->transform().SetPosition({1, 0, 1});
    body->transform().SetEulerAngles({0, 90, 0}); // facing +X
    auto* a = Attach(Walking(2.0f, 0.0f));
    // Half a second at 2 units per second is 1 unit, taken along X because of the turn. The delta
    // is that of the last frame alone, 2 * 0.1 = 0.2.
    Frames(5);
    ExpectNear(body->transform().position(), {2, 0, 1});
    ExpectNear(a->deltaPosition(), {0.2f, 0, 0});
    ExpectNear(a->velocity(), {2, 0, 0});

    // The animator speed scales root motion too: half the speed adds 0.5 and not 1.
    a->speed = 0.5f;
    Frames(5);
    ExpectNear(body->transform().position(), {2.5f, 0, 1});

    a->applyRootMotion = false;
    Frames(5);
    ExpectNear(body->transform().position(), {2.5f, 0, 1});
    ExpectNear(a->deltaPosition(), {0.1f, 0, 0}); // still measured for whoever wants it
}

TEST_F(RootMotionAndBonesTest, TurnRateTurnsTheOwner) {
    Attach(Walking(0.0f, 90.0f));
    // 90 degrees per second for 0.5 s gives 45.
    Frames(5);
    EXPECT_NEAR(body->transform().eulerAngles().y, 45.0f, 1e-3f);
}

// Sums up what the animator hands over without moving the body, so the test can see whether the
// animator still moves it as well.
struct Motor : Component, RootMotionReceiver {
    int calls = 0;
    Vector3 total{0.0f};
    Quaternion lastRoot{1, 0, 0, 0};
    void OnRootMotion(Animator& a) override {
        // Counts the steps, as the callback comes once for each animator step and not once for
        // each frame.
        ++calls;
        total += a.deltaPosition();
        lastRoot = a.rootRotation();
    }
};

TEST_F(RootMotionAndBonesTest, ReceiverTakesOverRootMotionAndPhysicsModeStepsWithThePhysics) {
    auto* motor = body->AddComponent<Motor>();
    auto* a = Attach(Walking(2.0f, 90.0f));
    Frames(5);
    EXPECT_EQ(motor->calls, 5);
    // Five steps of 0.2 lie straight along Z in spite of the turn rate, because nobody turns the
    // body.
    ExpectNear(motor->total, {0, 0, 1});
    ExpectNear(body->transform().position(), {0, 0, 0}); // the receiver moves the body, not the animator
    // For the same reason the root rotation does not build up: it is the body's unchanged facing
    // plus one step of 90 * 0.1 = 9 degrees.
    EXPECT_NEAR(Quat::EulerAngles(motor->lastRoot).y, 9.0f, 1e-3f);

    a->updateMode = Animator::UpdateMode::Physics;
    motor->calls = 0;
    motor->total = Vector3(0.0f);
    Frames(1); // 0.1 s: five physics steps of 0.02 s
    EXPECT_EQ(motor->calls, 5);
    ExpectNear(motor->total, {0, 0, 0.2f});
    // The delta belongs to the last physics step alone, 2 * 0.02 = 0.04, while the total covers
    // all five.
    ExpectNear(a->deltaPosition(), {0, 0, 0.04f});

    motor->SetEnabled(false); // a disabled receiver takes nothing over
    Frames(1);
    EXPECT_EQ(motor->calls, 5);
    // Without an enabled receiver the animator moves the body again. The path is about 0.2 long
    // and bends a little with the turn, so only a lower bound is checked.
    EXPECT_GT(body->transform().position().z, 0.1f);
}

// Counts the IK callbacks of the state it is attached to. The counter belongs to the test and must
// outlive the animator's last pass.
struct IKCounter : StateScript {
    int* count;
    explicit IKCounter(int* c) : count(c) {}
    void OnStateIK(Animator&, const AnimStateInfo& state, int layer) override {
        EXPECT_TRUE(state.IsName("Hold"));
        EXPECT_EQ(layer, 2);
        ++*count;
    }
};

// Records which layers ran an IK pass and, while set is true, renews the same targets in each of
// them.
struct IKUser : Component, IKReceiver {
    bool set = true;
    std::vector<int> layers;
    void OnIKPass(Animator& a, int layer) override {
        layers.push_back(layer);
        // Leaves after noting the layer, so a pass takes place without any targets being given.
        if (!set) return;
        a.SetLookAtPosition({0, 1.7f, 5});
        // The 2.5 is deliberately out of range, to be cut down to 1 when read back as the head
        // weight.
        a.SetLookAtWeight(1, 0.2f, 2.5f, 0, 0.5f);
        a.SetIKPosition(IKGoal::LeftHand, {0.3f, 1.2f, 0.5f});
        a.SetIKPositionWeight(IKGoal::LeftHand, 1);
        a.SetIKHintPosition(IKHint::LeftElbow, {0.4f, 1.0f, 0});
        a.SetIKHintPositionWeight(IKHint::LeftElbow, 0.5f);
    }
};

TEST_F(RootMotionAndBonesTest, IKTargetsAreRecordedInTheIKPassOfLayersThatHaveOne) {
    auto* user = body->AddComponent<IKUser>();
    int stateIK = 0;
    // Layers 0 and 2 ask for an IK pass and layer 1 does not, so the receiver must hear of 0 and 2
    // only. The script sits on Hold and is called for its own layer alone.
    auto* a = Attach(AnimatorControllerBuilder("IK")
                         .Layer("Base")
                         .IKPass()
                         .State("A")
                         .Layer("Face")
                         .State("Blink")
                         .Layer("Arms")
                         .IKPass()
                         .State("Hold")
                         .Script<IKCounter>(&stateIK)
                         .Build());
    Frames(1);
    EXPECT_EQ(user->layers, (std::vector<int>{0, 2}));
    EXPECT_EQ(stateIK, 1);
    ExpectNear(a->lookAt().position, {0, 1.7f, 5});
    EXPECT_FLOAT_EQ(a->lookAt().weight, 1.0f);
    EXPECT_FLOAT_EQ(a->lookAt().headWeight, 1.0f); // weights are fractions
    EXPECT_FLOAT_EQ(a->lookAt().bodyWeight, 0.2f);
    ExpectNear(a->GetIKPosition(IKGoal::LeftHand), {0.3f, 1.2f, 0.5f});
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(IKGoal::LeftHand), 1.0f);
    // Only a position was given for the hand, and its rotation keeps no weight.
    EXPECT_FLOAT_EQ(a->GetIKRotationWeight(IKGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(IKHint::LeftElbow), 0.5f);

    user->set = false; // targets not renewed in a pass fall back to no weight
    Frames(1);
    EXPECT_FLOAT_EQ(a->lookAt().weight, 0.0f);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(IKGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(IKHint::LeftElbow), 0.0f);
}

TEST_F(RootMotionAndBonesTest, BonesAreFoundByNameAndThroughTheAvatar) {
    auto* rig = SceneObject::Create("metarig", body);
    auto* hips = SceneObject::Create("hips", rig);
    auto* spine = SceneObject::Create("spine", hips);
    auto* a = Attach(Walking(0, 0));
    EXPECT_EQ(a->FindBone("spine"), &spine->transform());
    EXPECT_EQ(a->FindBone("tail"), nullptr);
    EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), nullptr); // no avatar, no human bones
    EXPECT_FALSE(a->isHuman());
    a->SetAvatar(Avatar::Humanoid());
    EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), &hips->transform());
    // The avatar knows the hand, but the rig has no bone for it, so the answer is null.
    EXPECT_EQ(a->GetBoneTransform(HumanBone::LeftHand), nullptr);

    // A bone moved to another rig is no longer this animator's; a new one of that name is found.
    auto* other = SceneObject::Create("Other");
    // The bone was found before the move, so this also shows that an earlier result is not handed
    // out once it has gone stale.
    spine->SetParent(other);
    EXPECT_EQ(a->FindBone("spine"), nullptr);
    auto* spine2 = SceneObject::Create("spine", hips);
    EXPECT_EQ(a->FindBone("spine"), &spine2->transform());
}

// Keys hold a rotation and optionally a position. The arm has rotation keys only, so it must keep
// the position set here, while the hips move between heights of 1 and 2.
TEST_F(RootMotionAndBonesTest, KeyPosesAreWrittenToBonesAndBlendedByTransitions) {
    auto* hips = SceneObject::Create("hips", body);
    auto* arm = SceneObject::Create("upper_arm.L", hips);
    arm->transform().SetLocalPosition({0, 0.5f, 0});
    auto raise = Clip("raise", 1.0f);
    raise->AddBoneKey("upper_arm.L", 0.0f, Quat::Identity())
        .AddBoneKey("upper_arm.L", 1.0f, Quat::Euler(0, 90, 0))
        .AddBoneKey("hips", 0.0f, Quat::Identity(), {0, 1, 0})
        .AddBoneKey("hips", 1.0f, Quat::Identity(), {0, 2, 0});
    auto hold = Clip("hold", 1.0f);
    // A single key holds its value for the whole clip, so B keeps the hips at 0.
    hold->AddBoneKey("hips", 0.0f, Quat::Identity(), {0, 0, 0});
    auto* a = Attach(AnimatorControllerBuilder("Pose")
                         .Trigger("Drop")
                         .Layer("Base")
                         .State("A", raise)
                         .State("B", hold)
                         .Transition("A", "B")
                         .If("Drop")
                         .Duration(1.0f)
                         .Build());
    // Two frames of 0.25 s reach the middle of the clip: half of 90 degrees, and halfway from 1 to
    // 2.
    Frames(2, 0.25f);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 45.0f, 1e-3f);
    ExpectNear(arm->transform().localPosition(), {0, 0.5f, 0}); // rotation keys only
    ExpectNear(hips->transform().localPosition(), {0, 1.5f, 0});

    a->SetTrigger("Drop");
    Frames(1, 0.25f); // enters the blend
    Frames(1, 0.25f); // a quarter of it: raise at 1.0 (y 2), hold at 0
    EXPECT_TRUE(a->IsInTransition(0));
    // Three quarters of 2 and a quarter of 0 make 1.5. Without the blend the hips would be at 2,
    // the end of the raise clip.
    ExpectNear(hips->transform().localPosition(), {0, 1.5f, 0});
}

} // namespace

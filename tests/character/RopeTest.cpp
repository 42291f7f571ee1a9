/*
 * Fires the hero's rope through the motor and follows what the shot leads to. The camera decides
 * what is hit: a wall makes the hero fly to it and climb, a loose thing or person is pulled in
 * after a delay, and anything else is a miss that is drawn and retracted. Each test places a
 * target, aims, presses the rope input for one step, then compares the motor's shot state with the
 * state of the drawn rope. A cooldown separates shots, so a second shot has to be preceded by a
 * wait.
 */
#include "BodyFixture.h"

#include "character/Human.h"
#include "character/Rope.h"
#include "city/HumanoidStatusNPC.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/graphics/Camera.h"

#include <cmath>
#include <functional>
#include <string>

namespace herotest {

namespace {

using Shot = AnimationController::RopeShootState;

// A person whose ragdoll is one body where he stood.
struct Person : Human {
    // Hands the new body back through the reference parameter and switches the standing person
    // off, so the pull has to act on the ragdoll. The counter lets a test tell one swap from none
    // or several.
    void ReplaceOnRagdoll(bool, SceneObject*& ragdoll, bool) override {
        ragdoll = SceneObject::Create("PersonRagdoll");
        ragdoll->transform().SetPosition(transform().position());
        ragdoll->AddComponent<RigidBody>()->SetMass(60);
        ragdoll->AddComponent<SphereCollider>()->SetRadius(0.3f);
        lastRagdoll = ragdoll;
        ++swaps;
        sceneObject()->SetActive(false);
    }
    SceneObject* lastRagdoll = nullptr;
    int swaps = 0;
};

// An NPC whose ragdoll is its hips alone.
struct Npc : HumanoidStatusNPC {
    // Keeps the wake-up flag for the test, and leaves the new body to be fetched through
    // GetRagdollHips, since this overload has no ragdoll parameter to return it in.
    void ReplaceOnRagdoll(bool canWakeUp, const Vector3&) override {
        awake = canWakeUp;
        hips = SceneObject::Create("hips");
        hips->transform().SetPosition(transform().position());
        hips->AddComponent<RigidBody>()->SetMass(60);
        hips->AddComponent<SphereCollider>()->SetRadius(0.3f);
        sceneObject()->SetActive(false);
    }
    SceneObject* GetRagdollHips() const override { return hips; }
    SceneObject* hips = nullptr;
    bool awake = false;
};

} // namespace

class RopeTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        motor->useRope = true;
        motor->EnableClimbWalls = true;
        rope = hero->GetComponentInChildren<Rope>();
        auto* eye = SceneObject::Create("Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Camera>();
        Seconds(0.6f); // past the first cooldown
    }
    void LookAt(const Vector3& from, const Vector3& at) {
        camera->transform().SetPosition(from);
        camera->transform().LookAt(at);
    }
    // Holds the input for a single step, so one call is one press. The shot is taken within that
    // step, which lets the tests check the motor's state right after the call.
    void Shoot() {
        brain->input.shootRope = true;
        Steps(1);
        brain->input.shootRope = false;
    }

    Rope* rope = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RopeTest, ForceScalePullsBetweenAboutOneAndNinetyNineMetres) {
    struct Case {
        float distance, scale;
    };
    // The five cases fit d * (100 - d) / 100 - 1: at 50 m that is 25 - 1 = 24, at 10 m it is 9 - 1
    // = 8, and both 0 and 100 m give -1. The curve crosses zero near 1.01 and 98.99 m, which the
    // three checks below bracket from both sides.
    for (const Case c : {Case{50, 24}, Case{10, 8}, Case{100, -1}, Case{1, -0.01f}, Case{0, -1}})
        EXPECT_NEAR(AnimationController::ForceScale(c.distance), c.scale, 1e-4f) << c.distance;
    EXPECT_GT(AnimationController::ForceScale(1.02f), 0.0f);
    EXPECT_GT(AnimationController::ForceScale(98.98f), 0.0f);
    EXPECT_LT(AnimationController::ForceScale(99.5f), 0.0f);
}

TEST_F(RopeTest, AWallShotLiftsTheHeroFliesHimThereAndHangsHimOnIt) {
    StaticBox("Tower", {0, 10, 21}, {12, 20, 2}, "ComplexStaticObject");
    LookAt({0, 1.6f, -0.5f}, {0, 6, 20});
    // Read before the shot, because the shot's cost and the jump's cost are both taken within the
    // step that fires it.
    const float stamina = player->stats.stamina.Current;
    Shoot();
    EXPECT_EQ(motor->CurrentRopeState(), Shot::FlyStarting);
    EXPECT_TRUE(motor->IsRopeFlying());
    EXPECT_FALSE(body->useGravity());
    // The lift off the ground is a jump, with its own cost.
    EXPECT_NEAR(player->stats.stamina.Current, stamina - motor->StaminaCost - player->StaminaPerJump, 0.5f);
    // The motor stores the point to fly to, and adding targetOffset gives back the point on the
    // wall. The tower is centred at z = 21 and is 2 deep, so its near face is at z = 20.
    const Vector3 hit = motor->RopeTarget().point + motor->targetOffset;
    EXPECT_NEAR(hit.z, 20.0f, 1e-3f);
    // The drawn rope goes to the wall itself, the flight to a metre below it.
    EXPECT_EQ(rope->state, RopeNamespace::State::increasing);
    EXPECT_LT(Vec3::Distance(rope->StaticTarget(), hit), 1e-3f);
    Seconds(0.3f);
    EXPECT_EQ(motor->CurrentRopeState(), Shot::FlyStarting);
    EXPECT_GT(body->position().y, 1.5f);
    // The lift is still running 0.3 s after the shot and must turn into flight within another 0.3
    // s. StepUntil stops at the change, so the exact moment is left open.
    ASSERT_TRUE(StepUntil([&] { return motor->CurrentRopeState() == Shot::Flying; }, 0.3f));
    EXPECT_TRUE(motor->FlyCameraEnabled());
    ASSERT_TRUE(StepUntil([&] { return motor->IsWallClimbing(); }, 4.0f));
    EXPECT_FALSE(motor->IsRopeFlying());
    EXPECT_EQ(motor->CurrentRopeState(), Shot::Default);
    // Hanging on the wall keeps the body's centre half a metre in front of the face at z = 20, and
    // the hero is turned to look into the wall.
    EXPECT_NEAR(body->position().z, 19.5f, 0.05f);
    EXPECT_GT(body->position().y, 3.0f);
    EXPECT_GT(Vec3::Dot(hero->transform().forward(), Vec3::forward), 0.99f);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(RopeTest, JumpingOrLandingCancelsTheFlightShortOfTheWall) {
    // The near face is at z = 60, far enough that the jump comes while he is still in the air; the
    // last check, z below 50, confirms that he never got there.
    StaticBox("Tower", {0, 10, 61}, {12, 20, 2}, "ComplexStaticObject");
    LookAt({0, 1.6f, -0.5f}, {0, 8, 60});
    auto* sprint = SceneObject::Create("Sprint");
    motor->SprintButton = sprint;
    Shoot();
    Steps(1);
    EXPECT_FALSE(sprint->activeSelf()) << "no sprinting on the rope";
    ASSERT_TRUE(StepUntil([&] { return motor->CurrentRopeState() == Shot::Flying; }, 1.0f));
    Seconds(0.3f);
    brain->input.jump = true;
    Steps(1);
    brain->input.jump = false;
    EXPECT_FALSE(motor->IsRopeFlying());
    EXPECT_EQ(motor->CurrentRopeState(), Shot::Default);
    EXPECT_FALSE(motor->IsWallClimbing());
    EXPECT_FALSE(rope->RopeEnabled());
    // Flight may tilt the hero along the rope, so cancelling it has to level his forward direction
    // again before he falls or walks.
    EXPECT_NEAR(hero->transform().forward().y, 0.0f, 1e-4f);
    Steps(1);
    EXPECT_TRUE(sprint->activeSelf());
    // Gravity has him again.
    Seconds(0.2f);
    EXPECT_TRUE(body->useGravity());
    EXPECT_LT(body->position().z, 50.0f);
}

TEST_F(RopeTest, ARevivalHidesTheDrawnRope) {
    StaticBox("Tower", {0, 10, 41}, {12, 20, 2}, "ComplexStaticObject");
    LookAt({0, 1.6f, -0.5f}, {0, 8, 40});
    Shoot();
    Steps(2);
    ASSERT_TRUE(rope->RopeEnabled());
    player->Resurrect(true);
    EXPECT_FALSE(rope->RopeEnabled());
    EXPECT_EQ(rope->state, RopeNamespace::State::disabled);
}

TEST_F(RopeTest, ShotsStraightUpOrDownStayFiniteAndReachPastTheHorizontalRange) {
    // 300 m up: past the horizontal reach, within the capped length.
    auto* crate = StaticBox("Crate", {0, 300, 0}, {4, 1, 4}, "SmallDynamic");
    // Kinematic, so the crate stays at 300 m instead of falling, yet it still has a body and
    // therefore counts as something to drag. Its underside, half a metre below its centre, is the
    // 299.5 hit.
    crate->AddComponent<RigidBody>()->SetKinematic(true);
    LookAt({0, 1.6f, 0}, {0, 400, 0.0f});
    // A view direction parallel to the world's up axis leaves the roll undefined, so the rotation
    // is given outright with forward as the up hint. The downward shot below does the same.
    camera->transform().SetRotation(Quat::LookRotation(Vec3::up, Vec3::forward));
    Shoot();
    EXPECT_EQ(motor->CurrentRopeState(), Shot::DragStarting);
    EXPECT_NEAR(motor->RopeTarget().point.y, 299.5f, 1e-2f);

    Seconds(1.2f);
    camera->transform().SetRotation(Quat::LookRotation(Vec3::down, Vec3::forward));
    Shoot();
    EXPECT_FALSE(motor->IsRopeFlying()); // the ground stops it: a miss
    EXPECT_TRUE(rope->FailShoot());
    const Vector3 end = rope->target();
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z));
    // A miss is drawn to its full length of about 1000 m along the view, even though the ground
    // lies right under the hero.
    EXPECT_NEAR(Vec3::Magnitude(rope->Offset()), 1000.0f, 1.0f);
}

TEST_F(RopeTest, EachDragKindPullsItsTargetTowardsTheHero) {
    // Each kind places its target and answers the body that should move once pulled.
    using Pulled = std::function<RigidBody*()>;
    struct Kind {
        std::string name;
        std::function<Pulled(const Vector3& at, std::vector<SceneObject*>& made)> place;
    };
    const std::vector<Kind> kinds = {
        {"prop",
         [](const Vector3& at, std::vector<SceneObject*>& made) -> Pulled {
             auto* o = StaticBox("Bench", at, {1.5f, 0.8f, 0.6f}, "SmallDynamic");
             o->AddComponent<PseudoDynamicObject>();
             made.push_back(o);
             return [o] { return o->GetComponent<RigidBody>(); };
         }},
        {"person",
         [](const Vector3& at, std::vector<SceneObject*>& made) -> Pulled {
             auto* o = StaticBox("Person", at, {0.6f, 1.8f, 0.6f}, "Character");
             auto* person = o->AddComponent<Person>();
             made.push_back(o);
             // Answers null unless exactly one swap took place, which fails the caller's check.
             // The ragdoll is added to the list here because it does not exist until the pull has
             // happened.
             return [person, &made]() -> RigidBody* {
                 if (person->swaps != 1) return nullptr;
                 SceneObject* ragdoll = person->lastRagdoll;
                 made.push_back(ragdoll);
                 return ragdoll->GetComponent<RigidBody>();
             };
         }},
        {"npc",
         [](const Vector3& at, std::vector<SceneObject*>& made) -> Pulled {
             auto* o = StaticBox("Npc", at, {0.6f, 1.8f, 0.6f}, "Character");
             auto* npc = o->AddComponent<Npc>();
             made.push_back(o);
             return [npc, &made]() -> RigidBody* {
                 if (!npc->hips || !npc->awake) return nullptr;
                 made.push_back(npc->hips);
                 return npc->hips->GetComponent<RigidBody>();
             };
         }},
        {"ragdoll part",
         [](const Vector3& at, std::vector<SceneObject*>& made) -> Pulled {
             // A shin resting on a block with its hips beside it.
             made.push_back(StaticBox("Block", {0, 0.3f, at.z}, {3, 0.6f, 1}));
             // Shin and hips both rest on the block's top at y = 0.6. The aim runs along x = 0 and
             // meets the shin, while the hips stand clear at x = 0.8, so movement of the hips
             // shows that the pull went from the part that was hit to the body's root.
             auto* hips = SceneObject::Create("hips");
             hips->transform().SetPosition({0.8f, 0.75f, at.z});
             hips->SetLayer(LayerMask::NameToLayer("SmallDynamic"));
             auto* hipsBody = hips->AddComponent<RigidBody>();
             hips->AddComponent<SphereCollider>()->SetRadius(0.15f);
             auto* shin = StaticBox("shin", {0, 0.85f, at.z}, {0.3f, 0.5f, 0.3f}, "SmallDynamic");
             shin->SetParent(hips, true);
             shin->AddComponent<RigidBody>();
             made.push_back(hips);
             return [hipsBody] { return hipsBody; };
         }},
        {"car",
         [](const Vector3& at, std::vector<SceneObject*>& made) -> Pulled {
             auto* car = SceneObject::Create("Car");
             car->transform().SetPosition(at);
             car->SetLayer(LayerMask::NameToLayer("BigDynamic"));
             auto* b = car->AddComponent<RigidBody>();
             b->SetMass(1000);
             // The collider sits on a child and the body on the parent, so the shot has to find
             // its way from the shape it hit up to the car.
             StaticBox("Shell", at, {2, 1.2f, 4}, "BigDynamic")->SetParent(car, true);
             made.push_back(car);
             return [b] { return b; };
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Vector3 at{0, 0.9f, 20};
        // Declared before the callback that holds a reference to it, and kept until the clean-up
        // at the end of the round.
        std::vector<SceneObject*> made;
        const Pulled pulled = kind.place(at, made);
        LookAt({0, 1.6f, -0.5f}, at);
        Seconds(1.1f); // the cooldown
        Shoot();
        ASSERT_EQ(motor->CurrentRopeState(), Shot::DragStarting);
        EXPECT_NE(rope->MovingTarget(), nullptr);
        EXPECT_TRUE(rope->RopeEnabled());
        // Checks 0.46 s and then 0.52 s after the shot's step bracket the moment of the pull: the
        // first finds the shot still active, the second finds it finished and the rope retracting.
        Seconds(0.46f);
        EXPECT_TRUE(motor->IsRopeFlying()) << "the pull waits for more than half a second";
        Seconds(0.06f);
        EXPECT_FALSE(motor->IsRopeFlying());
        EXPECT_EQ(rope->state, RopeNamespace::State::dragDecreasing);
        // Asked for after the pull, since a person's or an NPC's ragdoll is created by it. One
        // more step then lets the applied force show up as velocity.
        RigidBody* moved = pulled();
        ASSERT_NE(moved, nullptr);
        Steps(1);
        EXPECT_LT(moved->velocity().z, -3.0f) << "pulled in";
        EXPECT_GT(moved->velocity().y, 1.0f) << "and lifted";
        // The next kind stands in the same place, so leftovers would catch its shot. The step
        // after the loop lets the removal take effect.
        for (SceneObject* o : made)
            Destroy(o);
        Steps(1);
    }
}

TEST_F(RopeTest, AShotCaughtThingThatIsGoneIsNotPulledButTheRopeStillRetracts) {
    auto* crate = StaticBox("Crate", {0, 1, 15}, {1, 1, 1}, "SmallDynamic");
    crate->AddComponent<RigidBody>();
    LookAt({0, 1.6f, -0.5f}, {0, 1, 15});
    Shoot();
    ASSERT_EQ(motor->CurrentRopeState(), Shot::DragStarting);
    // The target goes away between the shot and the delayed pull, so the motor has to notice that
    // at the moment of pulling and still finish the shot.
    Destroy(crate);
    Seconds(0.6f);
    EXPECT_EQ(motor->CurrentRopeState(), Shot::Default);
    EXPECT_FALSE(motor->IsRopeFlying());
    EXPECT_NE(rope->state, RopeNamespace::State::decreasing);
}

TEST_F(RopeTest, RopeButtonsComeBackOneByOneAfterTheDelayAndHideWhileAiming) {
    auto* a = SceneObject::Create("RopeA");
    auto* b = SceneObject::Create("RopeB");
    auto* sprint = SceneObject::Create("Sprint");
    for (auto* o : {a, b, sprint})
        o->SetActive(false);
    motor->ShootRopeButtons = {a, b};
    motor->SprintButton = sprint;
    Steps(1);
    EXPECT_TRUE(sprint->activeSelf());
    // The shared timer grows once per hidden button and step: the first shows after a quarter second,
    // the other half a second after that.
    Seconds(0.22f);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf());
    Seconds(0.06f);
    // Half a second of timer time brings back one button. Two hidden buttons fill it in 0.25 s,
    // the one left needs the full 0.5 s. The comparison asks for exactly one visible button and
    // leaves open which.
    EXPECT_NE(a->activeSelf(), b->activeSelf());
    Seconds(0.46f);
    EXPECT_NE(a->activeSelf(), b->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());

    brain->attack.Aim = true;
    Steps(2);
    EXPECT_TRUE(sprint->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    brain->attack.Aim = false;
    // One point short of the cost keeps the button hidden even after a full second, which is
    // longer than the delay that brought it back above.
    player->stats.stamina.Current = motor->StaminaCost - 1;
    Seconds(1.0f);
    EXPECT_FALSE(a->activeSelf());
}

} // namespace herotest

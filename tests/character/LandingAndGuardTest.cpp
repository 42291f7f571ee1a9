#include "PlayerFixture.h"

#include "foundation/DontGoThroughThings.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace herotest {

namespace {

// A damageable box whose nearest face lies `distance` from the hero's feet along x.
HitEntity* Dummy(float distance) {
    auto* o = SceneObject::Create("Dummy");
    o->SetLayer(LayerMask::NameToLayer("Character"));
    o->transform().SetPosition({distance + 0.5f, 0.5f, 0});
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* entity = o->AddComponent<HitEntity>();
    entity->Initialization(true, false);
    return entity;
}

class SuperheroTest : public PlayerTest {
protected:
    std::string HeroTemplate() const override { return content::HeroTemplates::SuperHero; }
};

TEST_F(SuperheroTest, ALandingAtTriggerSpeedDipsTheCameraAndBlastsAroundWithoutHurtingTheHero) {
    HitEntity* near = Dummy(2.5f);
    ASSERT_LT(Time::timeSinceLevelLoad(), Player::SuperheroLandingGrace);
    // The first 2 s after the load are the hero settling.
    motor->OnFallImpactCallback({0, -20.0f, 0});
    EXPECT_FALSE(Effect<Fall>()->Playing());
    EXPECT_FLOAT_EQ(near->Health->Current, 100.0f);

    Seconds(2.0f);
    motor->OnFallImpactCallback({0, -player->TriggerSpeed, 0});
    EXPECT_TRUE(Effect<Fall>()->Playing());
    EXPECT_FLOAT_EQ(Effect<Fall>()->ImpactVelocity, player->TriggerSpeed);
    EXPECT_FLOAT_EQ(player->Health->Current, player->Health->Max);
    EXPECT_EQ(player->CurrentRagdoll(), nullptr);
    // The blast's nearest point on the box is 2.5 m away; it falls off to nothing at 6 m.
    EXPECT_NEAR(near->Health->Current, 100.0f - 60.0f * (1.0f - 2.5f / 6.0f), 0.1f);
}

TEST_F(SuperheroTest, OnlyTheVerticalSpeedCountsAndBelowTriggerSpeedNothingHappens) {
    HitEntity* near = Dummy(1.0f);
    Seconds(2.0f);
    for (const Vector3 v : {Vector3(0, -4.9f, 0), Vector3(40, -1, 40)}) {
        motor->OnFallImpactCallback(v);
        EXPECT_FALSE(Effect<Fall>()->Playing());
    }
    EXPECT_FLOAT_EQ(near->Health->Current, 100.0f);
    EXPECT_FLOAT_EQ(player->Health->Current, player->Health->Max);
}

// ---------------------------------------------------------------- the tunnelling guard

// Counts the trigger entries its volume is told of.
struct EntryCounter : Component {
    int entries = 0;
    Collider* last = nullptr;
    void OnTriggerEnter(Collider* other) override {
        ++entries;
        last = other;
    }
};

class GuardTest : public PlayerTest {
protected:
    DontGoThroughThings* Guard() const { return hero->GetComponent<DontGoThroughThings>(); }

    // Puts the hero in the air at `height` and lets the motor see him airborne.
    void Lift(float height, bool hold = false) {
        hero->transform().SetPosition({0, height, 0});
        body->SetKinematic(hold);
        ASSERT_TRUE(StepUntil([&] { return !motor->IsGrounded(); }, 0.1f));
    }

    // The hero dropped at 80 units a second onto a roof 0.2 thick at 20 m, of planks the surface sensor
    // does not take for ground (what it knows the motor lands on by itself). Each step's pose just after
    // the guard, and where he rests.
    struct Pose {
        float y, speed;
    };
    std::vector<Pose> Drop(float& rest) {
        struct Probe : Component {
            RigidBody* body = nullptr;
            std::vector<Pose> poses;
            void FixedUpdate() override {
                poses.push_back({body->position().y, Vec3::Magnitude(body->velocity())});
            }
            int ExecutionOrder() const override { return std::numeric_limits<int>::max(); }
        };
        StaticBox("Roof", {0, 20.0f, 0}, {10, 0.2f, 10}, "Character");
        Lift(30.6f);
        body->SetVelocity({0, -80.0f, 0});
        auto* probe = SceneObject::Create("Probe")->AddComponent<Probe>();
        probe->body = body;
        Seconds(2.0f);
        rest = body->position().y;
        return probe->poses;
    }
};

TEST_F(GuardTest, AnEightyUnitFallOntoAThinRoofStopsOnTopAtSpeedFive) {
    float rest = 0;
    const std::vector<Pose> poses = Drop(rest);
    // Put back in front of the roof by 0.9 of his smallest half-size (the capsule's radius), at 5.
    auto stop = std::find_if(poses.begin(), poses.end(), [](const Pose& p) { return p.speed < 10.0f; });
    ASSERT_NE(stop, poses.end());
    ASSERT_NE(stop, poses.begin());
    EXPECT_GT((stop - 1)->speed, 79.0f);
    EXPECT_NEAR(stop->y, 20.1f + 0.3f * 0.9f, 1e-3f);
    EXPECT_NEAR(stop->speed, 5.0f, 1e-3f);
    EXPECT_NEAR(rest, 20.1f, 0.05f);
}

TEST_F(GuardTest, WithoutTheGuardTheSameFallGoesThroughTheRoof) {
    Guard()->SetEnabled(false);
    float rest = 0;
    Drop(rest);
    EXPECT_LT(rest, 1.0f);
}

TEST_F(GuardTest, AVolumeCrossedInOneStepIsToldOnceWithTheHerosCollider) {
    auto* volume = StaticBox("Volume", {0, 11.0f, 0}, {4, 0.1f, 4}, "Default");
    volume->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* counter = volume->AddComponent<EntryCounter>();
    Lift(9.0f, true); // hanging still in the air
    const Vector3 at = hero->transform().position();
    // He comes from 2 m above, through the volume.
    Guard()->SetPrevPostion(at + Guard()->offset + Vector3(0, 2.0f, 0));
    Steps(1);
    EXPECT_EQ(counter->entries, 1);
    EXPECT_EQ(counter->last, hero->GetComponent<CapsuleCollider>());
    EXPECT_FLOAT_EQ(hero->transform().position().y, at.y); // a volume stops nobody
    Steps(3);
    EXPECT_EQ(counter->entries, 1);
}

TEST_F(GuardTest, OnTheGroundOrAfterALongGapNoRayIsCast) {
    StaticBox("Wall", {0, 1.0f, 1.0f}, {4, 4, 0.2f}, "ComplexStaticObject");
    // On the ground a jump of the tracked point through the wall is left alone.
    ASSERT_TRUE(motor->IsGrounded());
    Guard()->SetPrevPostion(hero->transform().position() + Guard()->offset + Vector3(0, 0, 2.0f));
    Steps(1);
    EXPECT_NEAR(hero->transform().position().z, 0.0f, 0.05f);

    // In the air, after a gap of 0.3 s in the guard's steps, neither.
    Lift(9.0f, true);
    const Vector3 at = hero->transform().position();
    StaticBox("HighWall", at + Vector3(0, 1.0f, 1.0f), {4, 4, 0.2f}, "ComplexStaticObject");
    Guard()->SetEnabled(false);
    Seconds(0.3f);
    Guard()->SetEnabled(true);
    Guard()->SetPrevPostion(at + Guard()->offset + Vector3(0, 0, 2.0f));
    Steps(1);
    EXPECT_NEAR(hero->transform().position().z, at.z, 1e-4f);
    EXPECT_NEAR(hero->transform().position().y, at.y, 1e-4f);
    // The same jump after a short gap is taken for a movement through the wall.
    Guard()->SetEnabled(false);
    Seconds(0.2f);
    Guard()->SetEnabled(true);
    Guard()->SetPrevPostion(at + Guard()->offset + Vector3(0, 0, 2.0f));
    Steps(1);
    EXPECT_GT(hero->transform().position().z, 0.5f);
}

} // namespace

} // namespace herotest

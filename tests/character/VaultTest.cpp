#include "HeroFixture.h"

#include "character/ObstacleHelper.h"
#include "platform/animation/Animator.h"

#include <string>
#include <vector>

namespace herotest {

namespace {

const int kSolid = LayerMask::GetMask("Terrain", "SimpleStaticObject");

// A box whose near face stands `distance` in front of the origin, `height` tall, on the ground.
SceneObject* Block(const std::string& name, float distance, float height,
                   const char* layer = "SimpleStaticObject") {
    return StaticBox(name, {0, height / 2, distance + 1.0f}, {4, height, 2}, layer);
}

} // namespace

class ObstacleTest : public SteppedTest {
protected:
    void SetUp() override { StaticBox("Ground", {0, -0.5f, 0}, {50, 1, 50}); }
    Obstacle Probe() {
        Steps(1);
        return ObstacleHelper::FindObstacle({0, 0, 0}, {0, 0, 1}, 3, 3, kSolid);
    }
};

TEST_F(ObstacleTest, TheTopHeightAboveTheFeetChoosesTheVault) {
    const struct {
        float height;
        ObstacleType type;
    } table[] = {{0.6f, ObstacleType::ObstacleLow},     {0.95f, ObstacleType::ObstacleLow},
                 {1.05f, ObstacleType::ObstacleMedium}, {1.45f, ObstacleType::ObstacleMedium},
                 {1.55f, ObstacleType::ObstacleHigh},   {2.95f, ObstacleType::ObstacleHigh},
                 {3.05f, ObstacleType::None},           {6.0f, ObstacleType::None}};
    for (const auto& row : table) {
        SceneObject* box = Block("Box", 1.0f, row.height);
        const Obstacle o = Probe();
        EXPECT_EQ(o.Type, row.type) << row.height;
        if (o.Type != ObstacleType::None) {
            EXPECT_NEAR(o.WallPoint.y, row.height, 1e-3f) << row.height;
            EXPECT_NEAR(o.WallPoint.z, 1.25f, 1e-3f);
            EXPECT_NEAR(o.Distance, 1.0f, 1e-3f);
            EXPECT_NEAR(o.Height, 3.5f - row.height, 1e-3f);
            EXPECT_NEAR(o.WallNormal.z, -1.0f, 1e-3f);
        }
        box->SetActive(false);
        Destroy(box);
    }
}

TEST_F(ObstacleTest, NothingWithinReachOrBelowTheFaceRayIsEmpty) {
    EXPECT_EQ(Probe().Type, ObstacleType::None);
    // A face beyond the 3 m reach, and a kerb the face ray passes over.
    Block("Far", 3.5f, 0.8f);
    StaticBox("Kerb", {0, 0.2f, 1.5f}, {4, 0.4f, 1});
    const Obstacle o = Probe();
    EXPECT_EQ(o.Type, ObstacleType::None);
    EXPECT_EQ(o.Distance, 0.0f);
    EXPECT_EQ(o.WallPoint, Vec3::zero);
}

TEST_F(ObstacleTest, LessThanABodysHeightOfRoomAboveTheTopIsNone) {
    Block("Wall", 1.0f, 0.8f);
    // A solid overhang whose underside is 1.9 m above the top leaves no room; a trigger volume there, or an
    // underside 2.1 m up, does. The overhang reaches above the downward probe's start, which it contains.
    auto overhang = [](float clearance) { return Vector3(0, 0.8f + clearance + 1.5f, 1.5f); };
    SceneObject* lintel = StaticBox("Overhang", overhang(1.9f), {4, 3, 1});
    EXPECT_EQ(Probe().Type, ObstacleType::None);
    lintel->GetComponent<BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(Probe().Type, ObstacleType::ObstacleLow);
    lintel->GetComponent<BoxCollider>()->SetTrigger(false);
    lintel->transform().SetPosition(overhang(2.1f));
    EXPECT_EQ(Probe().Type, ObstacleType::ObstacleLow);
}

TEST_F(ObstacleTest, ASlopedFaceIsNoObstacle) {
    // A face leaning back by `lean` degrees has normal · up = sin(lean).
    const struct {
        float lean;
        bool obstacle;
    } table[] = {{0.0f, true}, {9.0f, true}, {13.0f, false}, {40.0f, false}};
    for (const auto& row : table) {
        SceneObject* ramp = StaticBox("Ramp", {0, 0, 2.0f}, {4, 1.6f, 2});
        ramp->transform().SetRotation(Quat::Euler(row.lean, 0, 0));
        const Obstacle o = Probe();
        EXPECT_EQ(o.Type != ObstacleType::None, row.obstacle) << row.lean;
        ramp->SetActive(false);
        Destroy(ramp);
    }
}

class VaultTest : public HeroTest {
protected:
    void PressJump() {
        brain->input.jump = true;
        Steps(1);
        brain->input.jump = false;
    }
    Animator* animator() const { return hero->GetComponent<Animator>(); }
};

TEST_F(VaultTest, ALowAndAMediumObstacleAreVaultedOntoAndAHighOneIsJumped) {
    motor->ObstaclesLayerMask = kSolid;
    const struct {
        float height;
        AnimState state;
        const char* clip;
    } table[] = {{0.8f, AnimState::Obstacle, "ClimbLow"},
                 {1.3f, AnimState::Obstacle, "ClimbMedium"},
                 {2.0f, AnimState::Jump, nullptr}};
    for (const auto& row : table) {
        hero->transform().SetPosition({0, 0, 0});
        hero->transform().SetRotation(Quat::Euler(0, 20, 0)); // a little askew: the vault squares up
        body->SetVelocity(Vec3::zero);
        Seconds(0.5f);
        SceneObject* box = Block("Box", 0.6f, row.height);
        Steps(1);
        PressJump();
        EXPECT_EQ(motor->CurAnimState(), row.state) << row.height;
        if (!row.clip) {
            EXPECT_GT(body->velocity().y, 0.0f);
        } else {
            Steps(2);
            EXPECT_EQ(animator()->GetCurrentStateInfo(0).shortNameHash, AnimatorHash(row.clip));
            Seconds(0.2f);
            // Between its events the vault carries the body without gravity or capsule.
            EXPECT_FALSE(body->useGravity());
            EXPECT_FALSE(motor->Capsule()->enabled());
            EXPECT_TRUE(StepUntil([&] { return motor->CurAnimState() == AnimState::Move; }, 2.0f));
            EXPECT_TRUE(motor->Capsule()->enabled());
            EXPECT_TRUE(body->useGravity());
            Seconds(0.5f);
            const Vector3 p = hero->transform().position();
            EXPECT_NEAR(p.y, row.height, 0.12f) << row.height;
            EXPECT_NEAR(p.z, 0.85f, 0.15f) << row.height;
            EXPECT_TRUE(motor->IsGrounded());
            EXPECT_NEAR(hero->transform().eulerAngles().y, 0.0f, 0.5f);
        }
        box->SetActive(false);
        Destroy(box);
        Seconds(1.0f);
    }
}

TEST_F(VaultTest, AResetInTheMiddleOfAVaultGivesBackGravityAndTheCapsule) {
    motor->ObstaclesLayerMask = kSolid;
    Block("Box", 0.6f, 0.8f);
    Steps(1);
    PressJump();
    ASSERT_EQ(motor->CurAnimState(), AnimState::Obstacle);
    // Reset as soon as the vault has taken the capsule, before it carries the body far.
    ASSERT_TRUE(StepUntil([&] { return !motor->Capsule()->enabled(); }, 0.5f));
    motor->Reset();
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(motor->Capsule()->enabled());
    // The clip's late start event, should one come, takes nothing away again; the body is no longer
    // carried onto the top.
    motor->ClimbStart();
    EXPECT_TRUE(motor->Capsule()->enabled());
    Seconds(1.0f);
    EXPECT_LT(hero->transform().position().y, 0.3f);
    EXPECT_TRUE(motor->Capsule()->enabled());
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    // Off the ground, gravity pulls again.
    hero->transform().SetPosition({0, 5, -3});
    Steps(2);
    EXPECT_TRUE(body->useGravity());
    EXPECT_LT(body->velocity().y, 0.0f);
}

} // namespace herotest

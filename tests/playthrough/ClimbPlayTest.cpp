// Over a bench and up a tower, south-east of the crossing: a jump as he walks into the bench on the
// sidewalk vaults it; a jump at a tower's face takes the wall, and the stick climbs him up it and over
// the top edge onto the roof.

#include "camera/CameraMode.h"
#include "camera/Config.h"
#include "content/character/Hero.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/core/Time.h"

#include "PlayFixture.h"

#include <algorithm>

namespace {

std::string CameraConfiguration() {
    CameraMode* mode = CameraManager::Instance()->GetCurrentCameraMode();
    return mode && mode->Configuration() ? mode->Configuration()->GetCurrentMode() : "";
}

TEST_F(PlayTest, HeVaultsABenchAndClimbsATowerOntoItsRoof) {
    EnableAbilities();
    auto* bench = Named<PseudoDynamicObject>("Bench_5_4");
    ASSERT_NE(bench, nullptr);
    const sky::Vector3 benchAt = bench->transform().position();
    // On the street east of the block, the bench (0.9 m high, 0.6 m deep, its face at x = 87.3) ahead.
    StartAt({95, 0, -50}, 270);
    ASSERT_TRUE(AimAt({80, 1.5f, -50}));
    Stick(0, 1);
    while (At().x > 89.0f)
        engine->Frame(kFrame);
    Tap("Jump");
    bool vaulted = false;
    float top = 0.0f;
    for (int i = 0; i < 60 && At().x > 86.0f; ++i) {
        engine->Frame(kFrame);
        vaulted = vaulted || motor->CurAnimState() == AnimState::Obstacle;
        top = std::max(top, At().y);
    }
    EXPECT_TRUE(vaulted);
    EXPECT_NEAR(top, 0.9f + 0.1f, 0.02f); // onto the bench's top, a hand's breadth up
    Seconds(0.5f);
    EXPECT_LT(At().x, 86.0f); // and down on the courtyard side
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_FLOAT_EQ(hero->Health->Current, hero->Health->Max);
    EXPECT_EQ(bench->GetComponent<sky::RigidBody>(), nullptr); // stepped over, not knocked loose
    EXPECT_EQ(bench->transform().position(), benchAt);

    // Into the courtyard, then round to the tower south of it (its north face at z = -55, 54 m high).
    while (At().x > 70.0f)
        engine->Frame(kFrame);
    ReleaseStick();
    Seconds(0.5f);
    ASSERT_TRUE(AimAt({70, 3, -55}));
    Stick(0, 1);
    while (At().z > -53.0f)
        engine->Frame(kFrame);
    Hold("Jump", 0.4f);
    for (int i = 0; i < 15 && !motor->IsWallClimbing(); ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(motor->IsWallClimbing());
    EXPECT_EQ(CameraConfiguration(), "WallClimb");
    Seconds(1.0f);
    const float from = At().y, t0 = sky::Time::fixedTime();
    Seconds(2.0f);
    // The climb clip's pace at the stick's 80 %, against the wall (a capsule's radius off it).
    EXPECT_NEAR((At().y - from) / (sky::Time::fixedTime() - t0), content::HeroClipSpeeds::WallClimb * 0.8f,
                0.02f);
    EXPECT_NEAR(At().z, -55.0f + 0.3f, 0.05f);

    for (int i = 0; i < 1500 && motor->IsWallClimbing(); ++i)
        engine->Frame(kFrame);
    EXPECT_FALSE(motor->IsWallClimbing());
    Seconds(0.5f);
    ReleaseStick();
    // On the roof, past the edge he came over.
    EXPECT_NEAR(At().y, 54.0f, 0.01f);
    EXPECT_LT(At().z, -55.0f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_EQ(CameraConfiguration(), "Default");
    EXPECT_EQ(Errors(), 0);
}

} // namespace

// Flight over the crossing: the Fly button takes him up, the sprint button with the look pad held up
// climbs him high, a second press of Fly leaves flight there, the fall turns into a glide, and he comes
// down in a superhero landing.

#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include "PlayFixture.h"

namespace {

TEST_F(PlayTest, HeFliesUpHighLeavesFlightGlidesAndLandsLikeASuperhero) {
    EnableAbilities();
    // A flying sprint with the thumb pushing the view up climbs at the sprint's speed.
    EXPECT_NEAR(FlyUpTo(35.0f), motor->SuperFlySprintSpeed, 0.1f);
    ASSERT_GT(At().y, 35.0f);
    Seconds(1.0f); // the fly buttons come back after their cooldown
    Tap("Fly");
    EXPECT_FALSE(motor->IsSuperFlyingNow());

    // Falling: no glide while slower than fallToGlideSpeed; past it, with MinHeightForGlide free below,
    // he glides ahead at superheroAirSpeed.
    float glideFall = 0.0f, glideHeight = 0.0f;
    for (int i = 0; i < 300 && !motor->IsGliding(); ++i) {
        const float fall = -body->velocity().y;
        engine->Frame(kFrame);
        if (motor->IsGliding()) {
            glideFall = fall;
            sky::RaycastHit ground;
            glideHeight = sky::Physics::Raycast(At(), sky::Vec3::down, ground, 1000.0f,
                                                sky::LayerMask::GetMask({"Terrain", "Default"}))
                              ? ground.distance
                              : 1000.0f;
        }
    }
    ASSERT_TRUE(motor->IsGliding());
    EXPECT_GT(glideFall, motor->fallToGlideSpeed - 1.0f); // the fall speed a frame before
    EXPECT_GE(glideHeight, motor->MinHeightForGlide);
    Seconds(0.2f);
    const sky::Vector3 v = body->velocity();
    EXPECT_NEAR(sky::Vec3::Magnitude({v.x, 0, v.z}), motor->superheroAirSpeed, 0.05f);

    // Down on his feet from a fall that would kill anyone else: the camera's landing dip, no harm.
    float impact = 0.0f;
    for (int i = 0; i < 300 && !motor->IsGrounded(); ++i) {
        impact = -body->velocity().y;
        engine->Frame(kFrame);
    }
    ASSERT_TRUE(motor->IsGrounded());
    EXPECT_GT(impact, 20.0f);
    EXPECT_FALSE(motor->IsGliding());
    Fall* dip = EffectManager::Instance()->Create<Fall>();
    EXPECT_TRUE(dip->Playing());
    EXPECT_GE(dip->ImpactVelocity, hero->TriggerSpeed);
    EXPECT_FLOAT_EQ(hero->Health->Current, hero->Health->Max);
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
    Seconds(0.5f);
    EXPECT_NEAR(At().y, 0.0f, 0.05f);
    EXPECT_EQ(Errors(), 0);
}

} // namespace

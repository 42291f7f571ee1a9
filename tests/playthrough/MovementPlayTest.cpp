// On foot along the street north of the crossing: the stick walks him, the sprint button runs him and
// spends stamina, the jump button throws him up and he lands running; the stamina comes back only once
// he has rested from the last spend.

#include "content/character/Hero.h"
#include "platform/core/Time.h"

#include "PlayFixture.h"

#include <algorithm>

namespace {

TEST_F(PlayTest, AlongTheStreetHeWalksSprintsJumpsAndLandsAndHisStaminaFallsAndRefills) {
    const float health = hero->Health->Current;
    ASSERT_FLOAT_EQ(Stamina(), Player::CurrentStamina()->Max);

    // A full push of the stick without sprint is a run at the clip's pace.
    const sky::Vector3 start = At();
    Stick(0, 1);
    Seconds(2.0f);
    EXPECT_NEAR(FlatSpeed(), content::HeroClipSpeeds::Run, 0.01f);
    EXPECT_GT(At().z - start.z, 6.0f); // along the street, away from the camera
    EXPECT_NEAR(At().x, start.x, 0.05f);
    EXPECT_FLOAT_EQ(Stamina(), Player::CurrentStamina()->Max);

    // Sprinting: the sprint clip's pace, and StaminaPerSprint a second.
    const float t0 = sky::Time::fixedTime();
    Press("Sprint");
    Seconds(2.0f);
    EXPECT_TRUE(hero->IsSprinting());
    EXPECT_NEAR(FlatSpeed(), content::HeroClipSpeeds::Sprint, 0.01f);
    const float sprinted = sky::Time::fixedTime() - t0;
    EXPECT_NEAR(Player::CurrentStamina()->Max - Stamina(), hero->StaminaPerSprint * sprinted,
                hero->StaminaPerSprint * 0.05f);
    Lift();
    Seconds(0.5f);

    // A running jump: StaminaPerJump at once, up and forward, and down on his feet still running.
    const float before = Stamina();
    Tap("Jump");
    EXPECT_NEAR(before - Stamina(), hero->StaminaPerJump, 0.01f);
    float peak = At().y;
    bool airborne = false;
    for (int i = 0; i < 150 && !(airborne && motor->IsGrounded()); ++i) {
        engine->Frame(kFrame);
        airborne = airborne || !motor->IsGrounded();
        peak = std::max(peak, At().y);
    }
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_GT(peak, 2.0f);
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr); // a jump is no collision
    EXPECT_FLOAT_EQ(hero->Health->Current, health);
    Seconds(0.5f);
    EXPECT_NEAR(FlatSpeed(), content::HeroClipSpeeds::Run, 0.05f);

    // Standing, past the delay, the bar refills at once; a standing jump's spend stops it for
    // StaminaRefillDelayTimeout, then the whole bar comes back in TimeForFullStaminaRegeneration seconds.
    ReleaseStick();
    float spent = Stamina();
    Seconds(0.5f);
    EXPECT_GT(Stamina(), spent);
    Press("Jump");
    const float jumpedAgainAt = sky::Time::fixedTime();
    Lift();
    spent = Stamina();
    float refillFrom = -1.0f;
    while (refillFrom < 0.0f && sky::Time::fixedTime() < jumpedAgainAt + 5.0f) {
        engine->Frame(kFrame);
        if (Stamina() > spent) refillFrom = sky::Time::fixedTime();
    }
    EXPECT_GE(refillFrom - jumpedAgainAt, Player::StaminaRefillDelayTimeout - 2 * kFrame);
    EXPECT_LE(refillFrom - jumpedAgainAt, Player::StaminaRefillDelayTimeout + 2 * kFrame);
    const float s0 = Stamina(), from = sky::Time::fixedTime();
    Seconds(3.0f);
    const float perSecond =
        Player::CurrentStamina()->Max / static_cast<float>(hero->stats.TimeForFullStaminaRegeneration);
    EXPECT_NEAR((Stamina() - s0) / (sky::Time::fixedTime() - from), perSecond, perSecond * 0.02f);
    EXPECT_EQ(Errors(), 0);
}

} // namespace

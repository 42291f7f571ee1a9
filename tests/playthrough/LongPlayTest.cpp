// Ten minutes of game time on the manual clock: the hero runs, jumps, ropes and flies about the crossing,
// then swims out into the lake until he drowns and comes back at the nearest port, and plays on there.
// The whole session ends with no error line (the sanitizer build also watches its memory).

#include "character/PlayerDieManager.h"
#include "platform/core/Time.h"

#include "PlayFixture.h"

namespace {

constexpr float kSessionSeconds = 600.0f;

class LongPlayTest : public PlayTest {
protected:
    void TapIfShown(const char* name) {
        if (Widget(name)) Tap(name);
    }
    // A round of play near the crossing: a run, a sprint, a jump, a look about, a rope shot, a short flight.
    void PlayARound(float turn) {
        Stick(0, 1);
        Seconds(1.5f);
        const bool sprint = Widget("Sprint") != nullptr; // hidden while he is short of stamina
        if (sprint) Press("Sprint");
        Seconds(1.0f);
        if (sprint) Lift();
        TapIfShown("Jump");
        Seconds(1.0f);
        ReleaseStick();
        Look({turn, 0});
        TapIfShown("ShootRope");
        Seconds(2.0f);
        TapIfShown("Fly");
        Stick(0, 1);
        Seconds(1.5f);
        ReleaseStick();
        Seconds(1.0f);
        if (motor->IsSuperFlyingNow()) TapIfShown("Fly");
        for (int i = 0; i < 300 && !motor->IsGrounded(); ++i)
            engine->Frame(kFrame);
        // Back to the crossing when he strays into the blocks.
        if (sky::Vec3::Magnitude(At()) > 60.0f || motor->IsWallClimbing()) StartAt({0, 0, 0}, 0);
    }
};

TEST_F(LongPlayTest, TenMinutesOfPlayWithADrowningAndTheRespawnAtTheNearestPort) {
    EnableAbilities();
    auto* deaths = sky::FindObjectOfType<PlayerDieManager>();
    ASSERT_NE(deaths, nullptr);
    const float start = sky::Time::time();

    for (int round = 0; sky::Time::time() - start < 120.0f; ++round)
        PlayARound(round % 2 ? 120.0f : -80.0f);
    EXPECT_FALSE(hero->Dead);

    // On the street west of the lake, into the water; the swim carries him on across it.
    StartAt({-395, 0, -372}, 90);
    ASSERT_TRUE(AimAt({-360, 0, -372}));
    Stick(0, 1);
    for (int i = 0; i < 600 && !hero->IsSwiming; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(hero->IsSwiming);
    Seconds(3.0f);
    ReleaseStick();
    // Swimming spends his stamina; the offer of help when it runs low is declined, and out of breath he
    // drowns.
    bool offered = false;
    for (int i = 0; i < 400 * 30 && !hero->Dead; ++i) {
        engine->Frame(kFrame);
        if (Widget("NoButton")) {
            offered = true;
            Tap("NoButton");
        }
    }
    EXPECT_TRUE(offered);
    ASSERT_TRUE(hero->Dead);
    EXPECT_EQ(hero->LastDamageType, DamageType::Water);
    const sky::Vector3 drownedAt = At();
    sky::SceneObject* nearest = nullptr;
    for (const auto& port : deaths->Ports)
        if (!nearest || sky::Vec3::Distance(port->transform().position(), drownedAt) <
                            sky::Vec3::Distance(nearest->transform().position(), drownedAt))
            nearest = port.Get();
    ASSERT_NE(nearest, nullptr);
    for (int i = 0; i < 600 && hero->Dead; ++i)
        engine->Frame(kFrame);
    EXPECT_FALSE(hero->Dead);
    EXPECT_LT(sky::Vec3::Distance(At(), nearest->transform().position()), 0.05f);

    // Playing on from the port for the rest of the ten minutes.
    Seconds(2.0f);
    StartAt({0, 0, 0}, 0);
    for (int round = 0; sky::Time::time() - start < kSessionSeconds; ++round)
        PlayARound(round % 2 ? -100.0f : 140.0f);
    EXPECT_GE(sky::Time::time() - start, kSessionSeconds);
    EXPECT_EQ(Errors(), 0);
}

} // namespace

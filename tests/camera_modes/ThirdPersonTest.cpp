#include "ModesFixture.h"

#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "camera/Math.h"
#include "camera/ThirdPersonCameraMode.h"
#include "camera/ThirdPersonConfig.h"
#include "character/TargetManager.h"

using namespace modes_test;

class ThirdPersonTest : public SingleModeTest<ThirdPersonCameraMode, ThirdPersonConfig> {
protected:
    void SetUp() override {
        SingleModeTest::SetUp();
        config = mode->GetComponent<ThirdPersonConfig>();
    }
    // Past the one-second hold behind the target that follows activation.
    void PastActivation() { Seconds(1.1f); }

    ThirdPersonConfig* config = nullptr;
};

TEST_F(ThirdPersonTest, FollowPointIsTheMeanOfTheNewestNineSamples) {
    // 0.1 per physics step: the newest nine positions average 0.4 behind the last one.
    Move({5, 0, 0}, 0.4f);
    EXPECT_NEAR(mode->targetPos.x, hero->transform().position().x - 0.4f, 1e-4f);
    EXPECT_NEAR(mode->targetPos.z, 0.0f, 1e-5f);
    // The look point is the follow point while nothing blocks the view.
    EXPECT_NEAR(mode->cameraTarget.x, mode->targetPos.x, 1e-4f);
}

TEST_F(ThirdPersonTest, DeadZoneHoldsTheFollowPointUntilTheEllipseEdge) {
    config->SetVector2("Default", "DeadZone", {1, 2});
    PastActivation();
    ASSERT_NEAR(YawOf(Forward()), 0.0f, 1e-3f) << "the camera looks along +z";
    const Vector3 start = mode->targetPos;

    struct Case {
        const char* what;
        Vector3 offset;
        Vector3 expected; // follow point relative to where it started
    };
    const Case cases[] = {
        {"1.5 ahead is inside the 2 along the view", {0, 0, 1.5f}, {0, 0, 0}},
        {"1.5 to the side leaves the 1 sideways", {1.5f, 0, 0}, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        hero->transform().SetPosition(start + c.offset);
        Seconds(0.3f);
        Vector3 moved = mode->targetPos - start;
        EXPECT_NEAR(moved.x, c.expected.x, 2e-3f) << c.what;
        EXPECT_NEAR(moved.z, c.expected.z, 2e-3f) << c.what;
        hero->transform().SetPosition(start);
        mode->targetPos = start;
        Seconds(0.3f);
    }
}

TEST_F(ThirdPersonTest, PitchInputStopsAtTheLimitsOfTheConfigurationMode) {
    PastActivation();
    struct Case {
        const char* configMode;
        float input;
        float elevation;
    };
    const Case cases[] = {
        {"Default", 1.0f, 80.0f},
        {"Default", -1.0f, -80.0f},
        {"SuperFlyNearWalls", 1.0f, 50.0f},
        {"SuperFlyNearWalls", -1.0f, -50.0f},
    };
    for (const Case& c : cases) {
        mode->SetCameraConfigMode(c.configMode);
        input->rotate = {0, c.input};
        Seconds(0.4f); // past the 0.25 s blend
        EXPECT_NEAR(ElevationOf(Forward()), c.elevation, 0.01f) << c.configMode << " " << c.input;
    }
}

TEST_F(ThirdPersonTest, HeldBehindTheTargetAfterActivationAndAfterReset) {
    hero->transform().SetRotation(Quat::Euler(0, 90, 0));
    input->rotate = {0.01f, 0};
    Seconds(0.9f);
    EXPECT_NEAR(YawOf(Forward()), 90.0f, 0.01f) << "turning has no effect during the first second";
    Seconds(0.3f);
    EXPECT_GT(YawOf(Forward()), 95.0f);

    input->rotate = {0, 0};
    input->reset = true;
    Frames(1);
    input->reset = false;
    input->rotate = {0.01f, 0};
    Seconds(0.06f);
    EXPECT_NEAR(YawOf(Forward()), 90.0f, 0.01f) << "reset holds it for 0.1 s";
    Seconds(0.1f);
    EXPECT_GT(YawOf(Forward()), 92.0f);
}

TEST_F(ThirdPersonTest, SidewaysRunSwingsTheCameraBehindTheHero) {
    struct Case {
        const char* configMode;
        float radiansPerSecond;
    };
    // 5 units/s × "FollowCoef" 1 × 0.2; "Aim" has no follow.
    const Case cases[] = {{"Default", 1.0f}, {"Aim", 0.0f}};
    for (const Case& c : cases) {
        mode->SetCameraConfigMode(c.configMode);
        input->move = {0, 0};
        Seconds(1.2f);         // past activation and a second without rotate input
        Move({5, 0, 0}, 0.3f); // the filtered follow point up to speed
        input->move = {1, 0};
        const float before = YawOf(Forward());
        Move({5, 0, 0}, 0.5f);
        const float turned = Mathf::DeltaAngle(before, YawOf(Forward())) * Mathf::Deg2Rad;
        EXPECT_NEAR(turned, c.radiansPerSecond * 0.5f, 0.03f) << c.configMode;
    }
}

TEST_F(ThirdPersonTest, SwingBackStartsOnlyAfterThePlayerTurnedTheCamera) {
    PastActivation();
    Seconds(1.5f);
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.01f) << "no turn, no swing";

    input->rotate = {0.01f, 0};
    Seconds(0.2f);
    input->rotate = {0, 0};
    const float turned = YawOf(Forward());
    ASSERT_GT(turned, 20.0f);
    Seconds(1.0f);
    EXPECT_NEAR(YawOf(Forward()), turned, 0.01f) << "waits for the timeout";
    Seconds(1.5f);
    // The swing ends once within 0.1 rad of straight behind.
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.1f * Mathf::Rad2Deg) << "back behind the hero";
    EXPECT_FALSE(mode->hasRotated);
}

TEST_F(ThirdPersonTest, AutoAimPullsForItsDurationAndReArmsOnRelease) {
    auto* aiming = SceneObject::Create("TargetManager")->AddComponent<TargetManager>();
    auto* enemy = SceneObject::Create("enemy");
    enemy->transform().SetPosition({10, 0, 10});
    aiming->AutoAimTarget = enemy;
    PastActivation();
    // Without a crosshair the aiming service starts with auto-aim off; the pull is what is tested here.
    aiming->UseAutoAim = true;

    // The pull lasts 0.2 s of frames; a frame more may be needed for the sum of the steps to reach it.
    input->aim = true;
    const float start = YawOf(Forward());
    Seconds(0.24f);
    const float afterPull = YawOf(Forward());
    EXPECT_GT(afterPull, start + 1.0f) << "pulled towards the target on the right";
    Seconds(0.4f);
    EXPECT_NEAR(YawOf(Forward()), afterPull, 0.01f) << "one pull per press";

    input->aim = false;
    Frames(1);
    input->aim = true;
    Seconds(0.24f);
    EXPECT_GT(YawOf(Forward()), afterPull + 1.0f) << "a new press pulls again";

    const float held = YawOf(Forward());
    input->aim = false;
    Frames(1);
    enemy->SetActive(false);
    input->aim = true;
    Seconds(0.2f);
    EXPECT_NEAR(YawOf(Forward()), held, 0.01f) << "an inactive target does not pull";
}

TEST_F(ThirdPersonTest, CollisionPullsTheCameraInFrontOfAWall) {
    PastActivation();
    // Face 1.5 behind the follow point: 1.0 free once the 0.5 tolerance is kept.
    WallBehind("wall", -1.5f);
    Seconds(3.0f); // closing in by 5 % a step
    EXPECT_NEAR(mode->targetDistance, 1.0f, 0.01f);
    EXPECT_GT(camera->transform().position().z, -1.5f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
}

TEST_F(ThirdPersonTest, BigTwinReadsItsOwnConfiguration) {
    auto* big = AddMode<ThirdPersonCameraModeBIG, ThirdPersonConfigBIG>("ThirdPersonBig");
    director->RegisterMode(big);
    big->GetComponent<ThirdPersonConfigBIG>()->SetFloat("Default", "FOV", 70.0f);
    director->SetMode(Modes::Type::ThirdPersonBig);
    Seconds(1.5f);
    EXPECT_EQ(big->Configuration(), big->GetComponent<ThirdPersonConfigBIG>());
    EXPECT_NEAR(camera->fieldOfView, 70.0f, 0.01f);
}

TEST_F(ThirdPersonTest, HeadPointIsLowerWhileCrouchIsHeld) {
    hero->transform().SetPosition({1, 2, 3});
    Frames(1);
    EXPECT_NEAR(mode->GetTargetHeadPos().y, 2.0f + 1.6f, 1e-5f);
    input->crouch = true;
    Frames(1);
    EXPECT_NEAR(mode->GetTargetHeadPos().y, 2.0f + 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(mode->GetTargetHeadPos().x, 1.0f);
}

namespace {

// The third-person camera turning behind a walking hero for a few seconds, with or without a looping sprint
// shake and a fire kick played over the turn; the pose it ends on.
class TurningRun : public ThirdPersonTest {
public:
    void TestBody() override {}
    std::pair<Vector3, Quaternion> Play(bool withEffects) {
        SetUp();
        auto* effects = cameraObject->AddComponent<EffectManager>();
        auto* shake = effects->Create<SprintShake>();
        shake->Size = 2.0f;
        auto* kick = effects->Create<FireKick>();
        kick->KickTime = 0.1f;
        kick->KickAngle = 5.0f;
        kick->Length = 0.6f;
        PastActivation();
        input->rotate = {0.4f, 0.05f};
        input->move = {1.0f, 1.0f};
        for (int i = 0; i < 200; ++i) {
            if (withEffects && i == 10) {
                shake->Loop = true;
                shake->Play();
            }
            if (withEffects && (i == 30 || i == 70)) kick->Play();
            if (i == 100) shake->Loop = false; // ends by the end of its round
            hero->transform().SetPosition(hero->transform().position() + Vector3(0.04f, 0.0f, 0.06f));
            engine.Frame(kStep);
        }
        EXPECT_FALSE(shake->Playing());
        EXPECT_FALSE(kick->Playing());
        auto pose = std::make_pair(camera->transform().position(), camera->transform().rotation());
        TearDown();
        return pose;
    }
};

} // namespace

TEST(ThirdPersonEffectsTest, ShakeAndKickOverATurningCameraLeaveItWhereTheModePutsIt) {
    std::pair<Vector3, Quaternion> plain, shaken;
    {
        TurningRun run;
        plain = run.Play(false);
    }
    {
        TurningRun run;
        shaken = run.Play(true);
    }
    EXPECT_LT(Vec3::Distance(plain.first, shaken.first), 1e-4f);
    EXPECT_LT(Quat::Angle(plain.second, shaken.second), 1e-3f);
}

// The mech's parts on their own: the animator driver's one-shot turns, the footstep pitch and turn sounds,
// and the lasers' permitted cone, on the authored walker.

#include "content/Content.h"
#include "content/vehicles/Mechs.h"
#include "foundation/PoolManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechController.h"
#include "vehicles/MechGunController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using OrvaneGames::Mech::MechBigfootController;

// Takes the authored walker from a fresh pool for each test, stands it up, and then calls its
// parts by hand. Inputs go into MechAnimationController::Move or a controller's Footsteps, and the
// results are read from the animator, the audio source or public fields, without engine frames in
// between. Fired both reads and clears a trigger, so two checks in a row tell a new trigger from
// an old one. Only the spider's tilt test runs frames, because it needs physics casts and turning
// over time.
class MechTest : public ::testing::Test {
protected:
    // The order matters: the memory store has to be in place before anything reads preferences,
    // the engine before the first scene object, and the pool before the mech is asked for. The
    // last check also uses up the "Up" trigger, so tests start without one pending.
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        content::RegisterAll();
        engine = std::make_unique<sky::Engine>();
        sky::SceneObject::Create("Pool")->AddComponent<PoolManager>();
        mech = PoolManager::Instance().GetFromPool<DrivableMech>(content::MechTemplates::Bigfoot);
        ASSERT_NE(mech, nullptr);
        animation = mech->GetComponent<MechAnimationController>();
        ASSERT_NE(animation, nullptr);
        animator = animation->animator.Get();
        ASSERT_NE(animator, nullptr);
        EXPECT_FALSE(animator->enabled()) << "parked";
        animation->StandUp();
        EXPECT_TRUE(animator->enabled());
        EXPECT_TRUE(Fired("Up"));
    }
    void TearDown() override {
        // The engine goes first, so that objects torn down with it still find the memory store.
        engine.reset();
        sky::Prefs::Use(nullptr);
    }
    // Whether the trigger is set, then cleared as the animator's transition would take it.
    bool Fired(const char* trigger) {
        const bool set = animator->GetBool(trigger);
        animator->ResetTrigger(trigger);
        return set;
    }

    std::unique_ptr<sky::Engine> engine;
    // This and the two pointers below are not owned here and must not be used once TearDown has
    // reset the engine.
    DrivableMech* mech = nullptr;
    MechAnimationController* animation = nullptr;
    sky::Animator* animator = nullptr;
};

// All three turns share one armed state. The first turn input uses it up, and only a Move without
// any turn input, the stick pulled far back included, restores it.
TEST_F(MechTest, TurnTriggersFireOnceAndReArmOnlyOnceEveryTurnInputIsLetGo) {
    MechInputs in;
    in.right90 = true;
    animation->Move(in);
    EXPECT_TRUE(Fired("Right90"));
    animation->Move(in);
    EXPECT_FALSE(Fired("Right90")) << "held: no second turn";
    in.right90 = false;
    in.left90 = true; // the other button while still disarmed
    animation->Move(in);
    EXPECT_FALSE(Fired("Left90"));
    in.left90 = false;
    in.move.y = -0.95f; // a turn input of its own: no re-arm
    animation->Move(in);
    EXPECT_FALSE(Fired("Turn180"));
    in.move.y = 0.0f;
    animation->Move(in); // everything let go: armed again
    in.left90 = true;
    animation->Move(in);
    EXPECT_TRUE(Fired("Left90"));
    in.left90 = false;
    // This call with nothing held does the re-arming; without it the pull back below would be
    // swallowed.
    animation->Move(in);
    in.move.y = -0.95f;
    animation->Move(in);
    EXPECT_TRUE(Fired("Turn180"));
    animation->Move(in);
    EXPECT_FALSE(Fired("Turn180"));
    // The stick value reaches the animator even though the turn trigger is spent.
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), -0.95f);
}

TEST_F(MechTest, AnUnarmedMechNeverShootsAndTheSpiderOnlyWalks) {
    MechInputs in;
    in.fire = true;
    animation->Move(in);
    EXPECT_FALSE(animator->GetBool("MakeShoot")) << "unarmed: no guns mounted";
    // The spider has no turns and no shooting pose.
    auto* spider = PoolManager::Instance().GetFromPool<DrivableMech>(content::MechTemplates::Spider);
    ASSERT_NE(spider, nullptr);
    auto* spiderAnimation = spider->GetComponent<MechAnimationController>();
    ASSERT_TRUE(spiderAnimation && spiderAnimation->isSpider);
    spiderAnimation->StandUp();
    in.right90 = true;
    in.move = {0.3f, 0.6f};
    spiderAnimation->Move(in);
    EXPECT_FLOAT_EQ(spiderAnimation->animator->GetFloat("Turn"), 0.3f);
    // Still armed with right90 held: the spider's Move leaves the turn buttons alone.
    EXPECT_TRUE(spiderAnimation->buttonsAvailableForUse);
}

TEST_F(MechTest, FootstepPitchFollowsTheStick) {
    auto* controller =
        PoolManager::Instance().GetFromPool<MechBigfootController>(content::MechTemplates::BigfootController);
    ASSERT_NE(controller, nullptr);
    struct Case {
        sky::Vector2 move;
        float pitch;
    };
    // The pitch is 0.4 plus the stick's length times 0.8 / 1.2, with a weight of 1.2 for turning
    // on the spot and 0.7 for the full diagonal. That makes the diagonal 1.06, just under the
    // 1.067 of straight on, and a stick at 0.3 gives 0.6.
    const Case cases[] = {
        {{0.8f, 0.0f}, 1.04f},              // turning on the spot: 0.4 + 0.8 × 1.2 × 0.8 / 1.2
        {{0.0f, 1.0f}, 0.4f + 0.8f / 1.2f}, // straight on
        {{1.0f, 1.0f}, 0.4f + 1.41421356f * 0.7f * 0.8f / 1.2f}, // full diagonal is damped
        {{0.0f, 0.3f}, 0.4f + 0.3f * 0.8f / 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        EXPECT_NEAR(controller->MovePitch(c.move), c.pitch, 1e-5f);
    }

    // Walking, the footsteps are scheduled on the engine source at that pitch, that many seconds ahead.
    sky::AudioSource* source = controller->EngineAudioSource.Get();
    ASSERT_NE(source, nullptr);
    controller->inputs.move = {0.8f, 0.0f};
    controller->Footsteps();
    EXPECT_EQ(source->clip, controller->FootStepsClip);
    EXPECT_NEAR(source->pitch, 1.04f, 1e-5f);
    EXPECT_TRUE(source->isScheduled());

    // Pulled back, the walker plays its back-turn sound once per clip length and the footsteps wait.
    source->Stop();
    controller->inputs.move = {0.0f, -0.95f};
    controller->Footsteps();
    EXPECT_EQ(source->clip, controller->toBackRotation);
    // The footsteps left this same source at 1.04, so the turn sound has to put the pitch back to
    // 1.
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    const float length = controller->toBackRotation->length();
    // The timer is set to the clip's length and already counted down by one frame within the same
    // call.
    EXPECT_NEAR(controller->timerForSpecialSound, length - sky::Time::deltaTime(), 1e-5f);
    // With the source stopped by hand, only the timer can keep the next call from starting a
    // sound.
    source->Stop();
    controller->Footsteps();
    EXPECT_FALSE(source->isPlaying()) << "waits out the turn sound";
}

TEST_F(MechTest, LasersFireOnlyInsideTheConeInFrontOfTheModel) {
    auto* guns = PoolManager::Instance().GetFromPool<MechGunController>(content::MechTemplates::Guns);
    ASSERT_NE(guns, nullptr);
    guns->currentMech = mech;
    // Turned by 40°, so that a cone fixed to the world's axes would fail the cases.
    mech->transform().SetRotation(sky::Quat::Euler({0.0f, 40.0f, 0.0f}));
    // The model's front faces against its forward axis.
    const sky::Vector3 front = -mech->transform().forward();
    // Turns the front sideways by yaw, then raises it by pitch, keeping length 1: a pitch of 60°
    // gives half the front plus 0.866 up.
    auto off = [&](float yaw, float pitch) {
        const float p = pitch * sky::Mathf::Deg2Rad;
        return sky::Quat::Euler({0.0f, yaw, 0.0f}) * front * std::cos(p) + sky::Vec3::up * std::sin(p);
    };
    struct Case {
        float yaw, pitch;
        bool permitted;
    };
    // Sideways and upward are limited apart: 30° to the side is refused while 60° up still passes.
    const Case cases[] = {{0, 0, true},    {20, 0, true},   {-20, 0, true}, {30, 0, false},
                          {-30, 0, false}, {180, 0, false}, {0, 60, true},  {0, 80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << "° " << c.pitch << "°");
        EXPECT_EQ(guns->DirectionPermittedForShooting(off(c.yaw, c.pitch)), c.permitted);
        EXPECT_EQ(guns->DirectionPermittedForShooting(off(c.yaw, c.pitch) * 7.0f), c.permitted)
            << "the length does not count";
    }
    // A zero vector has no direction, so it is refused while the limits are on.
    EXPECT_FALSE(guns->DirectionPermittedForShooting(sky::Vec3::zero));
    guns->LimitedShotDirections = false;
    EXPECT_TRUE(guns->DirectionPermittedForShooting(-front));
}

} // namespace

namespace {

using OrvaneGames::Mech::MechSpiderController;

TEST_F(MechTest, TheSpiderTiltsTowardTheGroundAndLevelsKeepingItsHeadingWhenItLosesIt) {
    auto* spider = PoolManager::Instance().GetFromPool<DrivableMech>(content::MechTemplates::Spider);
    auto* controller =
        PoolManager::Instance().GetFromPool<MechSpiderController>(content::MechTemplates::SpiderController);
    ASSERT_TRUE(spider && controller);
    // Kinematic, so gravity and contacts cannot move the spider and its turning comes from the
    // controller.
    spider->MainRigidbody()->SetKinematic(true);
    // Driven, as the body's Drive would leave it, without a pilot.
    controller->DrivableVehicle = spider;
    controller->drivableMech = spider;
    controller->IsInitialized = true;
    // A 20° slope under it.
    auto* slope = sky::SceneObject::Create("Slope");
    slope->SetLayer(sky::LayerMask::NameToLayer("Terrain"));
    // Half the box's thickness below 0, so its top passes close to the origin, about 1 under the
    // spider.
    slope->transform().SetPosition({0.0f, -0.5f, 0.0f});
    slope->transform().SetRotation(sky::Quat::Euler({20.0f, 0.0f, 0.0f}));
    slope->AddComponent<sky::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    spider->transform().SetPosition({0.0f, 1.0f, 0.0f});
    spider->transform().SetRotation(sky::Quat::Identity());
    engine->Frame(0.02f); // one physics step casts, the frame turns
    const float tilt = sky::Vec3::Angle(spider->transform().up(), sky::Vec3::up);
    // At a rate of 5 a second, a 0.02 s frame covers 0.1 of the 20°, that is 2°. The target
    // checked next already has the slope's full tilt.
    EXPECT_NEAR(tilt, 20.0f * 5.0f * 0.02f, 0.2f) << "a tenth of the way in a 0.02 s frame";
    EXPECT_NEAR(sky::Vec3::Angle(controller->targetRotation * sky::Vec3::up, slope->transform().up()), 0.0f,
                0.5f);
    // Each frame leaves 0.9 of the difference, so after these 60 only about 0.03° of the 20°
    // remains.
    for (int i = 0; i < 60; ++i)
        engine->Frame(0.02f);
    EXPECT_NEAR(sky::Vec3::Angle(spider->transform().up(), slope->transform().up()), 0.0f, 1.0f);

    // Off the ground, tilted and turned: it levels toward upright and keeps facing where it faced.
    spider->transform().SetPosition({0.0f, 50.0f, 0.0f});
    spider->transform().SetRotation(sky::Quat::Euler({15.0f, 70.0f, 0.0f}));
    engine->Frame(0.02f);
    // The target is checked, not the body, which covers only a tenth of the way in this frame. The
    // 15° tilt is gone from it and the heading of 70° stays.
    EXPECT_NEAR(sky::Quat::Angle(controller->targetRotation, sky::Quat::Euler({0.0f, 70.0f, 0.0f})), 0.0f,
                0.5f);
    // Ends the driven state that was set by hand above, before the fixture takes the scene down.
    controller->IsInitialized = false;
}

} // namespace

// The city's parked walker as the hero meets it: stood up as he climbs in, walked by the stick, sat down
// as he leaves, and given up in deep water.

#include "GameSceneFixture.h"

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "content/city/CityBuilder.h"
#include "controls/ControlPanel.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechController.h"
#include "vehicles/MechGunController.h"

#include <algorithm>

namespace {

namespace RC = sky::RigidbodyConstraints;

// Plays the parked walker through the running game scene, from the hero's boarding to his exit.
// Walker picks the mech and Enter seats the hero through the same button a player presses. The
// tests then read the mech's controller, guns, constraints and animator, and count sounds in the
// mixer's history. Enter has to come before the checks on controller and guns, because leaving the
// mech sets both back to null. Waits for a change of state run frame by frame up to a limit, so a
// change that does not come fails the test instead of hanging it.
class MechSceneTest : public GameSceneTest {
protected:
    DrivableMech* Walker() const {
        // Takes the first mech that has an animation controller and is not a spider, or null when
        // the scene holds none, so callers assert on the result.
        for (DrivableMech* mech : sky::FindObjectsOfType<DrivableMech>())
            if (mech->AnimationController && !mech->AnimationController->isSpider) return mech;
        return nullptr;
    }
    // The hero set down beside the mech and seated by the get-in button.
    void Enter(DrivableMech& mech) {
        Player* hero = PlayerManager::Find()->Hero();
        auto* interactions = PlayerInteractionsManager::Find();
        hero->transform().SetPosition(mech.transform().position() + mech.transform().right() * 4.0f);
        // The second of play lets the interactions manager notice the mech beside the hero.
        // Without it neither LastDrivableVehicle nor the button would be ready for the checks
        // below.
        Seconds(1.0f);
        ASSERT_EQ(interactions->LastDrivableVehicle.Get(), &mech);
        sky::SceneObject* getIn = interactions->GetInVehicleButton.Get();
        ASSERT_TRUE(getIn && getIn->activeInHierarchy());
        getIn->GetComponent<sky::Button>()->Press();
        // Boarding takes several frames, so this stops as soon as the hero is seated and gives up
        // after 100. A fatal check here leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        for (int i = 0; i < 100 && !interactions->inVehicle; ++i)
            engine->Frame(kFrame);
        ASSERT_TRUE(interactions->inVehicle);
    }
    // Counts the plays of a clip over the whole history the mixer holds, not since the last call,
    // so an expected 1 also means that the clip was not heard earlier.
    static int Plays(const std::string& clip) {
        const auto& history = sky::AudioMixer::Instance().history();
        return static_cast<int>(
            std::count_if(history.begin(), history.end(), [&](const auto& r) { return r.clip == clip; }));
    }
};

TEST_F(MechSceneTest, TheWalkerStandsUpWalksOnTheStickAndSitsDownAsTheHeroLeaves) {
    Seconds(1.0f);
    DrivableMech* mech = Walker();
    ASSERT_NE(mech, nullptr);
    sky::Animator* animator = mech->AnimationController->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled()) << "parked";
    // A heading of 70 degrees makes the later comparison with the identity rotation prove that
    // boarding turned the mech.
    mech->transform().SetRotation(sky::Quat::Euler({0.0f, 70.0f, 0.0f}));

    ASSERT_NO_FATAL_FAILURE(Enter(*mech));
    auto* controller = dynamic_cast<OrvaneGames::Mech::MechBigfootController*>(mech->Controller());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(animator->enabled());
    EXPECT_NEAR(sky::Quat::Angle(mech->transform().rotation(), sky::Quat::Identity()), 0.0f, 0.5f)
        << "stood upright, facing the world's forward";
    // Freezing X and Z keeps the mech from tipping over while it can still turn about its vertical
    // axis.
    EXPECT_EQ(mech->MainRigidbody()->constraints(), RC::FreezeRotationX | RC::FreezeRotationZ);
    MechGunController* guns = mech->GunController();
    ASSERT_NE(guns, nullptr);
    EXPECT_TRUE(guns->rangedWeapon1 && guns->rangedWeapon2 && guns->rangeWeaponProjectile);
    EXPECT_EQ(guns->rangedWeapon1->sceneObject()->parent(), mech->LasergunPoint1.Get());
    EXPECT_EQ(guns->rangeWeaponProjectile->Muzzle.Get(), mech->LauncherPoint1.Get());
    EXPECT_TRUE(MechControlPanel::Instance().RotateLeft->activeSelf());
    EXPECT_TRUE(MechControlPanel::Instance().RotateRight->activeSelf());
    EXPECT_EQ(Plays("Mech_StandUp"), 1);

    // Stood up, the stick walks it toward the model's front (against its forward axis).
    Seconds(2.0f);
    // Taken once the stand-up is over, so the distance measured below comes from the stick.
    // Boarding left the mech at the identity rotation, so walking against its forward axis lowers
    // z and leaves x nearly alone.
    const sky::Vector3 from = mech->transform().position();
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    Seconds(2.0f);
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_LT(mech->transform().position().z, from.z - 2.0f);
    EXPECT_NEAR(mech->transform().position().x, from.x, 0.5f);
    EXPECT_GT(Plays("Mech_Footsteps"), 0);

    // "Fire2" fires the launcher wherever the crosshair points, and the panel shows its reload.
    sky::Image* reload = MechControlPanel::Instance().ReloadIndicator.Get();
    ASSERT_NE(reload, nullptr);
    RangeWeaponProjectile* launcher = guns->rangeWeaponProjectile.Get();
    int launches = 0;
    // The counter is captured by reference and has to outlive the launcher's last shot in this
    // test.
    launcher->PerformAttackEvent.Add(launcher, [&launches](Weapon*) { ++launches; });
    sky::VirtualInput::SetButtonDown("Fire2");
    Seconds(0.5f);
    sky::VirtualInput::SetButtonUp("Fire2");
    EXPECT_EQ(launches, 1) << "one missile, then the reload";
    // The indicator fills as the launcher reloads: under 0.3 half a second after the button went
    // down, and full after three more seconds.
    EXPECT_LT(reload->fillAmount(), 0.3f);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(reload->fillAmount(), 1.0f);
    EXPECT_EQ(Errors(), 0);

    // Out: the sit-down plays, the animator goes off 2.8 s later, the guns go back.
    auto* interactions = PlayerInteractionsManager::Find();
    // No frame runs between the exit and the next four checks, so the hero, guns, constraints and
    // sound must all change within this call.
    interactions->GetOutFromVehicle(false);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(mech->GunController(), nullptr);
    EXPECT_EQ(mech->MainRigidbody()->constraints(), RC::None);
    EXPECT_EQ(Plays("Mech_SitDown"), 1);
    // The two waits bracket the switch-off: at 2.6 s the animator must still run, and at 3.0 s it
    // must be off.
    Seconds(2.6f);
    EXPECT_TRUE(animator->enabled());
    Seconds(0.4f);
    EXPECT_FALSE(animator->enabled());

    // Back in within the sit-down, the pending switch-off is dropped.
    auto getIn = [&] {
        // Names the mech directly and skips the button, so the hero's place after the exit does
        // not matter here.
        interactions->LastDrivableVehicle = mech;
        interactions->GetIntoVehicle();
        for (int i = 0; i < 100 && !interactions->inVehicle; ++i)
            engine->Frame(kFrame);
    };
    getIn();
    ASSERT_TRUE(interactions->inVehicle);
    // Waits until the manager allows an exit, for at most 30 frames. The assertion after the call
    // shows whether the hero really got out.
    for (int i = 0; i < 30 && !interactions->IsPossibleGetOut(); ++i)
        engine->Frame(kFrame);
    interactions->GetOutFromVehicle(false);
    ASSERT_FALSE(interactions->inVehicle);
    // One second falls inside the 2.8 s delay. With the three seconds after boarding, at least 4.0
    // s pass since the exit, so a switch-off still pending would have struck by the last check.
    Seconds(1.0f);
    getIn();
    ASSERT_TRUE(interactions->inVehicle);
    Seconds(3.0f);
    EXPECT_TRUE(animator->enabled()) << "the first exit's switch-off must not reach the new pilot";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MechSceneTest, DeepWaterForcesThePilotOut) {
    Seconds(1.0f);
    DrivableMech* mech = Walker();
    ASSERT_NE(mech, nullptr);
    ASSERT_NO_FATAL_FAILURE(Enter(*mech));
    using Plan = content::CityPlan;
    const sky::Vector3 lake = Plan::BlockCenter(Plan::LakeBlockX, Plan::LakeBlockZ);
    // Sets the mech 6.5 below the centre of the lake block, with the pilot still seated.
    mech->transform().SetPosition(lake + sky::Vector3(0.0f, -6.5f, 0.0f));
    auto* interactions = PlayerInteractionsManager::Find();
    // The mech reacts while frames run, so the loop ends once the pilot is out and allows 90
    // frames for it.
    for (int i = 0; i < 90 && interactions->inVehicle; ++i)
        engine->Frame(kFrame);
    EXPECT_TRUE(mech->DeepInWater);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(mech->Controller(), nullptr);
}

} // namespace

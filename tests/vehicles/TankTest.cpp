// The tank with its real content on flat ground: the track torques, brakes and limits of the drive, the
// engine going quiet on fire and back on repair, the turret's elevation limits, and the AI crew's turret.

#include "content/vehicles/Tank.h"
#include "character/StatsManager.h"
#include "city/BaseStatusNPC.h"
#include "city/DriverStatus.h"
#include "city/DummyDriver.h"
#include "city/FactionsManager.h"
#include "combat/RangeWeaponProjectile.h"
#include "content/Content.h"
#include "foundation/SoundManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/TankController.h"
#include "vehicles/TankGunController.h"

#include "VehicleFixture.h"

#include <cmath>

namespace vehicletest {
namespace {

namespace TT = content::TankTemplates;

// Takes its tanks from the registered game content rather than from the test car's templates,
// while ground, pool, hero and log come from the base scene. `tank` stays null until Drive, a test
// or a derived SetUp takes one.
class TankScene : public VehicleScene {
protected:
    // Runs once before the first test of a suite, when no fixture or engine member exists yet. A
    // derived fixture inherits it, so RegisterAll is called again for that suite in the same
    // process.
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        VehicleScene::SetUp();
        // The single value 1.0 makes the driving stat neutral: the controller's top speed is the
        // tank's own MaxSpeed times this factor, so tests that don't care about upgrades see the
        // plain figure.
        hero->stats.upgradeValues = std::make_shared<UpgradeList>();
        StatsMas row;
        row.stat = StatsList::DrivingMaxSpeed;
        row.values = {1.0f};
        hero->stats.upgradeValues->Add(row);
    }
    // The axes are set through static calls and don't belong to the fixture. Without this reset a
    // test that ends with the throttle held would drive the tank of the next one.
    void TearDown() override {
        sky::VirtualInput::SetAxis("Vertical", 0.0f);
        sky::VirtualInput::SetAxis("Horizontal", 0.0f);
        VehicleScene::TearDown();
    }
    DrivableTank* Take(const char* name) {
        return pool->GetFromPool<DrivableTank>(name, Vector3(0.0f), sky::Quat::Identity());
    }
    // The hero drives a tank standing settled on its tracks.
    TankController* Drive() {
        // Null comes back both when the pool yields no tank and when the controller is of another
        // type, so callers assert on the result before using it.
        tank = Take(TT::Tank);
        if (!tank) return nullptr;
        // The tank gets ten steps to come to rest on its own before the hero takes over, then a
        // second and a half with him at the controls, so measurements start from a standstill.
        Steps(10);
        tank->Drive(hero);
        Seconds(1.5f);
        return dynamic_cast<TankController*>(tank->Controller());
    }
    // The values stay set until they are changed, so a caller that wants the tank to coast has to
    // pass zeros.
    void Input(float throttle, float steer) {
        sky::VirtualInput::SetAxis("Vertical", throttle);
        sky::VirtualInput::SetAxis("Horizontal", steer);
        Steps(2); // read in one step, applied in the next
    }
    DrivableTank* tank = nullptr;
};

// The expected shares match throttle plus steer on the left track and throttle minus steer on the
// right, held within -1 and 1. For the forward turn, 1.0 and 0.5 give 1.5, cut to 1.0, on the left
// and 0.5 on the right.
TEST_F(TankScene, TrackTorquesFollowThrottleAndSteerWithinTheTopSpeed) {
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->AllWheels().size(), 12u);
    // The curve's value at zero cancels against the divisor in the loop's `factor`, so each
    // expectation comes to share * EngineTorque * curve(present speed). This needs a curve that
    // isn't zero at speed 0.
    const float full = c->EngineTorque * c->EngineTorqueCurve.Evaluate(0.0f);
    struct Case {
        const char* name;
        float throttle, steer, maxSpeed;
        float left, right; // per wheel, as shares of the full torque
    };
    // The last row reaches the speed cut-off without accelerating: with a limit of -1 even a
    // standing tank counts as too fast, so both tracks must get no torque despite full input.
    const Case cases[] = {
        {"spin right on the spot", 0.0f, 1.0f, 80.0f, 1.0f, -1.0f},
        {"spin left on the spot", 0.0f, -1.0f, 80.0f, -1.0f, 1.0f},
        {"forward turn right", 1.0f, 0.5f, 80.0f, 1.0f, 0.5f},
        {"straight ahead", 0.6f, 0.0f, 80.0f, 0.6f, 0.6f},
        {"over the top speed", 1.0f, 1.0f, -1.0f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->MaxSpeed = k.maxSpeed;
        Input(k.throttle, k.steer);
        // Torques at this speed value: the curve's factor is read at the present speed.
        const float factor = c->EngineTorqueCurve.Evaluate(c->Speed()) / c->EngineTorqueCurve.Evaluate(0.0f);
        for (const auto& w : tank->WheelCollidersLeft)
            EXPECT_NEAR(w->motorTorque, k.left * full * factor, 1.0f);
        for (const auto& w : tank->WheelCollidersRight)
            EXPECT_NEAR(w->motorTorque, k.right * full * factor, 1.0f);
        // A second without input lets the speed gained in one case die down before the next one
        // begins.
        Input(0.0f, 0.0f);
        Seconds(1.0f);
    }
    // Pulling back from a stand reverses at the throttle's share of the plain engine torque.
    c->MaxSpeed = 80.0f;
    Input(-1.0f, 0.0f);
    EXPECT_TRUE(c->Reversing());
    for (const auto& w : c->AllWheels())
        EXPECT_FLOAT_EQ(w->motorTorque, -c->EngineTorque);
}

// With no input the wheels hold the tank with a reduced brake. The same wheels must drop to zero
// brake once steering begins, or the tracks would work against it.
TEST_F(TankScene, SteeringTurnsTheTankOnTheSpotWithoutAHoldingBrake) {
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    for (const auto& w : c->AllWheels())
        EXPECT_FLOAT_EQ(w->brakeTorque, c->BrakeTorque / TankController::SmoothBrakeTorqueReducer);
    const Vector3 start = tank->transform().position();
    sky::VirtualInput::SetAxis("Horizontal", 1.0f);
    Seconds(2.0f);
    for (const auto& w : c->AllWheels())
        EXPECT_FLOAT_EQ(w->brakeTorque, 0.0f);
    EXPECT_GT(sky::Vec3::Dot(tank->MainRigidbody()->angularVelocity(), Vector3(0, 1, 0)), 0.3f);
    // DeltaAngle folds the heading into -180 to 180, so 350 degrees counts as 10. A turn past 330
    // degrees would therefore fold back under the limit of 30; the two seconds must stay short of
    // a full circle.
    EXPECT_GT(std::abs(sky::Mathf::DeltaAngle(0.0f, tank->transform().eulerAngles().y)), 30.0f);
    EXPECT_LT(sky::Vec3::Distance(tank->transform().position(), start), 2.0f);
}

// Asks WheelBrake directly with chosen wheel speeds, which would be hard to bring about by
// driving. Only the tank's own speed comes from the scene.
TEST_F(TankScene, BrakeRules) {
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    const float B = c->BrakeTorque;
    // Pulling back brakes a wheel that still turns fast, by the throttle's share: -0.5 at 60 rpm
    // gives B * 0.5. At 40 rpm the brake is off, which lets the tank start reversing, and a pull
    // of only -0.05 doesn't brake at all. Without throttle the holding brake of B / 5 lasts up to
    // a steer of 0.09 and is gone at 0.1.
    struct Case {
        float throttle, steer, rpm, brake;
    };
    // Standing still (speed value about 0).
    const Case cases[] = {
        {-1.0f, 0.0f, 60.0f, B},       {-0.5f, 0.0f, 60.0f, B * 0.5f}, {-1.0f, 0.0f, 40.0f, 0.0f},
        {-0.05f, 0.0f, 60.0f, 0.0f},   {1.0f, 0.0f, 60.0f, 0.0f},      {0.0f, 0.0f, 0.0f, B / 5.0f},
        {0.0f, 0.09f, 0.0f, B / 5.0f}, {0.0f, 0.1f, 0.0f, 0.0f},
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(c->WheelBrake(k.throttle, k.steer, k.rpm), k.brake)
            << k.throttle << " / " << k.steer << " at " << k.rpm << " rpm";
}

TEST_F(TankScene, TopSpeedTakesTheHerosDrivingStat) {
    // The neutral row from SetUp has to go first, or the list would hold two rows for the same
    // stat. The new row is in place before Drive, where the controller is taken.
    hero->stats.upgradeValues->Clear();
    StatsMas row;
    row.stat = StatsList::DrivingMaxSpeed;
    row.values = {1.2f};
    hero->stats.upgradeValues->Add(row);
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->MaxSpeed, tank->MaxSpeed * 1.2f);
}

TEST_F(TankScene, AnIgnitedTankGoesQuietAndARepairRestartsItWithFreshEffects) {
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    sky::AudioSource* engineLoop = c->EngineRunningAudioSource.Get();
    ASSERT_TRUE(engineLoop->isPlaying());
    // The throttle stays held to the end of the test. Zero torque during the fire therefore comes
    // from the stopped engine, and the torque after the repair returns without any new input.
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    Seconds(1.0f);
    ASSERT_GT(c->Speed(), 1.0f);
    const size_t dustTaken = c->WheelParticles().size();
    ASSERT_EQ(dustTaken, 12u);
    // Clears what setup and driving logged, so the error count at the end covers just the fire and
    // the repair.
    log->Clear();

    VehicleStatus* status = tank->GetVehicleStatus();
    status->IgniteCar();
    Seconds(3.0f); // the base step keeps the engine off while it burns
    EXPECT_FALSE(c->EngineEnabled());
    EXPECT_FALSE(engineLoop->isPlaying());
    EXPECT_TRUE(c->WheelParticles().empty());
    EXPECT_EQ(c->NormalExhaust(), nullptr);
    EXPECT_EQ(c->HeavyExhaust(), nullptr);
    for (const auto& w : c->AllWheels())
        EXPECT_FLOAT_EQ(w->motorTorque, 0.0f);
    // The emptied list alone would not show where the dust effects went; the vacant count shows
    // that they were given back to the pool.
    EXPECT_GE(pool->VacantCount(TT::Dust), static_cast<int>(dustTaken));

    status->Repair(500.0f);
    Steps(2);
    EXPECT_TRUE(c->EngineEnabled());
    EXPECT_TRUE(engineLoop->isPlaying());
    ASSERT_EQ(c->WheelParticles().size(), dustTaken);
    // A non-null entry is not enough: a pointer kept from before the fire could refer to an effect
    // already returned, so each one must also be in use in the pool.
    for (const auto& dust : c->WheelParticles())
        EXPECT_TRUE(dust && pool->IsInUse(dust->sceneObject()));
    EXPECT_NE(c->HeavyExhaust(), nullptr);
    Seconds(1.0f);
    EXPECT_GT(std::abs(tank->WheelCollidersLeft.front()->motorTorque), 0.0f);
    EXPECT_EQ(log->Count(sky::LogLevel::Error) + log->Count(sky::LogLevel::Exception), 0);
}

TEST_F(TankScene, EngineVolumeIsTheAnnouncedVolume) {
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    SoundManager::instance().SetSoundValue(0.5f);
    // The repeated call catches a controller that scales its present volume by the announced one:
    // it would end at half of its first result instead of at 0.5.
    SoundManager::instance().SetSoundValue(0.5f);
    EXPECT_FLOAT_EQ(c->CurrentVolume(), 0.5f);
    SoundManager::instance().SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(c->CurrentVolume(), 0.0f);
    SoundManager::instance().SetGameSoundMuted(false);
    // The singleton is not part of the scene, so it is dropped here to keep the changed volume out
    // of later tests.
    SoundManager::ForgetInstance();
}

TEST_F(TankScene, BarrelElevationIsClampedTenDownAndTwentyFiveUp) {
    TankController* c = Drive();
    ASSERT_NE(c, nullptr);
    TankGunController* gun = tank->Gun();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->Joint()->useLimits());
    EXPECT_FLOAT_EQ(gun->Joint()->limits().min, -160.0f);
    EXPECT_FLOAT_EQ(gun->Joint()->limits().max, 160.0f);
    sky::Transform& barrel = tank->MainGun->transform();
    struct Case {
        float pushed, clamped; // pitch in degrees, positive down
    };
    for (const Case& k : {Case{30.0f, 10.0f}, Case{5.0f, 5.0f}, Case{-40.0f, -25.0f}, Case{-20.0f, -20.0f}}) {
        // The yaw of 7 degrees is pushed in along with the pitch, because the clamp must also
        // bring the barrel back to pure elevation.
        barrel.SetLocalEulerAngles({k.pushed, 7.0f, 0.0f});
        gun->ClampElevation();
        // An angle read back as 335 means -25; DeltaAngle brings both to the same signed value
        // before comparing.
        EXPECT_NEAR(sky::Mathf::DeltaAngle(0.0f, barrel.localEulerAngles().x), k.clamped, 0.01f) << k.pushed;
        EXPECT_NEAR(sky::Mathf::DeltaAngle(0.0f, barrel.localEulerAngles().y), 0.0f, 0.01f);
    }
    // The last case left the barrel at -20, so the -25 found afterwards comes from the release
    // itself, which raises the barrel to its upper limit.
    tank->GetOut();
    EXPECT_EQ(tank->Gun(), nullptr);
    EXPECT_NEAR(sky::Mathf::DeltaAngle(0.0f, barrel.eulerAngles().x), -25.0f, 0.01f);
}

TEST_F(TankScene, AnNpcTheTankRunsIntoIsCrushed) {
    // Covered in the game scene through real contacts; here the rule itself.
    tank = Take(TT::Tank);
    ASSERT_NE(tank, nullptr);
    auto* npcObject = SceneObject::Create("Walker");
    npcObject->AddComponent<sky::CapsuleCollider>();
    auto* npc = npcObject->AddComponent<BaseStatusNPC>();
    npc->Initialization(true, true);
    // With 300 health the hit of 100 leaves the walker alive at 200, so the exact damage can be
    // read instead of just a death.
    npc->Health->Setup(300.0f, 300.0f);
    DriverStatus* driver = SeatDriver(tank, Faction::Player);
    HitEntity* hitBy = nullptr;
    npc->OnHitEvent.Add([&](HitEntity* owner) { hitBy = owner; });
    sky::Collision contact;
    contact.collider = npcObject->GetComponent<sky::Collider>();
    contact.contacts.push_back({});
    tank->OnCollisionSpecific(contact);
    EXPECT_FLOAT_EQ(npc->Health->Current, 200.0f);
    EXPECT_EQ(hitBy, driver);
}

// ---------------------------------------------------------------- the AI crew's turret

class AiTankScene : public TankScene {
protected:
    void SetUp() override {
        TankScene::SetUp();
        factions = SceneObject::Create("Factions")->AddComponent<FactionsManager>();
        factions->ChangePlayerRelations(Faction::Police, Relations::Hostile);
        if (!hero->GetComponent<sky::RigidBody>()) hero->sceneObject()->AddComponent<sky::RigidBody>();
        // PlaceHero puts him in the air, level with the cannon. A kinematic body isn't pulled down
        // by gravity, so he keeps the distance and angle that were asked for.
        hero->GetComponent<sky::RigidBody>()->SetKinematic(true);
        tank = Take(TT::AITank);
        ASSERT_NE(tank, nullptr);
        Steps(10);
        // The crew is complete and linked to the tank before the turret's Setup, because the
        // cannon taken there must have this driver as its owner.
        auto* crew = SceneObject::Create("Crew", tank->sceneObject());
        dummy = crew->AddComponent<DummyDriver>();
        driver = crew->AddComponent<DriverStatus>();
        driver->Faction = Faction::Police;
        driver->Init(nullptr, true);
        dummy->DriverStatus = driver;
        tank->DummyDriver = dummy;
        turret = tank->GetComponentInChildren<AutoPilotGunController>();
        ASSERT_NE(turret, nullptr);
        turret->Setup();
        ASSERT_TRUE(turret->IsInit());
        ASSERT_NE(turret->Cannon(), nullptr);
        EXPECT_EQ(turret->Cannon()->WeaponOwner(), driver);
        // The counter runs on over the whole test, so each case sets `shots` to zero before its
        // own steps.
        turret->Cannon()->PerformAttackEvent.Add([this](Weapon*) { ++shots; });
    }
    // The cannon loaded and past its attack delay.
    void Ready() {
        turret->Cannon()->RechargeFinish();
        turret->Cannon()->lastAttackTime = -100.0f;
    }
    // The hero `distance` m from the cannon, `angle` degrees to the right of the turret's forward axis.
    void PlaceHero(float distance, float angle, float below = 0.0f) {
        // `below` lowers the hero under the cannon. At 10 m and 1.5 m below, the line to him dips
        // by about 8.5 degrees, still inside the barrel's downward limit of 10.
        const Vector3 from = turret->Cannon()->transform().position();
        const Vector3 dir = sky::Quat::Euler(0.0f, angle, 0.0f) * turret->transform().forward();
        Vector3 at = from + dir * distance;
        at.y = from.y - below; // level with the cannon, so the angle is the one asked
        // Transform and rigid body are both moved, so scene and physics agree on his place from
        // the very next step.
        hero->transform().SetPosition(at);
        hero->GetComponent<sky::RigidBody>()->SetPosition(at);
    }
    FactionsManager* factions = nullptr;
    DummyDriver* dummy = nullptr;
    DriverStatus* driver = nullptr;
    AutoPilotGunController* turret = nullptr;
    int shots = 0;
};

TEST_F(AiTankScene, FiresOnlyAtTheHeroCloseInFrontWhileThePoliceHuntHim) {
    struct Case {
        float distance, angle;
        Relations police;
        bool fires;
    };
    // The first row is the one that fires, and the others break one condition each: 16 m is too
    // far even straight ahead, 40 degrees is too wide even at 10 m, and a neutral police holds
    // fire at the very spot of the first row.
    const Case cases[] = {
        {14.0f, 30.0f, Relations::Hostile, true},
        {16.0f, 0.0f, Relations::Hostile, false},
        {10.0f, 40.0f, Relations::Hostile, false},
        {14.0f, 30.0f, Relations::Neutral, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.distance) + " m at " + std::to_string(k.angle));
        factions->ChangePlayerRelations(Faction::Police, k.police);
        ASSERT_EQ(factions->GetPlayerRelationsValue(Faction::Police) < 0.0f, k.police == Relations::Hostile);
        shots = 0;
        // Reloading before each case keeps a shot fired in one from silencing the next, which
        // would make a `false` row pass for the wrong reason.
        Ready();
        PlaceHero(k.distance, k.angle);
        Steps(1);
        EXPECT_EQ(shots, k.fires ? 1 : 0);
    }
}

TEST_F(AiTankScene, NeitherAimsNorFiresAtARagdollOrWithoutALiveCrew) {
    // Each case starts from the same barrel pose and a loaded cannon.
    const sky::Quaternion rest = tank->MainGun->transform().localRotation();
    // `live` decides both expectations, one shot and a moved barrel, or neither. Three steps still
    // allow just one shot, since the cannon isn't ready again that soon.
    const auto check = [&](const char* what, bool live) {
        SCOPED_TRACE(what);
        shots = 0;
        Ready();
        tank->MainGun->transform().SetLocalRotation(rest);
        PlaceHero(10.0f, 20.0f, 1.5f); // the barrel dips toward him
        Steps(3);
        EXPECT_EQ(shots, live ? 1 : 0);
        // The barrel on its turret: dipped toward the hero only while aiming.
        EXPECT_EQ(sky::Quat::Angle(rest, tank->MainGun->transform().localRotation()) > 0.01f, live);
    };
    const auto quiet = [&](const char* what) { check(what, false); };
    // This case comes first to prove that the pose and the hero's place do trigger the turret, so
    // the silence in the later cases can only come from what they change.
    check("a live crew and the hero on his feet", true);
    SceneObject* ragdoll = SceneObject::Create("Ragdoll");
    hero->LieAs(ragdoll);
    quiet("the hero lies as a ragdoll");
    hero->LieAs(nullptr);

    dummy->DriverDead = true;
    quiet("the driver is dead");
    EXPECT_TRUE(tank->IsAbleToEnter());
    dummy->DriverDead = false;
    EXPECT_FALSE(tank->IsAbleToEnter());

    tank->DummyDriver.Reset();
    quiet("the crew dropped out");
    EXPECT_TRUE(tank->IsAbleToEnter());
}

TEST_F(AiTankScene, ASecondSetupIsIgnoredAndTheReleaseRaisesTheBarrel) {
    // Kept in a local because Cannon() returns null after the release, while the pool still has to
    // be asked about this very object.
    RangeWeaponProjectile* cannon = turret->Cannon();
    turret->Setup();
    EXPECT_EQ(turret->Cannon(), cannon);
    turret->DeInit();
    EXPECT_FALSE(turret->IsInit());
    EXPECT_EQ(turret->Cannon(), nullptr);
    EXPECT_FALSE(pool->IsInUse(cannon->sceneObject()));
    EXPECT_NEAR(sky::Mathf::DeltaAngle(0.0f, tank->MainGun->transform().eulerAngles().x), -25.0f, 0.01f);
    turret->DeInit(); // released twice: nothing more
}

TEST_F(TankScene, AnAiTurretNobodyWiresIsReportedWhenTheTemplateLoads) {
    // Puts the tank class on the test car's body and adds an autopilot turret with its fields left
    // at their defaults. The log is cleared afterwards, so the one expected error must come from
    // loading the template into the pool.
    sky::Engine::RegisterTemplate("Test.UnwiredTank", [](SceneObject& o) {
        BuildCarBody<DrivableTank>(o);
        SceneObject::Create("Autopilot", &o)->AddComponent<AutoPilotGunController>();
    });
    log->Clear();
    pool->InitPoolingPrefab("Test.UnwiredTank");
    EXPECT_EQ(log->Count(sky::LogLevel::Error), 1);
}

} // namespace
} // namespace vehicletest

// Drivers seated in the city's cars: posing, the get-out at a door, the throw-out and the police siren.

#include "character/TargetManager.h"
#include "city/DriverStatus.h"
#include "city/DummyDriver.h"
#include "city/FactionsManager.h"
#include "city/PoliceSiren.h"
#include "city/SmartHumanoidController.h"
#include "city/SmartHumanoidWeaponController.h"
#include "city/TrafficDriver.h"
#include "city/TrafficManager.h"
#include "combat/Weapon.h"
#include "content/vehicles/Vehicles.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

#include "NpcFixture.h"

#include <algorithm>
#include <vector>

namespace {

using namespace npctest;
namespace Cars = content::VehicleTemplates;

// Compares local poses, since the two skeletons hang under different parents. A quaternion and its
// negative describe the same rotation, hence the absolute value of the dot product. The limit of 1
// - 1e-6 allows about 0.16 degrees of difference.
bool SamePose(const Transform& a, const Transform& b) {
    return Vec3::Distance(a.localPosition(), b.localPosition()) < 1e-5f &&
           std::abs(glm::dot(a.localRotation(), b.localRotation())) > 1.0f - 1e-6f;
}

class NpcDriverTest : public NpcScene {
protected:
    void SetUp() override {
        NpcScene::SetUp();
        traffic = SceneObject::Create("TrafficManager", root)->AddComponent<TrafficManager>();
    }
    DrivableVehicle* Car(const char* name = Cars::Sedan) {
        return pool->GetFromPool<DrivableVehicle>(name, {50, 0, 50}, Quat::Identity());
    }
    // The city's driver seated in `car`, as the traffic spawner seats him.
    DummyDriver* Seat(DrivableVehicle* car, const char* npc = nullptr) {
        auto* driver = pool->GetFromPool<DummyDriver>(People::Driver, car->transform().position(),
                                                      car->transform().rotation());
        // The override has to be in place before InitDriver runs. The throw-out test uses it to
        // seat a guard instead of the default office worker.
        if (npc) driver->DriverNPC = npc;
        driver->sceneObject()->SetParent(car->sceneObject(), true);
        driver->InitDriver(car);
        return driver;
    }
    static const VehicleSpecific& Data(DrivableVehicle* car) { return *car->VehicleSpecificModel(); }
    static SceneObject* Bone(SceneObject* root, const char* path) { return root->FindPath(path); }
    // The tests read this before and after a deed; a lower value afterwards means the deed was
    // counted as a crime.
    float PoliceStanding() { return FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police); }

    TrafficManager* traffic = nullptr;
};

TEST_F(NpcDriverTest, TheDriverSitsPosedFromTheSeatSkeletonWithHisHitBoxOnHisHips) {
    DrivableVehicle* car = Car();
    DummyDriver* driver = Seat(car);
    ASSERT_TRUE(driver->HaveDriver());
    SceneObject* model = driver->initedDriverModel.Get();
    EXPECT_EQ(model->parent(), driver->sceneObject());
    const SceneObject* seat = Data(car).Skeleton.Get();
    EXPECT_TRUE(SamePose(model->transform(), seat->transform()));
    // One bone from each depth is compared, down to the shin, so a pose copied only to the top of
    // the skeleton would fail.
    for (const char* bone : {"metarig/hips", "metarig/hips/spine", "metarig/hips/thigh.L/shin.L"})
        EXPECT_TRUE(
            SamePose(Bone(model, bone)->transform(), Bone(const_cast<SceneObject*>(seat), bone)->transform()))
            << bone;
    SceneObject* box = driver->driverStatusGO.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), Bone(model, "metarig/hips"));
    EXPECT_LT(Vec3::Distance(box->transform().localPosition(), Data(car).DriverStatusPosition), 1e-5f);
    EXPECT_EQ(driver->DriverStatus.Get(), box->GetComponent<DriverStatus>());
    EXPECT_EQ(car->DummyDriver.Get(), driver);
    EXPECT_EQ(car->CurrentDriver.Get(), driver->DriverStatus.Get());
    EXPECT_EQ(driver->DriverStatus->Faction, Faction::Civilian); // the office worker he stands for
    EXPECT_FALSE(driver->DriverDead);

    // Shot dead in the seat: the slumped pose at once, the traffic driver gone, the car braked.
    auto* chauffeur = pool->GetFromPool<TrafficDriver>(People::TrafficDriver);
    chauffeur->sceneObject()->SetParent(car->sceneObject(), true);
    // A hit of 1000 kills at once, and the null attacker means nobody is to blame for it. The
    // traffic driver was put in the car beforehand, so his return to the pool can be seen as a
    // result of the death.
    driver->DriverStatus->OnHit(DamageType::Instant, nullptr, 1000.0f, Vec3::zero, Vec3::zero);
    EXPECT_TRUE(driver->DriverDead);
    EXPECT_TRUE(SamePose(
        Bone(model, "metarig/hips/spine")->transform(),
        Bone(const_cast<SceneObject*>(Data(car).SkeletonDead.Get()), "metarig/hips/spine")->transform()));
    EXPECT_FALSE(pool->IsInUse(chauffeur->sceneObject()));
    // Death gives back the hit box but leaves the model seated. The model goes back in a separate
    // step, when DeInitDriver is called below.
    EXPECT_FALSE(pool->IsInUse(box));
    EXPECT_TRUE(driver->HaveDriver()) << "the body stays in the seat";

    // The vehicle's return takes the model back with the driver.
    driver->DeInitDriver();
    EXPECT_FALSE(pool->IsInUse(model));
    EXPECT_FALSE(driver->HaveDriver());
}

// The get-out cases use door indices 0, 2 and 4, so a car with fewer than five points would be
// indexed past its end.
TEST_F(NpcDriverTest, EveryCityCarHasTheFiveDoorPointsItsDriversUse) {
    for (const char* name : {Cars::Sedan, Cars::Compact, Cars::SportsCar, Cars::PoliceCar}) {
        const auto& doors = Car(name)->VehiclePoints.EnterFromPositions;
        ASSERT_GE(doors.size(), 5u) << name;
        EXPECT_TRUE(std::all_of(doors.begin(), doors.end(), [](const auto& d) { return d.Get() != nullptr; }))
            << name;
    }
}

TEST_F(NpcDriverTest, ABulletThroughTheCarsSideFindsTheSeatedDriver) {
    DrivableVehicle* car = Car();
    DummyDriver* driver = Seat(car);
    Steps(1);
    TargetManager* aim = TargetManager::Instance();
    aim->ShootingLayerMask = LayerMask::GetMask({"BigDynamic", "Character"});
    const Vector3 seat = driver->driverStatusGO->transform().position();
    // The car faces +z, so a ray along +x from 6 m away enters through its side. The mask takes in
    // both the BigDynamic and Character layers, and the result must still be the driver's status
    // and not the bodywork in front of him.
    const CastResult& shot = aim->CastWithRay(hero, Ray({seat.x - 6.0f, seat.y, seat.z}, {1, 0, 0}), 20.0f);
    EXPECT_EQ(shot.HitEntity, driver->DriverStatus.Get());
}

// One way of leaving the car. door is an index into EnterFromPositions, and a seconds value of
// zero or less means the duration is read from the vehicle's own data. name becomes part of the
// test's name, so it may hold only letters and digits.
struct GetOutCase {
    const char* name;
    bool force, dead;
    int door;
    float seconds;
};

class NpcDriverGetOutTest : public NpcDriverTest, public ::testing::WithParamInterface<GetOutCase> {};

// Follows one exit in three stages: the NPC placed at the door and riding with the car, the moment
// the animation ends, and the state he is left in. The living and the dead share the first two
// stages and part ways at the third.
TEST_P(NpcDriverGetOutTest, TheDriverLeavesByHisDoorAfterTheAnimationAndFightsTheHero) {
    const GetOutCase& c = GetParam();
    DrivableVehicle* car = Car(Cars::PoliceCar);
    DummyDriver* driver = Seat(car);
    if (c.dead) {
        driver->DriverStatus->OnHit(DamageType::Instant, nullptr, 1000.0f, Vec3::zero, Vec3::zero);
    } else {
        // An unusual health value shows later that the NPC at the door took over the seated
        // driver's health and did not start with a full one.
        driver->DriverStatus->Health->Current = 30.0f;
    }
    const float expected = c.seconds > 0.0f ? c.seconds : Data(car).forceGetOutAnimationLength;
    int exits = 0;
    driver->DummyExitEvent.Add([&exits] { ++exits; });
    const float police = PoliceStanding();
    driver->InitOutOfVehicle(c.force, hero, false);
    // Had this started a second exit, the exit event would fire twice or two pedestrians would be
    // counted below.
    driver->InitOutOfVehicle(c.force, hero, false); // a second ask does nothing
    Steps(2);
    HumanoidStatusNPC* status = driver->InitedStatusNPC();
    ASSERT_NE(status, nullptr);
    BaseNPC* npc = status->BaseNPC.Get();
    EXPECT_EQ(npc->sceneObject()->parent(), car->sceneObject()) << "he rides with the car";
    // While he is attached to the car the animation moves him, so physics must not. His body
    // becomes dynamic again once he is out.
    EXPECT_TRUE(npc->NPCRigidbody->isKinematic());
    SceneObject* door = car->VehiclePoints.EnterFromPositions[static_cast<size_t>(c.door)].Get();
    EXPECT_LT(Vec3::Distance(npc->transform().position(), door->transform().position()), 1e-3f);
    EXPECT_FALSE(driver->HaveDriver()) << "the seated model went back";
    // A living driver is counted as a pedestrian from the moment his NPC appears, before the
    // animation is over. A dead one is not counted.
    EXPECT_EQ(traffic->CurrentPedestrianCount(), c.dead ? 0 : 1);
    if (!c.dead) {
        EXPECT_FLOAT_EQ(status->Health->Current, 30.0f);
    }

    // The two steps above already used 0.04 s, so this stops 0.06 s before the end and the next
    // wait passes it by 0.14 s. For the normal exit of 2.8 s the checks fall at 2.74 s and 2.94 s.
    Seconds(expected - 0.1f);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(pool->IsInUse(driver->sceneObject()));
    Seconds(0.2f);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(pool->IsInUse(driver->sceneObject()));
    EXPECT_EQ(car->DummyDriver.Get(), nullptr);
    EXPECT_NE(npc->sceneObject()->parent(), car->sceneObject());
    if (c.dead) {
        // The dead driver ends as a ragdoll without a wake-up helper. The police standing stays
        // put because the fatal hit had no attacker.
        ASSERT_NE(status->CurrentRagdoll(), nullptr);
        EXPECT_EQ(status->CurrentWakeUper(), nullptr) << "a corpse never gets up";
        EXPECT_EQ(PoliceStanding(), police);
        pool->ReturnToPool(status->CurrentRagdoll());
        EXPECT_EQ(traffic->CurrentPedestrianCount(), 0);
        return;
    }
    EXPECT_TRUE(npc->sceneObject()->activeSelf());
    EXPECT_FALSE(npc->NPCRigidbody->isKinematic());
    // The city's driver is to live on as a pedestrian: this is the type he falls back to, although
    // for now he is in the smart one because of the hero.
    EXPECT_EQ(npc->QuietControllerType, BaseNPC::NPCControllerType::Pedestrian);
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(smart, nullptr);
    const auto& targets = smart->PersonalTargets();
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.Get() == hero; }));
    // The comparison works in both directions: the standing must fall when the exit was forced,
    // and must not fall when it was not.
    EXPECT_EQ(PoliceStanding() < police, c.force) << "only pulling a driver out is a crime";
    // The pedestrian he became counts until he goes back.
    pool->ReturnToPool(npc->sceneObject());
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 0);
    EXPECT_TRUE(traffic->SpawnedNpcs().empty());
}

// The three cases cover a normal, a forced and a dead exit, each with its own door. The -1 of the
// forced case makes the test read forceGetOutAnimationLength, which belongs to the car's data.
INSTANTIATE_TEST_SUITE_P(Doors, NpcDriverGetOutTest,
                         ::testing::Values(GetOutCase{"Normal", false, false, 0, 2.8f},
                                           GetOutCase{"Forced", true, false, 2, -1.0f},
                                           GetOutCase{"Dead", false, true, 4, 1.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The animator needs the vehicle type and the two flags to choose the right exit, and the weapon
// object stays inactive for as long as it plays.
TEST_F(NpcDriverTest, TheOfficerInThePoliceCarGetsOutPosedForTheCarWithHisWeaponAwayUntilHeIsOut) {
    DrivableVehicle* car = Car(Cars::PoliceCar);
    auto* driver = pool->GetFromPool<DummyDriver>(People::PoliceDriver, car->transform().position(),
                                                  car->transform().rotation());
    driver->sceneObject()->SetParent(car->sceneObject(), true);
    driver->InitDriver(car);
    EXPECT_EQ(driver->DriverStatus->Faction, Faction::Police);
    driver->InitOutOfVehicle(true, hero, false);
    Steps(2);
    BaseNPC* npc = driver->InitedStatusNPC()->BaseNPC.Get();
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(smart, nullptr);
    Animator* animator = npc->NPCAnimator.Get();
    EXPECT_EQ(animator->GetInteger("VehicleType"), static_cast<int>(VehicleType::Car));
    EXPECT_TRUE(animator->GetBool("ForceGet"));
    EXPECT_FALSE(animator->GetBool("DeadInCar"));
    // A missing weapon controller gives a null weapon here, so the assertion below fails cleanly
    // in place of a crash.
    Weapon* weapon = smart->WeaponController ? smart->WeaponController->CurrentWeapon() : nullptr;
    ASSERT_NE(weapon, nullptr);
    EXPECT_FALSE(weapon->sceneObject()->activeSelf());
    Seconds(Data(car).forceGetOutAnimationLength + 0.1f);
    EXPECT_TRUE(weapon->sceneObject()->activeSelf());
}

// Runs four throws through one scene. The guard shows the rule: a throw he can wake from leaves
// the police standing alone, while one he cannot wake from lowers it. For the office worker both
// are crimes.
TEST_F(NpcDriverTest, AThrownOutDriverIsARagdollPushedAlongTheThrowAndTheHerosDeedIsJudgedByWakingUp) {
    const struct {
        const char* npc;
        bool canWakeUp, crime;
    } cases[] = {{People::Civilian::Office, true, true},
                 {People::Civilian::Office, false, true},
                 {People::Guard, true, false}, // an attack on a gangster is no crime
                 {People::Guard, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.npc) + (c.canWakeUp ? " waking" : " not waking"));
        // Earlier cases lower the standing, so it is cleared and loaded again before the next one
        // is measured.
        FactionsManager::ClearPlayerRelations();
        FactionsManager::Instance().LoadPlayerRelations();
        DrivableVehicle* car = Car();
        DummyDriver* driver = Seat(car, c.npc);
        driver->DriverStatus->Health->Current = 30.0f;
        const float police = PoliceStanding();
        driver->DropRagdoll(hero, {1, 0, 0}, c.canWakeUp, false, 0.0f);
        EXPECT_FALSE(pool->IsInUse(driver->sceneObject()));
        EXPECT_EQ(car->DummyDriver.Get(), nullptr);
        HumanoidStatusNPC* status = nullptr;
        // The search includes inactive objects because the NPC behind a ragdoll may be switched
        // off. Requiring a ragdoll that is in use rules out statuses from earlier cases, whose
        // ragdolls went back to the pool.
        for (HumanoidStatusNPC* s : FindObjectsOfType<HumanoidStatusNPC>(true))
            if (s->CurrentRagdoll() && pool->IsInUse(s->CurrentRagdoll())) status = s;
        ASSERT_NE(status, nullptr);
        EXPECT_FLOAT_EQ(status->Health->Current, 30.0f);
        EXPECT_EQ(status->CurrentWakeUper() != nullptr, c.canWakeUp);
        EXPECT_EQ(PoliceStanding() < police, c.crime);
        // A living driver counts as a pedestrian while his NPC is out; a corpse's NPC is back at once.
        EXPECT_EQ(traffic->CurrentPedestrianCount(), pool->IsInUse(status->sceneObject()) ? 1 : 0);
        Steps(1);
        // The throw was along +x, so after one physics step the hips must be moving that way.
        EXPECT_GT(status->GetRagdollHips()->GetComponent<RigidBody>()->velocity().x, 1.0f);
        // A second throw finds nobody in the seat.
        const int count = traffic->CurrentPedestrianCount();
        driver->DropRagdoll(hero, {1, 0, 0}, c.canWakeUp, false, 0.0f);
        EXPECT_EQ(traffic->CurrentPedestrianCount(), count);
        // Everything taken goes back before the next case, which depends on an empty scene: the
        // search above and the pedestrian count would otherwise pick up leftovers.
        pool->ReturnToPool(status->sceneObject());
        pool->ReturnToPool(status->CurrentRagdoll());
        pool->ReturnToPool(car->sceneObject());
        EXPECT_EQ(traffic->CurrentPedestrianCount(), 0);
    }
}

// The empty police car serves as a control: it lives through the same frames without a driver and
// must stay silent.
TEST_F(NpcDriverTest, ThePoliceSirenRunsWhileTheOfficerSitsAndStopsWhenHeIsOut) {
    DrivableVehicle* empty = Car(Cars::PoliceCar);
    DrivableVehicle* car = Car(Cars::PoliceCar);
    DummyDriver* driver = Seat(car);
    auto* siren = car->GetComponent<PoliceSiren>();
    ASSERT_NE(siren, nullptr);
    Seconds(0.1f);
    EXPECT_FALSE(siren->Working()) << "it looks for the driver after 0.2 s";
    // Five steps and then seven make 0.24 s, just past the 0.2 s at which the siren looks for its
    // driver.
    Seconds(0.14f);
    ASSERT_TRUE(siren->Working());
    EXPECT_FALSE(empty->GetComponent<PoliceSiren>()->Working()) << "no driver, no siren";
    EXPECT_TRUE(siren->SirenAudioSource->isPlaying());
    // The lights swap every 0.5 s of game time, the marks every 15 frames.
    std::vector<bool> lights, marks;
    // At 0.02 s a step this covers 2 s. A light swap comes every 0.5 / 0.02 = 25 frames and a mark
    // swap every 15, enough for at least three of the first and five of the second.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        const bool red = siren->RedLight->activeSelf();
        EXPECT_NE(red, siren->BlueLight->activeSelf());
        EXPECT_NE(siren->RedMark->activeSelf(), siren->BlueMark->activeSelf());
        lights.push_back(red);
        marks.push_back(siren->RedMark->activeSelf());
    }
    // Returns the frames at which the value changed. Only gaps between two changes are compared,
    // so it does not matter how far into a period the recording began.
    auto swaps = [](const std::vector<bool>& v) {
        std::vector<int> at;
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i] != v[i - 1]) at.push_back(static_cast<int>(i));
        return at;
    };
    const std::vector<int> lightSwaps = swaps(lights), markSwaps = swaps(marks);
    ASSERT_GE(lightSwaps.size(), 3u);
    ASSERT_GE(markSwaps.size(), 5u);
    for (size_t i = 1; i < lightSwaps.size(); ++i)
        EXPECT_EQ(lightSwaps[i] - lightSwaps[i - 1], 25);
    for (size_t i = 1; i < markSwaps.size(); ++i)
        EXPECT_EQ(markSwaps[i] - markSwaps[i - 1], 15);

    driver->InitOutOfVehicle(false, hero, false);
    // The normal exit from this car takes 2.8 s, so by now the officer is out and the siren has to
    // have shut itself off.
    Seconds(2.9f);
    EXPECT_FALSE(siren->Working());
    EXPECT_FALSE(siren->SirenAudioSource->isPlaying());
    for (SceneObject* o :
         {siren->RedLight.Get(), siren->BlueLight.Get(), siren->RedMark.Get(), siren->BlueMark.Get()})
        EXPECT_FALSE(o->activeSelf());
}

} // namespace

// The vehicle body: entering speed, contact damage and sounds, the door test, driving and leaving, the
// engine clip, the out-of-sector despawn, centre of mass and inertia, water, and the template checks.

#include "VehicleFixture.h"

#include "city/DummyDriver.h"
#include "city/TrafficDriver.h"
#include "foundation/SectorManager.h"
#include "platform/graphics/Camera.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/physics/Collision.h"

#include <stdexcept>

using namespace vehicletest;
namespace Vec3 = sky::Vec3;

namespace {

// Builds a collision with a single contact point, so a test can call OnCollisionEnter directly
// with an exact speed instead of simulating a crash. The relative velocity lies along the normal,
// so with a unit normal the impact speed is the size of approach, and a negative value means the
// two are moving apart.
sky::Collision Contact(sky::Collider* other, const Vector3& point, const Vector3& normal, float approach) {
    sky::Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    sky::ContactPoint p;
    p.point = point;
    p.normal = normal;
    p.otherCollider = other;
    c.contacts.push_back(p);
    c.relativeVelocity = normal * approach;
    return c;
}

// Makes a box obstacle on the given layer. With a mass of zero it gets no rigid body and stands as
// fixed scenery; a positive mass makes it a loose prop.
sky::Collider* Wall(const char* name, const char* layer, const Vector3& at, const Vector3& size,
                    float mass = 0.0f) {
    auto* o = SceneObject::Create(name);
    o->SetLayer(Layer(layer));
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<sky::BoxCollider>();
    box->SetSize(size);
    if (mass > 0) o->AddComponent<sky::RigidBody>()->SetMass(mass);
    return box;
}

// Sets the flag from inside the class, so a test can have a body that refuses entry whatever its
// speed.
struct TransformerBody : DrivableVehicle {
    void MakeTransformer() { isTransformer = true; }
};

// Counts the request to despawn and does nothing else, so the car stays in use and the test can
// tell that the body left the decision to its driver.
struct RecordingTrafficDriver : TrafficDriver {
    int despawns = 0;
    void DestroyVehicle() override { ++despawns; }
};

class BodyTest : public CarScene {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the line after it already uses status.
        CarScene::SetUp();
        // A round 1000 points lets damage be read as 1000 minus the current health, and leaves
        // room for the hardest hit here, 300.
        status->Health->Setup(1000.0f, 1000.0f);
    }
    // Counts exact matches of the clip name, so CarHit doesn't also count StrongCarHit.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& name : PlayedSounds())
            n += name == clip;
        return n;
    }
};

TEST_F(BodyTest, EnteringNeedsASpeedBelowTwentyAndNoTransformer) {
    // The limit itself is excluded: 19.99 lets the driver in and 20.0 doesn't.
    for (auto [speed, able] : {std::pair{19.99f, true}, {20.0f, false}, {25.0f, false}}) {
        car->MainRigidbody()->SetVelocity({0.0f, 0.0f, speed});
        EXPECT_EQ(car->IsAbleToEnter(), able) << speed;
    }
    // This body is given no speed, so the refusal comes from the transformer flag.
    auto* robotCar = SceneObject::Create("RobotCar");
    robotCar->AddComponent<sky::RigidBody>();
    auto* transformer = robotCar->AddComponent<TransformerBody>();
    transformer->MakeTransformer();
    EXPECT_FALSE(transformer->IsAbleToEnter());
}

// Damage is ten points per unit of impact speed from 7 upwards, so 7.0 costs 70 and 30.0 costs
// 300, while 6.99 costs nothing. Scenery and terrain hurt this car, another vehicle takes the
// damage in its place, and a loose prop hurts neither.
TEST_F(BodyTest, ContactDamageFollowsTheImpactSpeedAndWhatWasHit) {
    DriverStatus* seat = SeatDriver(car, Faction::Player);
    DrivableVehicle* other = TakeCar({0.0f, 0.0f, 10.0f});
    VehicleStatus* otherStatus = other->GetVehicleStatus();
    otherStatus->Health->Setup(1000.0f, 1000.0f);
    sky::Collider* otherBody = otherStatus->GetComponent<sky::Collider>();
    sky::Collider* wall = Wall("Wall", "SimpleStaticObject", {0, 1, 30}, {10, 2, 1});
    sky::Collider* rock = Wall("Rock", "Terrain", {0, 1, -30}, {10, 2, 1});
    sky::Collider* prop = Wall("Prop", "SmallDynamic", {30, 1, 0}, {1, 1, 1}, 3.0f);
    struct Case {
        sky::Collider* other;
        float approach;
        bool damaging;
        float own, theirs; // damage taken
    };
    const Vector3 normal{0, 0, -1};
    for (const Case& c :
         {Case{wall, 6.99f, true, 0, 0}, Case{wall, 7.0f, true, 70, 0},
          Case{wall, -7.0f, true, 70, 0}, // a separating contact hurts, never heals
          Case{wall, 30.0f, false, 0, 0}, Case{rock, 30.0f, true, 300, 0}, Case{otherBody, 7.0f, true, 0, 70},
          Case{otherBody, 6.99f, true, 0, 0}, Case{prop, 30.0f, true, 0, 0}}) {
        // Refills both cars, so each row measures one hit and not the sum of the hits before it.
        status->Health->Setup();
        otherStatus->Health->Setup();
        car->DamagingFromCollision = c.damaging;
        car->OnCollisionEnter(Contact(c.other, {0, 1, 2}, normal, c.approach));
        EXPECT_FLOAT_EQ(1000.0f - status->Health->Current, c.own) << c.other->name() << " " << c.approach;
        EXPECT_FLOAT_EQ(1000.0f - otherStatus->Health->Current, c.theirs)
            << c.other->name() << " " << c.approach;
    }
    // The other car's hit came from this car's driver, along the way from this car to the contact point.
    EXPECT_EQ(otherStatus->LastHitOwner.Get(), seat);
    EXPECT_EQ(otherStatus->LastDamageType, DamageType::Collision);
    EXPECT_NEAR(Vec3::Distance(otherStatus->LastHitVector, Vec3::Normalized({0, 1, 2})), 0.0f, 1e-5f);
}

// Six contacts give three sounds. Against the wall, 30.0 is where the strong clip takes over from
// the plain one. The prop of mass 3 is heard even at speed 3, while the prop of mass 5 and the
// slope stay silent at 30.
TEST_F(BodyTest, ImpactSoundsFollowLayerSpeedAndPropMass) {
    AddPointSounds();
    Seconds(0.6f); // the light-prop throttle starts wound up
    sky::Collider* wall = Wall("Wall", "SimpleStaticObject", {0, 1, 30}, {10, 2, 1});
    sky::Collider* light = Wall("Light", "SmallDynamic", {30, 1, 0}, {1, 1, 1}, 3.0f);
    // A second prop rather than the same one again, which shows that the half-second pause belongs
    // to the car and not to what it hits.
    sky::Collider* light2 = Wall("Light2", "SmallDynamic", {30, 1, 5}, {1, 1, 1}, 3.0f);
    sky::Collider* heavy = Wall("Heavy", "SmallDynamic", {30, 1, 10}, {1, 1, 1}, 5.0f);
    sky::Collider* ground = Wall("Slope", "Terrain", {0, 1, -30}, {10, 2, 1});
    const Vector3 n{0, 0, 1};
    car->OnCollisionEnter(Contact(wall, {0, 1, 2}, n, 29.9f));
    car->OnCollisionEnter(Contact(wall, {0, 1, 2}, n, 30.0f));
    car->OnCollisionEnter(Contact(light, {0, 1, 2}, n, 3.0f));
    car->OnCollisionEnter(Contact(light2, {0, 1, 2}, n, 3.0f)); // within the half second: silent
    car->OnCollisionEnter(Contact(heavy, {0, 1, 2}, n, 30.0f));
    car->OnCollisionEnter(Contact(ground, {0, 1, 2}, n, 30.0f));
    EXPECT_EQ(Played("CarHit"), 1);
    EXPECT_EQ(Played("StrongCarHit"), 1);
    EXPECT_EQ(Played("CarHitHuman"), 1);
    // The total catches a sound under some other name, which the three counts above would miss.
    EXPECT_EQ(PlayedSounds().size(), 3u);
}

// The left side is preferred, then the right, and with both walled off the way out is up. The
// result tells whether the left side is blocked, not whether there is a way out: with a wall on
// the left it is true although the offset leads to the free right side.
TEST_F(BodyTest, DoorTestFindsTheSideToLeaveBy) {
    const int mask = sky::LayerMask::GetMask("SimpleStaticObject");
    sky::Collider* left = Wall("LeftWall", "SimpleStaticObject", {-1.8f, 1, 0}, {0.4f, 2, 6});
    sky::Collider* right = Wall("RightWall", "SimpleStaticObject", {1.8f, 1, 0}, {0.4f, 2, 6});
    sky::Collider* beam = Wall("Beam", "SimpleStaticObject", {20, 1, 20}, {1, 0.2f, 1});
    struct Case {
        bool leftWall, rightWall, beamOverHero, horizontalOnly;
        bool blocked;
        Vector3 offset;
    };
    // The last row has no walls at all. With horizontalOnly off, the beam near the hero is enough
    // to count as blocked and send him to the right.
    for (const Case& c :
         {Case{false, true, false, true, false, {-2, 0, 0}}, Case{true, false, false, true, true, {2, 0, 0}},
          Case{true, true, false, true, true, {0, 3, 0}}, Case{false, false, true, false, true, {2, 0, 0}}}) {
        // One set of obstacles serves all rows; a switched-off object drops out of the physics
        // queries.
        left->sceneObject()->SetActive(c.leftWall);
        right->sceneObject()->SetActive(c.rightWall);
        beam->sceneObject()->SetActive(c.beamOverHero);
        // Cleared for each row, so an offset left over from the previous one can't pass for a
        // result.
        Vector3 offset{0.0f};
        EXPECT_EQ(car->IsDoorBlockedOffset(mask, hero, offset, c.horizontalOnly), c.blocked);
        EXPECT_NEAR(Vec3::Distance(offset, c.offset), 0.0f, 1e-5f)
            << c.leftWall << c.rightWall << c.beamOverHero;
    }
}

TEST_F(BodyTest, DriveAndGetOutRaiseTheirEventsAroundTheControllersLife) {
    // This controller hands its closing step to the test as finishExit, which makes the state
    // between GetOut and the end of the exit sequence visible.
    car->VehicleControllerPrefab = SlowControllerName;
    car->Drive(hero);
    auto* controller = dynamic_cast<SlowController*>(car->Controller());
    ASSERT_NE(controller, nullptr);
    // The controller hangs below the car, so it moves with the body while it is driven.
    EXPECT_EQ(controller->sceneObject()->parent(), car->sceneObject());
    EXPECT_TRUE(controller->IsInitialized);
    ASSERT_TRUE(controller->VehicleSpecific);
    EXPECT_EQ(controller->VehicleSpecific->Name, VehicleList::Taxi);
    EXPECT_EQ(controller->DrivableVehicle.Get(), car);
    // Driving swaps the parked look for the full one: the wheels come on, and the substrate
    // collider and simple model go off. The end of the exit swaps them back.
    EXPECT_TRUE(car->Wheels->activeSelf());
    EXPECT_FALSE(car->VehicleSubstrateColider->activeSelf());
    EXPECT_FALSE(car->SimpleModel->activeSelf());
    EXPECT_EQ(status->Faction, Faction::Player);
    EXPECT_EQ(status->IgnoreCollisionsInstance().size(), 1u);
    EXPECT_TRUE(car->AnimateGetInOut);
    EXPECT_EQ(busLog.lines, std::vector<std::string>{"in"});

    car->Drive(hero); // already driven: nothing changes
    EXPECT_EQ(car->Controller(), controller);
    EXPECT_EQ(busLog.lines.size(), 1u);

    // GetOut works in two stages. The driver, faction, ignored collisions and controller reference
    // are cleared at once, while the wheels, the pooled objects and the event wait for finishExit.
    car->CurrentDriver = SeatDriver(car, Faction::Player);
    car->GetOut();
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(car->Controller(), nullptr);
    EXPECT_EQ(status->Faction, Faction::NoneFaction);
    EXPECT_TRUE(status->IgnoreCollisionsInstance().empty());
    // The exit sequence still runs: no event yet, the controller still out, the wheels still on.
    EXPECT_EQ(busLog.lines.size(), 1u);
    EXPECT_TRUE(pool->IsInUse(controller->sceneObject()));
    EXPECT_TRUE(car->Wheels->activeSelf());

    ASSERT_TRUE(controller->finishExit);
    // Runs the second stage by hand: controller and model go back to the pool, the parked look
    // returns, and only now is the get-out event raised.
    controller->finishExit();
    EXPECT_FALSE(pool->IsInUse(controller->sceneObject()));
    EXPECT_EQ(pool->FindPool(Model)->ItemsInUse(), 0);
    EXPECT_FALSE(car->Wheels->activeSelf());
    EXPECT_TRUE(car->VehicleSubstrateColider->activeSelf());
    EXPECT_TRUE(car->SimpleModel->activeSelf());
    EXPECT_EQ(busLog.lines, (std::vector<std::string>{"in", "out"}));

    // A parked body still clears its driver and faction.
    SeatDriver(car, Faction::Gang);
    status->Faction = Faction::Gang;
    // There is no controller at this point, so no exit sequence starts and the event count stays
    // at two.
    car->GetOut();
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(status->Faction, Faction::NoneFaction);
    EXPECT_EQ(busLog.lines.size(), 2u);

    // Without a controller template Drive does nothing.
    car->VehicleControllerPrefab.clear();
    car->Drive(hero);
    EXPECT_EQ(car->Controller(), nullptr);
    EXPECT_EQ(busLog.lines.size(), 2u);
}

TEST_F(BodyTest, ReturningADrivenOrLeavingBodyTakesItsControllerAlong) {
    car->Drive(hero);
    VehicleController* controller = car->Controller();
    // Teardown runs twice here, once by hand and once through the pool, and the second run must
    // not hand the same controller back again.
    car->DeInit(); // as a wreck's teardown does, before the pool's own return
    pool->ReturnToPool(car);
    EXPECT_FALSE(pool->IsInUse(controller->sceneObject()));
    EXPECT_EQ(pool->FindPool(Controller)->ItemsInUse(), 0);
    EXPECT_EQ(pool->FindPool(Model)->ItemsInUse(), 0);
    // With everything returned, the vacant count equals the initial one. A controller lost would
    // make it smaller, and one returned twice could make it larger.
    EXPECT_EQ(pool->VacantCount(Controller), pool->FindPool(Controller)->InitialCount);

    // A body returned while its controller's exit sequence runs doesn't keep the controller inside.
    car = TakeCar();
    car->VehicleControllerPrefab = SlowControllerName;
    car->Drive(hero);
    controller = car->Controller();
    // The slow controller is still waiting for finishExit when its body goes back to the pool, so
    // the return itself has to release it.
    car->GetOut();
    pool->ReturnToPool(car);
    EXPECT_FALSE(pool->IsInUse(controller->sceneObject()));
    // Left below the pooled body, the controller would be switched off and handed out along with
    // the next car.
    EXPECT_NE(controller->sceneObject()->parent(), car->sceneObject());
    EXPECT_EQ(busLog.lines, (std::vector<std::string>{"in", "in"})); // no get-out event for either
}

// A car model takes the clip from its own car data and stays silent when that has none, without
// falling back to the sound set. A model that isn't a car uses the clip of the sound set. Without
// a sounds template there is no clip, whatever the model says.
TEST_F(BodyTest, EngineStartsWithTheCarDataClipOnlyForCars) {
    sky::Engine::RegisterTemplate("Test.CopterModel",
                                  [](SceneObject& o) { o.AddComponent<VehicleSpecific>(); });
    sky::Engine::RegisterTemplate("Test.QuietCarModel",
                                  [](SceneObject& o) { o.AddComponent<CarSpecific>(); });
    struct Case {
        const char* model;
        const char* sounds;
        const char* clip; // none: the engine stays silent
    };
    for (const Case& c : {Case{Model, Sounds, "CarEngine1"}, Case{"Test.CopterModel", Sounds, "SetEngine1"},
                          Case{"Test.QuietCarModel", Sounds, nullptr}, Case{Model, "", nullptr}}) {
        car->VehicleSpecificPrefab = c.model;
        car->SoundsPrefab = c.sounds;
        car->Drive(hero);
        // Fetched before GetOut, because the car lets go of its controller there and the source
        // couldn't be reached through it afterwards.
        sky::AudioSource* engineSource = car->Controller()->EngineAudioSource.Get();
        if (c.clip) {
            ASSERT_TRUE(engineSource->clip) << c.model;
            EXPECT_EQ(engineSource->clip->name(), c.clip);
            EXPECT_TRUE(engineSource->isPlaying());
        } else {
            EXPECT_FALSE(engineSource->clip) << c.model << " " << c.sounds;
        }
        car->GetOut();
        EXPECT_FALSE(engineSource->clip); // a controller back in the pool keeps no clip
    }
}

TEST_F(BodyTest, ABodyOutOfTheActiveSectorsDespawnsAtItsNextTenSecondCheck) {
    auto* viewer = SceneObject::Create("Main Camera");
    viewer->SetTag("MainCamera");
    viewer->AddComponent<sky::Camera>();
    SceneObject::Create("SectorManager")->AddComponent<SectorManager>();
    DrivableVehicle* traffic = TakeCar({5.0f, 0.0f, 5.0f});
    // The driver sits below the traffic car, and that is what makes this body leave through a
    // driver while the other goes straight to the pool.
    auto* driver =
        SceneObject::Create("TrafficDriver", traffic->sceneObject())->AddComponent<RecordingTrafficDriver>();
    // This step starts the ten-second interval while both bodies are still inside, so moving them
    // out afterwards has no effect until the next check.
    Steps(1); // the first check: both are in an active sector
    car->transform().SetPosition({420.0f, 0.0f, 420.0f});
    traffic->transform().SetPosition({-420.0f, 0.0f, 420.0f});
    // 9.5 seconds is still short of the interval. The next 0.6 bring it to 10.1, just past the
    // check.
    Seconds(9.5f);
    EXPECT_TRUE(pool->IsInUse(car->sceneObject()));
    Seconds(0.6f);
    EXPECT_FALSE(pool->IsInUse(car->sceneObject()));
    // A traffic car leaves through its driver.
    EXPECT_TRUE(pool->IsInUse(traffic->sceneObject()));
    EXPECT_EQ(driver->despawns, 1);
}

TEST_F(BodyTest, CentreOfMassAndInertiaComeFromTheStatusBox) {
    // Placed off the origin and turned by 30 degrees, so a centre or box taken in world space
    // would give other numbers than the local ones expected below.
    car = TakeCar({3.0f, 0.0f, 0.0f});
    car->transform().SetRotation(sky::Quat::Euler({0.0f, 30.0f, 0.0f}));
    car->ApplyCenterOfMass(car->VehiclePoints.CenterOfMass.Get());
    sky::RigidBody* rb = car->MainRigidbody();
    EXPECT_NEAR(Vec3::Distance(rb->centerOfMass(), {0.0f, 0.4f, 0.2f}), 0.0f, 1e-5f);
    // A 2 x 1.5 x 4 box of 1000 kg, measured unrotated.
    const Vector3 inertia = rb->inertiaTensor();
    // The factor is 0.083 and not an exact twelfth: x gives 0.083 * 1000 * (1.5 * 1.5 + 4 * 4) =
    // 1514.75. An exact twelfth would give 1520.83, outside the tolerance, so changing the factor
    // fails here and shifts the handling of the cars.
    EXPECT_NEAR(inertia.x, 1514.75f, 0.5f);
    EXPECT_NEAR(inertia.y, 1660.0f, 0.5f);
    EXPECT_NEAR(inertia.z, 518.75f, 0.5f);
    // Measuring the box unrotated must not leave the car unrotated, so the original turn has to be
    // back afterwards.
    EXPECT_NEAR(sky::Quat::Dot(car->transform().rotation(), sky::Quat::Euler({0.0f, 30.0f, 0.0f})), 1.0f,
                1e-5f);
}

TEST_F(BodyTest, DeepWaterStopsTheEngineAndABurningCarStaysOff) {
    auto* lake = SceneObject::Create("Lake");
    lake->SetLayer(Layer("Water"));
    lake->transform().SetPosition({0.0f, 2.0f, 0.0f}); // the surface
    auto* volume = lake->AddComponent<sky::BoxCollider>();
    // The box is 4 high and centred 2 below its object, so the water reaches from -2 up to the
    // surface at 2 and covers the car standing at 0.
    volume->SetSize({20.0f, 4.0f, 20.0f});
    volume->SetCenter({0.0f, -2.0f, 0.0f});
    volume->SetTrigger(true);
    car->Drive(hero);
    VehicleController* controller = car->Controller();
    // Seated after Drive, so the car has both a running controller and an AI driver when the water
    // check comes.
    SeatDriver(car, Faction::Player);
    auto* dummy = SceneObject::Create("Dummy", car->sceneObject())->AddComponent<DummyDriver>();
    car->DummyDriver = dummy;
    Seconds(0.6f);
    EXPECT_TRUE(car->DeepInWater);
    EXPECT_FALSE(controller->engineEnabled);
    EXPECT_FALSE(car->CurrentDriver); // the seated AI driver was thrown out and the seat cleared
    // The get-in event and the drowning are the only two lines, so being thrown out by water
    // raises no get-out event.
    EXPECT_EQ(busLog.lines.size(), 2u);
    EXPECT_EQ(busLog.lines.back(), "drowning");

    // The lake ends 10 units from its centre, so at 60 the car is well clear of it and the engine
    // may come back on.
    car->MainRigidbody()->SetPosition({60.0f, 0.0f, 0.0f});
    Seconds(0.6f);
    EXPECT_FALSE(car->DeepInWater);
    EXPECT_TRUE(controller->engineEnabled);

    // Fire blocks the engine separately from water: the car is dry here, yet it stays off until
    // the repair puts the fire out.
    status->IgniteCar();
    EXPECT_FALSE(controller->engineEnabled);
    Steps(5);
    EXPECT_FALSE(controller->engineEnabled); // the controller's step doesn't restart a burning engine
    status->Repair(100.0f);
    EXPECT_TRUE(controller->engineEnabled);
}

TEST_F(BodyTest, TheCarvingObstacleTakesTheSourceBoxAndCarvesWhileMoving) {
    EXPECT_TRUE(car->AddObstacle());
    // The second call finds the obstacle already there and reports false instead of adding another
    // one.
    EXPECT_FALSE(car->AddObstacle());
    sky::NavigationObstacle* obstacle = car->Obstacle();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->sceneObject(), car->sceneObject());
    // The size is that of the same 2 x 1.5 x 4 box that the inertia is taken from.
    EXPECT_EQ(obstacle->size, Vector3(2.0f, 1.5f, 4.0f));
    EXPECT_EQ(obstacle->center, Vector3(0.0f, 1.05f, 0.0f));
    // With this off, the hole in the navigation mesh follows a moving car instead of waiting until
    // it stands still.
    EXPECT_FALSE(obstacle->carveOnlyStationary);
    pool->ReturnToPool(car); // the pool's return removes it
    EXPECT_EQ(car->Obstacle(), nullptr);
    // Checked on the object as well as through the car, because a cleared reference alone could
    // leave the component carving on a pooled body.
    EXPECT_EQ(car->GetComponent<sky::NavigationObstacle>(), nullptr);
}

// Template checks: each missing part refuses the template by name, and no copy of it is made.
struct MissingPartCase {
    // Serves as the template's registered name, as part of the expected message and as the source
    // of the test's name, so it has to be unique.
    const char* name;
    // Runs on a complete car straight after BuildCar and takes away one part.
    std::function<void(SceneObject&)> strip;
    const char* why;
};

// GoogleTest finds this through the argument's type and prints the case by name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const MissingPartCase& c, std::ostream* os) {
    *os << c.name;
}

class TemplateCheckTest : public VehicleScene, public ::testing::WithParamInterface<MissingPartCase> {};

TEST_P(TemplateCheckTest, AVehicleTemplateMissingAPartIsRefused) {
    const MissingPartCase& c = GetParam();
    // The strip function is copied into the lambda, so the registered template doesn't depend on a
    // reference to the test parameter.
    sky::Engine::RegisterTemplate(c.name, [strip = c.strip](SceneObject& o) {
        BuildCar(o);
        strip(o);
    });
    try {
        pool->GetFromPool(c.name);
        // Reached only when the pool accepts the broken template. The throw is the expected way
        // out, and an exception of another type would also fail the test.
        FAIL() << "refused nothing";
    } catch (const std::invalid_argument& e) {
        // The whole text is compared, so a refusal for the wrong reason doesn't pass.
        EXPECT_EQ(std::string(e.what()),
                  std::string("Vehicle template '") + c.name + "' is refused: " + c.why);
    }
    // A refused template must not leave a pool behind, or a later request could find it without
    // going through the check.
    EXPECT_EQ(pool->FindPool(c.name), nullptr);
}

// Removes the child at once rather than at the end of the frame, so it is already gone when the
// template is checked.
void Drop(SceneObject& o, const char* child) {
    sky::Engine::Get().DestroyImmediate(o.FindDeep(child));
}

// Each case takes one part from an otherwise complete car, so just the matching check can refuse
// it. The last argument builds the test name by cutting the nine characters of "Test.Car.",
// because GoogleTest doesn't accept dots in names: "Test.Car.NoWater" becomes "NoWater". A new
// case needs the same prefix.
INSTANTIATE_TEST_SUITE_P(
    Parts, TemplateCheckTest,
    ::testing::Values(MissingPartCase{"Test.Car.NoController",
                                      [](SceneObject& o) {
                                          o.GetComponent<DrivableVehicle>()->VehicleControllerPrefab.clear();
                                      },
                                      "no VehicleControllerPrefab"},
                      MissingPartCase{"Test.Car.UnknownController",
                                      [](SceneObject& o) {
                                          // The field is filled in, so this passes the check for
                                          // an empty name and fails on the lookup of the template.
                                          o.GetComponent<DrivableVehicle>()->VehicleControllerPrefab = "Nope";
                                      },
                                      "its controller template 'Nope' is not registered"},
                      MissingPartCase{"Test.Car.NoWater", [](SceneObject& o) { Drop(o, "WaterSensor"); },
                                      "no water sensor"},
                      MissingPartCase{"Test.Car.NoSource",
                                      [](SceneObject& o) {
                                          // Destroys the component and keeps the "Body" object, so
                                          // the other parts on it are still found and the missing
                                          // source is what gets reported.
                                          sky::Engine::Get().DestroyImmediate(
                                              o.FindDeep("Body")->GetComponent<VehicleSource>());
                                      },
                                      "no VehicleSource with a box collider"},
                      MissingPartCase{"Test.Car.NoStatus",
                                      [](SceneObject& o) {
                                          sky::Engine::Get().DestroyImmediate(
                                              o.FindDeep("Body")->GetComponent<VehicleStatus>());
                                      },
                                      "no VehicleStatus"}),
    [](const auto& info) { return std::string(info.param.name).substr(9); });

} // namespace

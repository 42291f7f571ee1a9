// The hero and vehicles: which vehicle is offered, getting in, leaving by kind and speed, dying in the
// seat, the seat entity and the teleport.

#include "PlayerFixture.h"

#include "character/PlayerInteractionsManager.h"
#include "character/WaterSensor.h"
#include "city/DriverStatus.h"
#include "content/vehicles/Vehicles.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <vector>

namespace herotest {

namespace {

struct TestMoto : DrivableVehicle {
    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
};
struct TestTank : DrivableVehicle {
    // Running sum of the damage the seat entity passes on, so a test can tell a second delivery
    // from none.
    float seatDamage = 0.0f;
    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    void OnDriverStatusDamageEvent(float damage, HitEntity*) override { seatDamage += damage; }
};
struct TestCopter : DrivableHelicopter {
    // Stands on the ground unless a test clears it; leaving is a jump only in the case that does.
    bool grounded = true;
    bool IsGrounded() const override { return grounded; }
};

// Template names that SetUp registers and BuildKind stores in the vehicle, so both sides must use
// the same constant.
constexpr const char* PlainController = "Test.PlainController";
constexpr const char* CopterController = "Test.CopterController";

// A plain body of the given kind that drives with the base controller and the sedan's model data.
template <class V> void BuildKind(SceneObject& o) {
    o.SetLayer(LayerMask::NameToLayer("BigDynamic"));
    o.AddComponent<RigidBody>()->SetMass(300.0f);
    auto* body = SceneObject::Create("Body", &o);
    body->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({1.0f, 1.2f, 2.0f});
    box->SetCenter({0, 0.6f, 0});
    body->AddComponent<VehicleSource>();
    body->AddComponent<VehicleStatus>();
    auto* water = SceneObject::Create("WaterSensor", &o);
    auto* trigger = water->AddComponent<SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
    water->AddComponent<WaterSensor>();
    auto* vehicle = o.AddComponent<V>();
    // A helicopter body takes only a flight controller.
    vehicle->VehicleControllerPrefab =
        std::is_base_of_v<DrivableHelicopter, V> ? CopterController : PlainController;
    vehicle->VehicleSpecificPrefab = content::VehicleTemplates::SedanModel;
    // The door at local x = +1 is added first and so becomes entry 0 of the list, the one at -1
    // entry 1.
    for (float x : {1.0f, -1.0f}) {
        auto* door = SceneObject::Create("Door", &o);
        door->transform().SetLocalPosition({x, 0, 0});
        vehicle->VehiclePoints.EnterFromPositions.emplace_back(door);
    }
}

// Adds pooled vehicles, the interactions manager and its two buttons to the player fixture. Tests
// take a vehicle with Take, put the hero in with Seat or GetIntoVehicle, and read the result from
// the manager, the player and the vehicle.
class SeatTest : public PlayerTest {
protected:
    static constexpr const char* Moto = "Test.Moto";
    static constexpr const char* Tank = "Test.Tank";
    static constexpr const char* Copter = "Test.Copter";

    void SetUp() override {
        // The templates are registered before any test can ask the pool for them by name. The
        // vehicle templates refer to the two controller templates only by name.
        Engine::RegisterTemplate(PlainController,
                                 [](SceneObject& o) { o.AddComponent<VehicleController>(); });
        Engine::RegisterTemplate(CopterController,
                                 [](SceneObject& o) { o.AddComponent<HelicopterController>(); });
        Engine::RegisterTemplate(Moto, BuildKind<TestMoto>);
        Engine::RegisterTemplate(Tank, BuildKind<TestTank>);
        Engine::RegisterTemplate(Copter, BuildKind<TestCopter>);
        PlayerTest::SetUp();
        interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        getIn = SceneObject::Create("GetIn");
        getOut = SceneObject::Create("GetOut");
        // Both buttons start hidden, so one found active later was shown by the manager.
        getIn->SetActive(false);
        getOut->SetActive(false);
        interactions->GetInVehicleButton = getIn;
        interactions->GetOutVehicleButton = getOut;
        Steps(1);
    }
    // V only sets the returned type and has to fit the component that the named template adds:
    // Take<TestTank> goes with Tank, while the default DrivableVehicle serves whichever kind is
    // asked for.
    template <class V = DrivableVehicle>
    V* Take(const Vector3& at, const char* kind = content::VehicleTemplates::Sedan) {
        return PoolManager::Instance().GetFromPool<V>(kind, at, Quat::Identity());
    }
    Vector3 HeroAt() const { return hero->transform().position(); }
    // Seated at once, as the transformer and body switching seat him.
    void Seat(DrivableVehicle* vehicle) {
        // A failed assertion below returns from this helper only; the calling test goes on with
        // its next statement.
        interactions->InstantEnterVehicle(vehicle, false);
        ASSERT_TRUE(interactions->inVehicle);
    }
    // The position is the centre of the box. At 1.3 m to the side of a car the wall fills 1.1 m to
    // 1.5 m, and it runs 3 m forward and back.
    SceneObject* Wall(const Vector3& at) { return StaticBox("Wall", at, {0.4f, 3, 6}, "SimpleStaticObject"); }

    PlayerInteractionsManager* interactions = nullptr;
    SceneObject* getIn = nullptr;
    SceneObject* getOut = nullptr;
};

// The three cars stand 3, 2 and 2.5 m away. The one at 2.5 m wins because it was added last,
// although another is nearer: among those in range, list order decides and not distance.
TEST_F(SeatTest, TheLastQualifyingCandidateInListOrderIsOfferedAndFarOrGoneOnesAreDropped) {
    const Vector3 at = HeroAt();
    DrivableVehicle* at3 = Take(at + Vector3(3, 0, 0));
    DrivableVehicle* at2 = Take(at + Vector3(-2, 0, 0));
    DrivableVehicle* at25 = Take(at + Vector3(0, 0, 2.5f));
    for (DrivableVehicle* v : {at3, at2, at25})
        interactions->NewNearestVehicle(v);
    // The repeat neither lengthens the list nor moves this car to its end, or it would be the one
    // offered below.
    interactions->NewNearestVehicle(at2); // already known
    ASSERT_EQ(interactions->NearestVehicles().size(), 3u);
    interactions->ChooseNearestVehicle();
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), at25);
    EXPECT_TRUE(getIn->activeSelf());

    // One alone at exactly 6 m is dropped and the buttons hidden; at 5.9 m it is offered.
    for (const auto& [distance, offered] : std::vector<std::pair<float, bool>>{{6.0f, false}, {5.9f, true}}) {
        interactions->ClearNearestVehicle();
        // The last offer is cleared too, so that one left from the round before cannot pass for a
        // new one.
        interactions->LastDrivableVehicle.Reset();
        at3->transform().SetPosition(at + Vector3(distance, 0, 0));
        interactions->NewNearestVehicle(at3);
        interactions->ChooseNearestVehicle();
        EXPECT_EQ(interactions->LastDrivableVehicle.Get() == at3, offered) << distance;
        EXPECT_EQ(getIn->activeSelf(), offered) << distance;
        EXPECT_EQ(interactions->NearestVehicles().size(), offered ? 1u : 0u) << distance;
    }

    // A candidate that went back to the pool since it touched the reach is never offered.
    interactions->ClearNearestVehicle();
    interactions->LastDrivableVehicle.Reset();
    interactions->NewNearestVehicle(at2);
    interactions->NewNearestVehicle(at25);
    // This car is last in the list and would be offered if it were still out. Once it is back in
    // the pool the choice falls to the one before it, and the list shrinks to one.
    PoolManager::Instance().ReturnToPool(at25->sceneObject());
    interactions->ChooseNearestVehicle();
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), at2);
    EXPECT_EQ(interactions->NearestVehicles().size(), 1u);
}

TEST_F(SeatTest, TheHeroWalksToAFreeCarDoorAndTakesABlockedOneAtOnce) {
    DrivableVehicle* car = Take(HeroAt() + Vector3(-3, 0, 0));
    interactions->LastDrivableVehicle = car;
    // With a free door he is not seated yet: the call only sets the walk and its target door and
    // gives the car an obstacle.
    interactions->GetIntoVehicle();
    EXPECT_TRUE(player->MoveToCar);
    EXPECT_EQ(player->CarToMove.Get(), car->VehiclePoints.EnterFromPositions[0].Get());
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_NE(car->Obstacle(), nullptr); // the car carves the way round it
    // Ends the walk by hand, flag and obstacle both, so that the second attempt starts from the
    // same state as the first.
    player->MoveToCar = false;
    interactions->RemoveObstacles();
    EXPECT_EQ(car->Obstacle(), nullptr);

    // A wall along the door side: no walk, he is seated at once.
    Wall(car->transform().position() - car->transform().right() * 1.3f);
    // A step passes so that the new wall is in the world before the door side is tested.
    Steps(1);
    interactions->GetIntoVehicle();
    EXPECT_FALSE(player->MoveToCar);
    EXPECT_TRUE(interactions->inVehicle);
    // Being seated means being a child of the car, and the car has a controller only while it is
    // driven.
    EXPECT_EQ(hero->parent(), car->sceneObject());
    EXPECT_EQ(car->Controller() != nullptr, true);
    // Seated, the button does nothing more.
    interactions->GetIntoVehicle();
    EXPECT_TRUE(interactions->inVehicle);
}

TEST_F(SeatTest, LeavingByABlockedSideTakesTheOtherOrGoesUpWithoutAnimation) {
    struct Case {
        bool leftWall, rightWall;
        bool forced;
        // Where a forced exit puts him, measured from the car: x along its right, y straight up, z
        // unused. With only the left blocked he lands 1.6 m to the right; with both sides blocked,
        // 3 m above.
        Vector3 offset; // in the car's frame
    };
    for (const Case& c : {Case{false, false, false, {}}, Case{true, false, true, {1.6f, 0, 0}},
                          Case{true, true, true, {0, 3.0f, 0}}}) {
        DrivableVehicle* car = Take({0, 0, 30});
        hero->transform().SetPosition(car->transform().position() + Vector3(1.4f, 0, 0.2f));
        std::vector<SceneObject*> walls;
        if (c.leftWall) walls.push_back(Wall(car->transform().position() + Vector3(-1.3f, 0, 0)));
        if (c.rightWall) walls.push_back(Wall(car->transform().position() + Vector3(1.3f, 0, 0)));
        Steps(1);
        Seat(car);
        // Waits out the delay that follows getting in, after which leaving is possible.
        Seconds(5.0f);
        ASSERT_TRUE(interactions->IsPossibleGetOut());
        interactions->GetOutFromVehicle(false);
        EXPECT_FALSE(interactions->inVehicle);
        if (c.forced) {
            // A forced exit frees him from the car within the call and plays nothing, so his place
            // can be checked at once.
            EXPECT_EQ(hero->parent(), nullptr) << c.leftWall << c.rightWall;
            const Transform& t = car->transform();
            const Vector3 offset = t.right() * c.offset.x + Vec3::up * c.offset.y;
            EXPECT_NEAR(Vec3::Distance(HeroAt(), t.position() + offset), 0.0f, 1e-3f);
            EXPECT_FALSE(motor->IsGettingInOrOut());
            EXPECT_FALSE(car->AnimateGetInOut);
        } else {
            // By the door, with the get-out animation.
            EXPECT_NEAR(Vec3::Distance(HeroAt(), car->GetExitPosition(false)), 0.0f, 1e-3f);
            EXPECT_TRUE(motor->IsGettingInOrOut());
        }
        // Long enough for the get-out animation to end. From here both ways out must agree: no
        // parent, the player enabled and the body moved by physics again.
        Seconds(3.0f);
        EXPECT_EQ(hero->parent(), nullptr);
        EXPECT_TRUE(player->enabled());
        EXPECT_FALSE(body->isKinematic());
        for (SceneObject* w : walls)
            Destroy(w);
        // The next case takes a car at the same spot, so this one and its walls have to be gone
        // first.
        PoolManager::Instance().ReturnToPool(car->sceneObject());
        Seconds(5.0f); // past the buttons' delay
    }
}

TEST_F(SeatTest, TheButtonsChangeFiveSecondsAfterGettingInAndAfterLeaving) {
    DrivableVehicle* car = Take(HeroAt() + Vector3(-3, 0, 0));
    interactions->LastDrivableVehicle = car;
    Seat(car);
    EXPECT_FALSE(getOut->activeSelf());
    // The two waits bracket the 5 s delay: still hidden at 4.9 s, shown at 5.1 s.
    Seconds(4.9f);
    EXPECT_FALSE(getOut->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(getOut->activeSelf());
    EXPECT_FALSE(getIn->activeSelf());

    interactions->GetOutFromVehicle(false);
    EXPECT_TRUE(interactions->outFromCar);
    // Leaving does not hide the get-out button at once; it stays for the length of the new delay.
    EXPECT_TRUE(getOut->activeSelf());
    // Walking up to a car again within the 5 s: the get-in button comes only 5 s after it was asked for.
    Seconds(2.0f);
    interactions->SwitchInOutVehicleButtons(true, false, false);
    // This makes 5.1 s since he left but only 3.1 s since the get-in button was asked for. The
    // delay begun by leaving has ended, and the later request did not start it again.
    Seconds(3.1f);
    EXPECT_FALSE(getOut->activeSelf());
    EXPECT_FALSE(interactions->outFromCar);
    EXPECT_TRUE(getIn->activeSelf()); // the first delay shows what is wanted at its end
    interactions->SwitchInOutVehicleButtons(false, false, false);
    EXPECT_FALSE(getIn->activeSelf()); // no longer delayed
}

// Leaving at speed: a jump-out above each kind's threshold, a ragdoll at the end for cars and fast bikes.
TEST_F(SeatTest, LeavingAMovingVehicleJumpsOutAboveItsKindsSpeed) {
    // One exit: the kind and its speed, whether he is thrown off, and what should follow. The
    // length is how long the jump lasts in seconds, 0 where there is none. The rows sit on both
    // sides of each limit: a car jumps from 15.0 and not at 14.9, a motorbike from 7.0 and not at
    // 6.9, and being thrown off rules out the jump even at 20.
    struct Case {
        const char* kind;
        float speed;
        bool thrownOff;
        bool jump;
        bool ragdoll;
        float length;
    };
    const char* sedan = content::VehicleTemplates::Sedan;
    for (const Case& c :
         {Case{sedan, 14.9f, false, false, false, 0}, Case{sedan, 15.0f, false, true, true, 1.05f},
          Case{Moto, 6.9f, false, false, false, 0}, Case{Moto, 7.0f, false, true, false, 0.2f},
          Case{Moto, 20.0f, false, true, true, 0.2f}, Case{Moto, 20.0f, true, false, false, 0},
          Case{Copter, 0.0f, false, true, false, 2.7f}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.speed) +
                     (c.thrownOff ? " thrown off" : ""));
        DrivableVehicle* v = Take({0, 0, 30}, c.kind);
        // The cast gives null for the other kinds, so only the helicopter is put in the air.
        if (auto* copter = dynamic_cast<TestCopter*>(v)) copter->grounded = false;
        hero->transform().SetPosition(v->transform().position() + Vector3(1.5f, 0, 0));
        Seat(v);
        Seconds(5.0f);
        // The speed is set right before leaving, after the 5 s wait, so that it has no time to
        // change before it is read.
        v->MainRigidbody()->SetVelocity({0, 0, c.speed});
        const Vector3 forward = hero->transform().forward();
        interactions->GetOutFromVehicle(c.thrownOff);
        EXPECT_EQ(player->IsJumpingOut(), c.jump);
        if (c.jump) {
            // The vehicle stands still for the rest of the jump, yet the ragdoll is still
            // expected: it depends on the speed at the moment of leaving.
            v->MainRigidbody()->SetVelocity(Vec3::zero);
            // Looks 0.05 s before and 0.05 s after the expected end. For the car's 1.05 s that is
            // at 1.00 s, still without a ragdoll, and at 1.10 s, when the jump is over.
            Seconds(c.length - 0.05f);
            EXPECT_EQ(player->CurrentRagdoll(), nullptr);
            Seconds(0.1f);
            EXPECT_FALSE(player->IsJumpingOut());
            EXPECT_EQ(player->CurrentRagdoll() != nullptr, c.ragdoll);
            EXPECT_EQ(hero->parent(), nullptr);
            // Out of a flying helicopter he turns to face back.
            if (c.kind == Copter) {
                // A dot product under -0.9 means he has turned by more than about 154 degrees from
                // where he faced in the seat.
                EXPECT_LT(Vec3::Dot(hero->transform().forward(), forward), -0.9f);
            }
        }
        Seconds(1.0f);
        // Brings the player back to a usable state for the next case, including the ragdoll that
        // some cases leave behind.
        players->ResetPlayer();
        if (player->CurrentRagdoll()) player->ResetRagdoll();
        PoolManager::Instance().ReturnToPool(v->sceneObject());
        Seconds(5.0f);
    }
}

TEST_F(SeatTest, ACarDeepInWaterIsLeftAtOnceWhateverItsSpeed) {
    DrivableVehicle* car = Take({0, 0, 30});
    hero->transform().SetPosition(car->transform().position() + Vector3(1.4f, 0, 0));
    Seat(car);
    Seconds(5.0f);
    car->DeepInWater = true;
    // At 18 a car on dry ground would be left by a jump, since its limit is 15; deep water takes
    // precedence.
    car->MainRigidbody()->SetVelocity({0, 0, 18});
    interactions->GetOutFromVehicle(false);
    EXPECT_FALSE(player->IsJumpingOut());
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_FALSE(motor->IsGettingInOrOut()); // crashed out, no animation
}

TEST_F(SeatTest, DyingInACarLeavesItAndFallsForGoodAfterTheJumpOutButOnATankNothingMore) {
    DrivableVehicle* car = Take({0, 0, 30});
    hero->transform().SetPosition(car->transform().position() + Vector3(1.4f, 0, 0));
    Seat(car);
    Seconds(5.0f);
    // The damage is far beyond his health, so this single hit kills him. The car is given no
    // speed, yet he jumps out: death does not wait for the 15 that an ordinary exit needs.
    player->OnHit(DamageType::Instant, nullptr, 100000.0f, HeroAt(), Vec3::forward);
    EXPECT_TRUE(player->Dead);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(car->Controller(), nullptr);
    EXPECT_TRUE(player->IsJumpingOut());
    // A little more than the 1.05 s that a jump from a car lasts, after which the ragdoll takes
    // over.
    Seconds(1.1f);
    ASSERT_NE(player->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(player->IsJumpingOut());
    PoolManager::Instance().ReturnToPool(car->sceneObject());
}

TEST_F(SeatTest, OnATankDeathIsTheOrdinaryExit) {
    DrivableVehicle* tank = Take({0, 0, 30}, Tank);
    hero->transform().SetPosition(tank->transform().position() + Vector3(1.5f, 0, 0));
    interactions->LastDrivableVehicle = tank;
    interactions->GetIntoVehicle(); // tanks are entered at once, the hero's model hidden
    ASSERT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(player->rootModel->activeSelf());
    Seconds(5.0f);
    // Calls the death exit directly, without a hit on the player, so only the way out of the tank
    // is tested.
    interactions->DieInCar();
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(player->rootModel->activeSelf());
    EXPECT_FALSE(player->IsJumpingOut());
    // Well past the length of a car's jump, so a ragdoll that came late would show here.
    Seconds(2.0f);
    EXPECT_EQ(player->CurrentRagdoll(), nullptr);
}

TEST_F(SeatTest,
       TheSeatEntityHurtsTheHeroAndTellsTheVehicleUntilItGoesBackAndAWaitingOneIsCancelledOnLeaving) {
    auto* tank = Take<TestTank>(HeroAt() + Vector3(-3, 0, 0), Tank);
    // With a wait of 0 the seat entity can be used straight away. A hit on it is passed to the
    // hero, and its damage event reaches the tank.
    player->ProceedDriverStatus(tank, true, 0.0f);
    DriverStatus* first = player->InitiatedDriverStatus.Get();
    ASSERT_NE(first, nullptr);
    const float health = player->Health->Current;
    first->OnHit(DamageType::Bullet, nullptr, 5.0f, HeroAt(), Vec3::forward);
    EXPECT_LT(player->Health->Current, health);
    first->DamageEvent.Invoke(5.0f, nullptr);
    EXPECT_EQ(tank->seatDamage, 5.0f);
    PoolManager::Instance().ReturnToPool(first->sceneObject());
    EXPECT_EQ(player->initiatedDriverStatusGO.Get(), nullptr);
    // The same event as before, now from an entity that is back in the pool. The sum stays at 5
    // and does not become 10, so the tank no longer listens to it.
    first->DamageEvent.Invoke(5.0f, nullptr);
    EXPECT_EQ(tank->seatDamage, 5.0f);
    player->ProceedDriverStatus(tank, false, 0.0f);

    DrivableVehicle* car = Take(HeroAt() + Vector3(3, 0, 0));
    ASSERT_FALSE(player->DriverStatusPrefab.empty());
    // With a wait the entity is made, placed under the car and set as its driver at once; only its
    // activation is put off.
    player->ProceedDriverStatus(car, true, 2.0f);
    DriverStatus* seat = player->InitiatedDriverStatus.Get();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(car->CurrentDriver.Get(), seat);
    EXPECT_EQ(seat->sceneObject()->parent(), car->sceneObject());
    EXPECT_TRUE(seat->IsPlayer());
    EXPECT_FALSE(seat->sceneObject()->activeSelf());
    // Left after 0.5 s and seated again (a hijacked motorbike waits 2 s) a moment later: the first wait
    // must not bring the new seat early.
    Seconds(0.5f);
    player->ProceedDriverStatus(car, false, 0.0f);
    EXPECT_EQ(player->InitiatedDriverStatus.Get(), nullptr);
    EXPECT_EQ(player->initiatedDriverStatusGO.Get(), nullptr);
    Seconds(0.5f);
    player->ProceedDriverStatus(car, true, 2.0f);
    SceneObject* second = player->initiatedDriverStatusGO.Get();
    ASSERT_NE(second, nullptr);
    // Counted from the first request this is 2.2 s, when its 2 s wait would have ended, but only
    // 1.2 s from the second. One more second makes 2.2 s for the second, and the seat appears.
    Seconds(1.2f);
    EXPECT_FALSE(second->activeSelf());
    Seconds(1.0f);
    EXPECT_TRUE(second->activeSelf());
    player->ProceedDriverStatus(car, false, 0.0f);
}

TEST_F(SeatTest, InstantEntryCarriesNoStaleHijackFlag) {
    DrivableVehicle* car = Take(HeroAt() + Vector3(-3, 0, 0));
    interactions->forceEnter = true; // left by an earlier hijack
    Seat(car);
    EXPECT_FALSE(interactions->forceEnter);
    EXPECT_EQ(car->CurrentDriver.Get(), player->InitiatedDriverStatus.Get());
    // Returns the vehicle he left and undoes the whole entry within the call: parent, controller
    // and seat entity.
    DrivableVehicle* left = interactions->InstantExitVehicle(false);
    EXPECT_EQ(left, car);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_EQ(car->Controller(), nullptr);
    EXPECT_EQ(player->InitiatedDriverStatus.Get(), nullptr);
}

TEST_F(SeatTest, TheTeleportWaitsForTheSeatToEmptyAndTheLastOneWins) {
    DrivableVehicle* car = Take(HeroAt() + Vector3(-3, 0, 0));
    Seat(car);
    // Both requests are accepted while he is seated, but neither moves him yet. The second
    // replaces the first, place and rotation together.
    EXPECT_TRUE(interactions->TeleportPlayerToPosition(Vector3(40, 0, 40)));
    EXPECT_TRUE(interactions->TeleportPlayerToPosition(Vector3(60, 0, 0), Quat::Euler(0, 90, 0)));
    Seconds(1.0f);
    EXPECT_TRUE(interactions->IsTeleporting());
    EXPECT_LT(Vec3::Distance(HeroAt(), car->transform().position()), 4.0f);
    // Now 5.5 s since he was seated, past the delay after getting in.
    Seconds(4.5f);
    interactions->GetOutFromVehicle(false);
    Seconds(3.0f);
    EXPECT_FALSE(interactions->IsTeleporting());
    // The two targets lie about 45 m apart, so a tolerance of 5 m still tells which request won.
    EXPECT_LT(Vec3::Distance(HeroAt(), Vector3(60, 0, 0)), 5.0f);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_NEAR(hero->transform().eulerAngles().y, 90.0f, 1.0f);
}

// Something that keeps throwing the hero away: the teleport gives up after its tries and shows him.
struct Pusher : Component {
    Ref<Player> hero;
    // Runs every frame and puts him some 184 m from the target used below, so no placing lasts.
    // Until the reference is set it does nothing.
    void LateUpdate() override {
        if (Player* h = hero.Get()) h->transform().SetPosition({-80, 0, -80});
    }
};

TEST_F(SeatTest, ATeleportThatCannotPlaceTheHeroGivesUpAndShowsHim) {
    auto* pusher = SceneObject::Create("Pusher")->AddComponent<Pusher>();
    pusher->hero = player;
    ASSERT_TRUE(interactions->TeleportPlayerToPosition(Vector3(50, 0, 50)));
    // Runs a few frames more than the limit of tries, so that giving up and showing him again both
    // fall within them.
    Steps(PlayerInteractionsManager::TeleportMaxPlacings + 5);
    EXPECT_FALSE(interactions->IsTeleporting());
    EXPECT_TRUE(hero->activeSelf());
}

} // namespace

} // namespace herotest

/*
 * Puts pooled NPCs through collisions, car strikes, drowning, direct hits and death, and checks
 * the health, ragdoll, drops and faction relations that follow. Damage enters through the status
 * component; a knock-down swaps the NPC for a ragdoll carrying a wake-uper, and the episode ends
 * either with the NPC standing up again or with a corpse left behind. NPCs, ragdolls and seats
 * come from one shared pool, so tests that loop over cases wind up a knock-down and hand the NPC
 * back before asking for the next. The seat tests at the end reuse the same scene for drivers,
 * whose damage goes through a seat object instead of a ragdoll.
 */
#include "NpcFixture.h"

#include "character/Player.h"
#include "city/BodyPartDamageReciever.h"
#include "city/DriverStatus.h"
#include "city/DummyDriver.h"
#include "city/FactionsManager.h"
#include "city/RagdollDrowning.h"
#include "city/RagdollMark.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "foundation/GameManager.h"
#include "items/PickUpManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <cmath>
#include <vector>

namespace npctest {
namespace {

// Moves its object along `velocity` every physics step, as a body carried off would.
struct Carrier : Component {
    Vector3 velocity{0.0f};
    // Writes the position directly and sets no body velocity, so the speed shows up only as
    // displacement: at 9 m/s the object shifts by 9 * kStep in each physics step.
    void FixedUpdate() override { transform().SetPosition(transform().position() + velocity * kStep); }
};

class NpcStatusTest : public NpcScene {
protected:
    // A contact as the physics reports it to the NPC: the other collider, one point with its normal.
    Collision Contact(const Vector3& relativeVelocity, const Vector3& normal, const char* otherLayer) {
        // The other object is parked 50 m below the scene, so its box touches nothing there and
        // the hand-made contact is the only one the NPC hears of.
        SceneObject* other = SceneObject::Create("Other");
        other->SetLayer(LayerMask::NameToLayer(otherLayer));
        other->transform().SetPosition({0, -50, 0});
        Collision c;
        c.collider = other->AddComponent<BoxCollider>();
        c.relativeVelocity = relativeVelocity;
        c.contacts.push_back({{50, 1, 50}, normal});
        return c;
    }
    static std::vector<RigidBody*> Parts(SceneObject* ragdoll) {
        return ragdoll->GetComponentsInChildren<RigidBody>(true);
    }
    // Tests take this count before and after an event and compare the difference, so objects left
    // by earlier cases in the same scene do no harm.
    template <class T> static size_t Placed() { return FindObjectsOfType<T>().size(); }
};

// Calls OnCollisionEnter directly with made-up contacts, so each factor can be checked without
// simulating an impact. A hit counts from 10 points upwards, after the factors are applied.
TEST_F(NpcStatusTest, CollisionDamageCountsTheHeavyAndTheFromBehindAndNeverHeals) {
    struct Case {
        const char* name;
        Vector3 relativeVelocity, normal;
        const char* layer;
        float damage; // 0: below the threshold, nothing happens
    };
    // The NPC faces +z.
    const Case cases[] = {
        {"along its forward axis, doubled", {0, 0, 6}, {0, 0, 1}, "Default", 12},
        {"against its forward axis", {0, 0, -6}, {0, 0, -1}, "Default", 0},
        {"from the side", {9.9f, 0, 0}, {1, 0, 0}, "Default", 0},
        {"from the side, at the threshold", {10, 0, 0}, {1, 0, 0}, "Default", 10},
        {"a heavy body, tripled", {4, 0, 0}, {1, 0, 0}, "BigDynamic", 12},
        {"a heavy body from behind", {0, 0, 2}, {0, 0, 1}, "BigDynamic", 12},
        {"drawing apart hurts as much", {0, 0, -12}, {0, 0, 1}, "Default", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
        HumanoidStatusNPC* status = Status(npc);
        status->OnCollisionEnter(Contact(c.relativeVelocity, c.normal, c.layer));
        EXPECT_FLOAT_EQ(status->Health->Current, 100.0f - c.damage);
        // Damage and knock-down go together: a contact under the threshold must leave the NPC on
        // its feet as well as at full health.
        EXPECT_EQ(status->CurrentRagdoll() != nullptr, c.damage > 0) << "knocked down";
        if (c.damage > 0) {
            EXPECT_EQ(status->LastDamageType, DamageType::Collision);
            EXPECT_EQ(status->LastHitVector, Vec3::Normalized(c.normal));
            EXPECT_FALSE(npc->sceneObject()->activeSelf());
            ASSERT_NE(status->CurrentWakeUper(), nullptr) << "a knock-down it gets up from";
            // The knock-down is wound up before the NPC goes back to the pool, because the next
            // case asks for the same template and counts on a standing NPC with 100 health.
            status->CurrentWakeUper()->DeInitRagdoll(false, false, true);
        }
        pool->ReturnToPool(npc);
    }
}

// The collider that strikes sits on a child of the car, while the driver is recorded on the
// vehicle component of the parent. The status has to get from one to the other to name the
// attacker.
TEST_F(NpcStatusTest, ACarsDriverIsTheAttackerOfItsRunDown) {
    SceneObject* car = SceneObject::Create("Car");
    car->transform().SetPosition({0, -50, 0});
    auto* vehicle = car->AddComponent<DrivableVehicle>();
    SceneObject* body = SceneObject::Create("Body", car);
    body->AddComponent<BoxCollider>();
    body->AddComponent<VehicleStatus>();
    auto* seat = SceneObject::Create("Seat", car)->AddComponent<DriverStatus>();
    // The seat has no occupant here; it only has to be a HitEntity that can be recognised as the
    // owner of the hit.
    seat->Init(nullptr, true);
    for (const bool driven : {true, false}) {
        SCOPED_TRACE(driven ? "driven" : "driverless");
        vehicle->CurrentDriver = driven ? seat : nullptr;
        BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
        HumanoidStatusNPC* status = Status(npc);
        Collision c = Contact({12, 0, 0}, {1, 0, 0}, "Default");
        // Swaps the box made by Contact for the car's own body. That object was given no layer, so
        // the heavy-body factor stays out of it: 12 from the side costs 12 and leaves 88.
        c.collider = body->GetComponent<BoxCollider>();
        status->OnCollisionEnter(c);
        EXPECT_FLOAT_EQ(status->Health->Current, 88.0f);
        // A driverless car still hurts just as much, but the hit must then carry no owner.
        EXPECT_EQ(status->LastHitOwner.Get(), driven ? static_cast<HitEntity*>(seat) : nullptr);
        if (RagdollWakeUper* w = status->CurrentWakeUper()) w->DeInitRagdoll(false, false, true);
        pool->ReturnToPool(npc);
    }
}

// The same heavy-body rule as in the table, this time with a contact produced by the physics
// itself.
TEST_F(NpcStatusTest, AHeavyBodyRunningIntoAnNpcHurtsAndKnocksItDown) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    Seconds(0.5f);
    SceneObject* crate = SceneObject::Create("Crate");
    crate->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    crate->transform().SetPosition({46, 1.0f, 50}); // clear of the ground, so nothing slows it
    // Half the size is 0.75, so the crate's underside hangs at 0.25 m and its front face starts at
    // x = 46.75, 3.25 m short of the NPC's centre. At 8 m/s it covers that in about 0.4 s.
    crate->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
    auto* body = crate->AddComponent<RigidBody>();
    body->SetMass(1000.0f);
    body->SetUseGravity(false);
    body->SetVelocity({8, 0, 0});
    HumanoidStatusNPC* status = Status(npc);
    // Stops at the first step with a ragdoll, so that later contacts cannot add to the damage
    // being measured. The bound of 50 makes a miss fail at the assertion below instead of looping
    // forever.
    for (int i = 0; i < 50 && !status->CurrentRagdoll(); ++i)
        Steps(1);
    ASSERT_NE(status->CurrentRagdoll(), nullptr);
    EXPECT_EQ(status->LastDamageType, DamageType::Collision);
    EXPECT_NEAR(status->Health->Current, 100.0f - 24.0f, 2.0f) << "8 m/s from a heavy body, tripled";
}

TEST_F(NpcStatusTest, TheRagdollTakesTheModelsPoseAndEveryPartStartsAtTheHitsVelocity) {
    BaseNPC* npc = Npc(People::Civilian::Elder, {50, 0, 50}); // a shorter model: scale 0.9
    // The NPC is turned away from the direction of the hit, so a start velocity worked out in its
    // own frame instead of the world's would not come out as (0, 0, 6).
    npc->transform().SetRotation(Quat::Euler(0, 90, 0));
    HumanoidStatusNPC* status = Status(npc);
    status->LastHitVector = {0, 0, 1};
    // More than the swap lets through: 100 is cut to 30, and those 30 give a start speed of 6 m/s
    // along LastHitVector.
    status->LastDamage = 100.0f;
    SceneObject* ragdoll = nullptr;
    status->ReplaceOnRagdoll(status->Health->Current, ragdoll);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FLOAT_EQ(status->LastDamage, 30.0f);
    EXPECT_FLOAT_EQ(Vec3::Magnitude(status->RagdollStartVelocity()), 6.0f);
    for (RigidBody* part : Parts(ragdoll)) {
        EXPECT_EQ(part->velocity(), Vector3(0, 0, 6)) << part->sceneObject()->name();
        EXPECT_EQ(part->sceneObject()->layer(), LayerMask::NameToLayer("SmallDynamic"));
    }
    SceneObject* model = npc->RootModel.Get();
    EXPECT_EQ(ragdoll->transform().localScale(), Vector3(0.9f));
    // Compares the hips in world space, so the position, the turn and the 0.9 scale all have to
    // carry over to the ragdoll for the two to coincide.
    EXPECT_LT(Vec3::Distance(status->GetRagdollHips()->transform().position(),
                             model->FindDeep("hips")->transform().position()),
              1e-4f);
    EXPECT_EQ(ragdoll->parent(), nullptr);
    EXPECT_FALSE(npc->sceneObject()->activeSelf());
    EXPECT_TRUE(pool->IsInUse(npc->sceneObject())) << "out of the pool while its ragdoll lies";

    // A second request while it lies changes nothing.
    SceneObject* again = nullptr;
    // The out parameter stays null on a refused request, so a caller must not take it for the
    // ragdoll already lying there; CurrentRagdoll still gives that one.
    status->ReplaceOnRagdoll(true, again);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(status->CurrentRagdoll(), ragdoll);

    // The body comes to rest, gets up, and the NPC stands there with the ragdoll's health.
    RagdollWakeUper* wakeUper = status->CurrentWakeUper();
    ASSERT_NE(wakeUper, nullptr);
    EXPECT_EQ(wakeUper->sceneObject()->parent(), ragdoll->FindPath("metarig/hips"));
    // While the ragdoll lies, health is kept on the wake-uper's own status. Writing 40 there and
    // reading 40 from the NPC afterwards shows that it is copied back on getting up.
    wakeUper->Status()->Health->Current = 40.0f;
    for (int i = 0; i < 1000 && !npc->sceneObject()->activeSelf(); ++i)
        Steps(1);
    ASSERT_TRUE(npc->sceneObject()->activeSelf());
    EXPECT_FLOAT_EQ(status->Health->Current, 40.0f);
    EXPECT_EQ(status->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(pool->IsInUse(ragdoll));
    const Vector3 at = npc->transform().position();
    // The NPC was knocked down at z = 50 and launched towards +z, so standing beyond 50.5 means it
    // was moved to the body and did not reappear where it fell.
    EXPECT_GT(at.z, 50.5f) << "stands where the launched body came to rest";
    EXPECT_NEAR(at.y, 0.0f, 0.3f);
    EXPECT_EQ(Errors(), 0);
}

// The first ragdoll is left lying, so the second swap finds the only allowed instance taken. It
// must still produce a ragdoll, as the swap takes the NPC itself off the scene.
TEST_F(NpcStatusTest, AtTheRagdollPoolsCapASwapStillGetsARagdoll) {
    PoolManager::PoolConfig config;
    config.Prefab = Engine::Get().FindTemplate(People::NpcRagdoll);
    config.InitialCount = 1;
    config.MaximumCount = 1;
    pool->InitCustomConfig(config);
    for (int i = 0; i < 2; ++i) {
        HumanoidStatusNPC* status = Status(Npc(People::Civilian::Office, {50.0f + 3.0f * i, 0, 50}));
        SceneObject* ragdoll = nullptr;
        status->ReplaceOnRagdoll(true, ragdoll);
        EXPECT_NE(ragdoll, nullptr) << i;
    }
}

// The two speeds lie on either side of the limit. Both must pass the first check at 1.9 s, inside
// the delay; by 3.2 s only the faster one may be down.
TEST_F(NpcStatusTest, TheFlungCheckKnocksDownAbove8mpsOnlyAfterTheDelay) {
    for (float speed : {7.5f, 9.0f}) {
        SCOPED_TRACE(speed);
        BaseNPC* npc = Npc(People::Civilian::Office, {20, 0, 50});
        npc->ChangeController(BaseNPC::NPCControllerType::Smart); // nobody steers it
        auto* carrier = npc->sceneObject()->AddComponent<Carrier>();
        carrier->velocity = {speed, 0, 0};
        Seconds(1.9f);
        EXPECT_EQ(Status(npc)->CurrentRagdoll(), nullptr) << "the speed test waits 2 s";
        Seconds(1.3f);
        EXPECT_EQ(Status(npc)->CurrentRagdoll() != nullptr, speed > BaseStatusNPC::MinVelocityToFall);
        // The carrier goes before the NPC returns to the pool; otherwise the next user of that
        // instance would be dragged along as well.
        Destroy(carrier);
        if (RagdollWakeUper* w = Status(npc)->CurrentWakeUper()) w->DeInitRagdoll(false, false, true);
        pool->ReturnToPool(npc);
        Steps(1);
    }
}

TEST_F(NpcStatusTest, DeathsAreCrimesAndDropByTheHerosHealthAndTheGameMode) {
    GameManager* game = GameManager::Instance();
    struct Case {
        const char* name;
        float heroHealth;
        bool transformersGame, transformer;
        size_t money, health, energy;
    };
    // The first two rows pin the limit: 25 health still earns a health pack, 26 already earns
    // money. In the robot game the hero's health plays no part in these rows, and only a victim
    // that is itself a robot leaves anything.
    const Case cases[] = {
        {"a hurt hero gets a health pack", 25, false, false, 0, 1, 0},
        {"else money", 26, false, false, 1, 0, 0},
        {"a robot in the robot game leaves energy", 100, true, true, 0, 0, 1},
        {"anyone else there nothing", 100, true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->Health->Current = c.heroHealth;
        game->IsTransformersGame = c.transformersGame;
        const size_t money = Placed<MoneyPickup>(), health = Placed<HealthPickup>(),
                     energy = Placed<EnergyPickup>();
        // Read anew for each case and compared only for a drop, so the test does not depend on how
        // much one killing costs.
        const float police = FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police);
        BaseNPC* npc = Npc(People::Guard, {50, 0, 50});
        HumanoidStatusNPC* status = Status(npc);
        status->isTransformer = c.transformer;
        status->Die(hero);
        EXPECT_LT(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), police)
            << "killing even a gang member is a crime";
        EXPECT_FALSE(pool->IsInUse(npc->sceneObject()));
        EXPECT_EQ(Placed<MoneyPickup>() - money, c.money);
        EXPECT_EQ(Placed<HealthPickup>() - health, c.health);
        EXPECT_EQ(Placed<EnergyPickup>() - energy, c.energy);
        // Undoes the loss from this killing, so that the cases do not pile up a worse and worse
        // relation.
        FactionsManager::Instance().ResetPoliceRelations();
    }
    // The drop lies a metre to the right of the body; the corpse stays 10 s, marked.
    hero->Health->Current = 100;
    // The last case left the robot game switched on, in which this victim would drop nothing.
    game->IsTransformersGame = false;
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    Status(npc)->Die(hero);
    // Takes the last pickup found as the new one. The NPC faces +z, so its right is +x and the
    // drop from (50, 0, 50) belongs at (51, 0, 50).
    const Vector3 right = FindObjectsOfType<MoneyPickup>().back()->transform().position();
    EXPECT_LT(Vec3::Distance(right, {51, 0, 50}), 1e-4f);
    std::vector<SceneObject*> corpses;
    // The mark sits on the hips, deep inside the ragdoll, whereas the pool knows the ragdoll by
    // its root. The list also takes in corpses left by the cases above.
    for (RagdollMark* mark : FindObjectsOfType<RagdollMark>())
        corpses.push_back(mark->transform().root()->sceneObject());
    ASSERT_FALSE(corpses.empty());
    Seconds(10.1f);
    for (SceneObject* corpse : corpses)
        EXPECT_FALSE(pool->IsInUse(corpse));
    EXPECT_EQ(Errors(), 0);
}

// The death arrives at the ragdoll's status, not the NPC's. It has to reach the inactive NPC, send
// it and the wake-uper back to the pool and turn the ragdoll already lying there into the corpse.
TEST_F(NpcStatusTest, AnNpcKilledWhileItsRagdollLiesEndsThatEpisodeDead) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    HumanoidStatusNPC* status = Status(npc);
    status->ReplaceOnRagdoll(true);
    SceneObject* ragdoll = status->CurrentRagdoll();
    RagdollWakeUper* wakeUper = status->CurrentWakeUper();
    ASSERT_NE(wakeUper, nullptr);
    // Counted before the death, because a dying NPC normally leaves a ragdoll of its own and here
    // that would put a second body beside the first.
    const size_t bodies = FindObjectsOfType<RagdollStatus>().size();
    wakeUper->Status()->Die(hero);
    EXPECT_TRUE(status->IsDead());
    EXPECT_FALSE(pool->IsInUse(npc->sceneObject()));
    EXPECT_FALSE(pool->IsInUse(wakeUper->sceneObject()));
    EXPECT_TRUE(pool->IsInUse(ragdoll)) << "the corpse lies on";
    EXPECT_NE(ragdoll->FindPath("metarig/hips")->GetComponent<RagdollMark>(), nullptr);
    EXPECT_LE(FindObjectsOfType<RagdollStatus>().size(), bodies) << "no second ragdoll";
    EXPECT_EQ(Errors(), 0);
}

// One tick takes 60 to 48. With health then set to 10, the next 12 kill, and the height passed
// with that second call is the one the body must keep.
TEST_F(NpcStatusTest, DrowningHurtsTwelveATickAndTheDrownedBodyHoversAtTheLastHeight) {
    HumanoidStatusNPC* status = Status(Npc(People::Civilian::Elder, {50, 0, 50})); // 60 health
    status->Drowning(-2.0f, 1.0f);
    EXPECT_TRUE(status->IsInWater);
    EXPECT_FLOAT_EQ(status->Health->Current, 48.0f);
    EXPECT_EQ(status->LastDamageType, DamageType::Water);
    status->Health->Current = 10.0f;
    status->Drowning(-2.5f, 1.0f);
    ASSERT_TRUE(status->IsDead());
    RagdollDrowning* drowning = FindObjectOfType<RagdollDrowning>();
    ASSERT_NE(drowning, nullptr);
    EXPECT_FLOAT_EQ(drowning->waterHight, -2.5f) << "the killing tick's height";
}

// The same 10 points cost 20 as a bullet, leaving 80, but only 10 as a melee hit, leaving 70. The
// receiver on the head applies the factor before the NPC's status takes the damage.
TEST_F(NpcStatusTest, AHeadHitCountsTwiceUnlessItIsABlow) {
    HumanoidStatusNPC* status = Status(Npc(People::Civilian::Office, {50, 0, 50}));
    auto* head = status->sceneObject()->FindDeep("head")->GetComponent<BodyPartDamageReciever>();
    ASSERT_NE(head, nullptr);
    head->OnHit(DamageType::Bullet, hero, 10.0f, {50, 1.6f, 50}, {0, 0, 1});
    EXPECT_FLOAT_EQ(status->Health->Current, 80.0f);
    head->OnHit(DamageType::MeleeHit, hero, 10.0f, {50, 1.6f, 50}, {0, 0, 1});
    EXPECT_FLOAT_EQ(status->Health->Current, 70.0f);
}

// ---------------------------------------------------------------- the seat

class SeatTest : public NpcStatusTest {
protected:
    // The base scene is set up first, since the template and the driver object need it in place.
    // The seat's health and faction later come from the template named in DriverNPC, not from the
    // driver object.
    void SetUp() override {
        NpcStatusTest::SetUp();
        Engine::RegisterTemplate("Test.Seat", [](SceneObject& o) { o.AddComponent<DriverStatus>(); });
        driver = SceneObject::Create("Driver")->AddComponent<DummyDriver>();
        driver->DriverNPC = People::Civilian::Jogger; // 120 health
    }
    // Initialises the seat on each draw, as a pooled one may still hold the occupant and health of
    // its previous use.
    DriverStatus* Seat(SceneObject* occupant, bool vulnerable) {
        auto* seat = pool->GetFromPool<DriverStatus>("Test.Seat");
        seat->Init(occupant, vulnerable);
        return seat;
    }
    DummyDriver* driver = nullptr;
};

// With a vulnerable seat the 30 points bring 120 down to 90 for both types tried. Without it only
// Instant gets through.
TEST_F(SeatTest, AnArmouredSeatShieldsItsOccupantFromAllButInstantDamage) {
    struct Case {
        DamageType type;
        bool vulnerable;
        bool hurts;
    };
    const Case cases[] = {{DamageType::Bullet, false, false},    {DamageType::Explosion, false, false},
                          {DamageType::Collision, false, false}, {DamageType::Instant, false, true},
                          {DamageType::Bullet, true, true},      {DamageType::Explosion, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)) +
                     (c.vulnerable ? " in a plain car" : " in an armoured one"));
        DriverStatus* seat = Seat(driver->sceneObject(), c.vulnerable);
        EXPECT_FALSE(seat->IsPlayer());
        EXPECT_EQ(seat->Faction, Faction::Civilian);
        EXPECT_FLOAT_EQ(seat->Health->Max, 120.0f);
        seat->OnHit(c.type, nullptr, 30.0f, Vec3::zero, Vec3::forward);
        EXPECT_FLOAT_EQ(seat->Health->Current, c.hurts ? 90.0f : 120.0f);
        pool->ReturnToPool(seat);
    }
    // The hero's robot form is no occupant the armour shields.
    auto* player = SceneObject::Create("Player")->AddComponent<Player>();
    player->Faction = Faction::Player;
    for (bool robot : {false, true}) {
        player->IsTransformer = robot;
        // Refilled for each form, so the second pass does not start from damage left by the first.
        player->Health->Setup(100, 100);
        DriverStatus* seat = Seat(player->sceneObject(), false);
        EXPECT_TRUE(seat->IsPlayer());
        seat->OnHit(DamageType::Bullet, nullptr, 30.0f, Vec3::zero, Vec3::forward);
        EXPECT_FLOAT_EQ(player->Health->Current, robot ? 70.0f : 100.0f) << "the hero's damage is his own";
        // With the hero aboard the seat only passes the hit on; its own health must stay full, or
        // the damage would be counted twice.
        EXPECT_FLOAT_EQ(seat->Health->Current, seat->Health->Max);
        pool->ReturnToPool(seat);
    }
}

TEST_F(SeatTest, TheHeroShootingADriverIsACrimeAndADriverKilledInTheSeatDiesThere) {
    DriverStatus* seat = Seat(driver->sceneObject(), true);
    const float police = FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police);
    seat->OnHit(DamageType::Bullet, hero, 20.0f, Vec3::zero, Vec3::forward);
    EXPECT_LT(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), police);
    // The tick is ignored: the bullet before it took 120 to 100, and 100 it stays.
    seat->Drowning(-1.0f, 1.0f);
    EXPECT_FLOAT_EQ(seat->Health->Current, 100.0f) << "nobody drowns in the seat";
    seat->OnHit(DamageType::Bullet, hero, 500.0f, Vec3::zero, Vec3::forward);
    EXPECT_TRUE(seat->IsDead());
    // The death is noted on the driver object too, which outlives the seat: the seat itself goes
    // back to the pool at once.
    EXPECT_TRUE(driver->DriverDead);
    EXPECT_FALSE(pool->IsInUse(seat->sceneObject()));
}

} // namespace
} // namespace npctest

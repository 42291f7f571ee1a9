/*
 * Plays the super kick against the kinds of target it can meet and checks what each one suffers.
 * The kick holds a target found in a volume ahead of the hero and shows its button while stamina,
 * cool-down and the hero's state allow it. A press spends the stamina and raises a static flag at
 * once, while the hit lands after an animation delay and lowers the flag. Tests therefore place a
 * target, step so that it is picked up, kick, and wait out the cool-down before the next round.
 */
#include "BodyFixture.h"

#include "character/StatsManager.h"
#include "character/SuperKick.h"
#include "city/BaseNPC.h"
#include "city/BodyPartDamageReciever.h"
#include "city/DummyDriver.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollDamageReciever.h"
#include "city/SmartHumanoidController.h"
#include "combat/Explosion.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/animation/Animator.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableVehicle.h"

namespace herotest {

namespace {

// Points of the kick volume (a metre ahead of the hero, chest high) and of nowhere.
const Vector3 kInVolume{0, 1.0f, 1.2f};
const Vector3 kAway{40, 1.0f, 40};

// Differs from a plain DrivableVehicle just in the type it reports, which is what has to select
// the motorcycle factor.
struct Motorbike : DrivableVehicle {
    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
};

struct Rider : DummyDriver {
    int drops = 0;
    HitEntity* disturber = nullptr;
    Vector3 direction{0.0f};
    // Records who threw the rider and in which direction instead of making a ragdoll, so the test
    // can check the arguments themselves.
    void DropRagdoll(HitEntity* by, const Vector3& dir, bool, bool, float) override {
        ++drops;
        disturber = by;
        direction = dir;
    }
};

// An NPC whose ragdoll is a loose body standing in for its hips.
struct KickedNpc : HumanoidStatusNPC {
    int swaps = 0;
    float handedHealth = 0.0f;
    SceneObject* hips = nullptr;
    // Hands out the body the test prepared beforehand, so a push on the ragdoll can be read from a
    // known object.
    void ReplaceOnRagdoll(float health, SceneObject*& ragdoll) override {
        ++swaps;
        handedHealth = health;
        ragdoll = hips;
    }
    // Null until the swap has happened, so the hips cannot be found on an NPC that is still
    // standing.
    SceneObject* GetRagdollHips() const override { return swaps ? hips : nullptr; }
};

struct Prop : PseudoDynamicObject {
    int loosened = 0;
    // Starts at a non-zero value, so a zero seen later must have come in through ReplaceOnDynamic.
    Vector3 force{1.0f};
    void ReplaceOnDynamic(const Vector3& f, const Vector3&) override {
        ++loosened;
        force = f;
    }
};

constexpr const char* kSmartTemplate = "KickTest.Smart";
constexpr const char* kSmashTemplate = "KickTest.Smash";

class SuperKickTest : public BodyTest {
protected:
    // A static function of this name hides the base fixture's, so the base set-up has to be called
    // by hand. The template is registered once for the whole suite.
    static void SetUpTestSuite() {
        BodyTest::SetUpTestSuite();
        sky::Engine::RegisterTemplate(kSmartTemplate,
                                      [](SceneObject& o) { o.AddComponent<SmartHumanoidController>(); });
    }
    void SetUp() override {
        // The flag is static and outlives a hero, so a test that ended in mid-kick would pass it
        // on to the next one. It is cleared before the set-up and again in TearDown.
        SuperKick::isInKickState = false;
        BodyTest::SetUp();
        player->stats.stamina.Setup(100.0f, 100.0f);
        kick = hero->GetComponentInChildren<SuperKick>(true);
        button = SceneObject::Create("KickButton");
        kick->SuperKickButton = button;
        kick->SetEnabled(true); // the ability is equipped
        Seconds(3.1f);          // past the cool-down counted from the start
    }
    void TearDown() override { SuperKick::isInKickState = false; }

    // A loose body floating at `at`, its collider on its own object or on a child.
    RigidBody* Loose(const char* name, const Vector3& at, float mass, bool colliderOnChild = false) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* b = o->AddComponent<RigidBody>();
        b->SetMass(mass);
        b->SetUseGravity(false);
        // With the shape on a child, the object found in the volume has no body of its own, and
        // the kick has to look for one among its parents.
        SceneObject* shape = colliderOnChild ? SceneObject::Create("Shape", o) : o;
        shape->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        return b;
    }

    void Press() {
        // The button is down for one step and released in the next, so a call takes two steps, and
        // checks after it see the state one step after the press.
        VirtualInput::SetButtonDown(SuperKick::SuperKickAxisName);
        Steps(1);
        VirtualInput::SetButtonUp(SuperKick::SuperKickAxisName);
        Steps(1);
    }
    // With stamina for it, presses and lets the delayed hit land, then one step for the push to act.
    void KickNow() {
        // A kick costs 50 and the tests kick in rounds, so stamina is refilled here and cannot be
        // the reason for a kick that fails to happen.
        player->stats.stamina.Set(100.0f);
        Press();
        Seconds(kick->TimeOffsetForAnimation + 0.04f);
    }
    bool Shown() const { return button->activeSelf(); }

    SuperKick* kick = nullptr;
    SceneObject* button = nullptr;
};

} // namespace

TEST_F(SuperKickTest, AKickNeedsStaminaSpendsItAndCoolsDownWhileVehiclesWait) {
    StaticBox("Crate", kInVolume, {0.4f, 0.4f, 0.4f}, "Default");
    // The cost of 50 is the limit itself: 49 keeps the button hidden, while exactly 50 shows it
    // and is later spent down to 0.
    for (auto [stamina, shown] : {std::pair{49.0f, false}, std::pair{50.0f, true}}) {
        player->stats.stamina.Set(stamina);
        Steps(2);
        EXPECT_EQ(Shown(), shown) << stamina;
    }
    EXPECT_EQ(kick->LastTarget()->name(), "Crate");
    player->MoveToCar = true; // walking to a car
    Steps(2);
    EXPECT_FALSE(Shown());
    player->MoveToCar = false;
    Steps(2);

    Press();
    EXPECT_TRUE(SuperKick::isInKickState) << "getting into a vehicle waits from the press";
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 0.0f);
    // The animator may still be blending into the kick two steps after the press, so the state
    // counts whether it is the current or the next one.
    EXPECT_TRUE(motor->MainAnimator->GetCurrentStateInfo(0).IsName("SuperKick") ||
                motor->MainAnimator->GetNextStateInfo(0).IsName("SuperKick"));
    EXPECT_FALSE(Shown());
    Seconds(kick->TimeOffsetForAnimation);
    EXPECT_FALSE(SuperKick::isInKickState) << "... until the hit";

    // Refilled, the kick still waits for its cool-down of 3 s from the press.
    player->stats.stamina.Set(100.0f);
    Seconds(2.3f);
    EXPECT_FALSE(Shown());
    // This press comes before the 3 s are over and must change nothing: stamina stays at 100 and
    // the cool-down is not restarted, since the button is back 0.3 s later. The next press counts
    // and takes stamina from 100 to 50.
    Press();
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 100.0f);
    Seconds(0.3f);
    EXPECT_TRUE(Shown());
    Press();
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 50.0f);
}

TEST_F(SuperKickTest, ATargetIsHeldUpToFiveMetresAndTheNextOneTakesItsPlace) {
    // The collider reaches into the volume while its object stands `d` from the hero.
    auto* far = SceneObject::Create("Far");
    auto* box = far->AddComponent<BoxCollider>();
    box->SetSize({0.4f, 0.4f, 0.4f});
    const Vector3 feet = hero->transform().position();
    for (auto [d, held] : {std::pair{5.0f, true}, std::pair{5.1f, false}}) {
        far->transform().SetPosition(feet + Vector3(0, 0, d));
        // Shifts the shape back by as much as the object was moved away, so the box stays at
        // kInVolume for both distances. What changes is the distance to the object's own position:
        // at 5.0 m the target is held, at 5.1 m it is dropped.
        box->SetCenter(kInVolume - feet - Vector3(0, 0, d));
        Steps(3);
        EXPECT_EQ(Shown(), held) << d;
        if (held) {
            EXPECT_EQ(kick->LastTarget(), far) << d;
        }
    }
    // Moves the old target out of both the volume and the holding range before the new one
    // appears, so the new one can take the free place.
    far->transform().SetPosition(kAway);
    StaticBox("Near", kInVolume, {0.4f, 0.4f, 0.4f}, "Default");
    Steps(3);
    ASSERT_NE(kick->LastTarget(), nullptr);
    EXPECT_EQ(kick->LastTarget()->name(), "Near");
    EXPECT_TRUE(Shown());
}

TEST_F(SuperKickTest, HeavyAndLightBodiesReachTheSameSpeed) {
    float speeds[2] = {};
    const float masses[2] = {5.0f, 200.0f};
    for (int i = 0; i < 2; ++i) {
        RigidBody* b = Loose("Loose", kInVolume, masses[i]);
        Steps(2);
        KickNow();
        speeds[i] = b->velocity().z;
        // Clears the volume for the second body; otherwise the first could still be the held
        // target. The wait after it covers the cool-down.
        b->sceneObject()->transform().SetPosition(kAway);
        Seconds(3.1f);
    }
    // One step of acceleration gives speed = acceleration * step time, and mass does not appear in
    // it. The push must therefore grow with the mass, or the 200 kg body would end up 40 times
    // slower than the 5 kg one.
    const float expected = kick->HorizontalPushForce * kick->multipliers.ragdoll * kStep;
    EXPECT_NEAR(speeds[0], expected, 0.05f * expected);
    EXPECT_NEAR(speeds[1], speeds[0], 0.02f * expected);
}

TEST_F(SuperKickTest, ABodyAmongTheParentsIsShovedWithItsVehiclesFactor) {
    const float none = kick->multipliers.none, car = kick->multipliers.car,
                bike = kick->multipliers.motorcycle;
    // If neighbouring factors were equal, a wrong choice of factor would give the right speed and
    // the test would prove nothing.
    ASSERT_TRUE(none != car && car != bike);
    enum class Kind { Crate, Car, Bike };
    // The plain crate comes between the two vehicles, so a factor left over from the car would
    // show up in the crate's speed.
    for (auto [kind, factor] :
         {std::pair{Kind::Car, car}, std::pair{Kind::Crate, none}, std::pair{Kind::Bike, bike}}) {
        RigidBody* b = Loose("Parent", kInVolume, 300.0f, true);
        WheelCollider* wheel = nullptr;
        if (kind == Kind::Car) {
            b->sceneObject()->AddComponent<DrivableVehicle>();
            wheel = SceneObject::Create("Wheel", b->sceneObject())->AddComponent<WheelCollider>();
            // A parked car is stood in for by a non-zero brake, so the zero checked after the kick
            // shows that the brake was released.
            wheel->brakeTorque = 10.0f;
        }
        if (kind == Kind::Bike) b->sceneObject()->AddComponent<Motorbike>();
        Steps(2);
        KickNow();
        const float expected = kick->HorizontalPushForce * factor * kStep;
        EXPECT_NEAR(b->velocity().z, expected, 0.05f * expected) << static_cast<int>(kind);
        if (wheel) {
            EXPECT_EQ(wheel->brakeTorque, 0.0f) << "a kicked parked car rolls freely";
        }
        Destroy(b->sceneObject());
        Seconds(3.1f);
    }
}

TEST_F(SuperKickTest, AKickedBikeTopplesAndThrowsItsRider) {
    RigidBody* b = Loose("Bike", kInVolume, 200.0f, true);
    // The bike starts held upright with its height fixed. The kick has to lift the rotation lock
    // so that it can fall over, and leave the height lock as it was.
    b->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    auto* bike = b->sceneObject()->AddComponent<Motorbike>();
    auto* rider = SceneObject::Create("Rider", b->sceneObject())->AddComponent<Rider>();
    bike->DummyDriver = rider;
    Steps(2);
    // Taken before the kick, because the bike begins to topple afterwards and its up direction
    // would no longer be the one the rider was thrown along.
    const Vector3 up = b->transform().up();
    KickNow();
    EXPECT_EQ(b->constraints(), RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(rider->drops, 1);
    EXPECT_EQ(rider->disturber, player);
    EXPECT_NEAR(Vec3::Distance(rider->direction, up), 0.0f, 1e-4f);
}

TEST_F(SuperKickTest, ALoosePropIsKnockedFreeAndPushed) {
    auto* o = SceneObject::Create("Bench");
    o->transform().SetPosition(kInVolume);
    o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    // The prop has no body when it is kicked, and its override merely records the call. It must be
    // loosened once, with zero force handed over, and the kick must still end and lower its flag.
    auto* prop = o->AddComponent<Prop>();
    Steps(2);
    ASSERT_EQ(kick->LastTarget(), o);
    KickNow();
    EXPECT_EQ(prop->loosened, 1);
    EXPECT_EQ(prop->force, Vector3(0.0f));
    EXPECT_FALSE(SuperKick::isInKickState);
}

TEST_F(SuperKickTest, AnNpcHitThroughABodyPartTurnsOnTheHeroAndFalls) {
    // The first NPC loses its 100 health and falls as a ragdoll. The second starts with 150, keeps
    // 50 and may not become a ragdoll, so it turns on the hero just the same but gets no swap and
    // no push.
    for (auto [health, ragdollable] : {std::pair{100.0f, true}, std::pair{150.0f, false}}) {
        auto* root = SceneObject::Create("Npc");
        root->transform().SetPosition(kInVolume + Vector3(0, 0, 0.5f));
        auto* shell = root->AddComponent<BaseNPC>();
        shell->Controllers = {{BaseNPC::NPCControllerType::Smart, kSmartTemplate}};
        auto* npc = root->AddComponent<KickedNpc>();
        npc->Health->Setup(health, 200.0f);
        npc->Ragdollable = ragdollable;
        // The hips wait far outside the volume, so the kick cannot find them as a target. Any
        // speed they gain must have come through the ragdoll swap.
        npc->hips = Loose("hips", kAway, 70.0f)->sceneObject();
        auto* limb = SceneObject::Create("Limb", root);
        limb->transform().SetPosition(kInVolume);
        limb->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        // The limb is what the volume meets, and this link leads from it to the NPC that has to
        // take the damage.
        limb->AddComponent<BodyPartDamageReciever>()->RerouteEntity = npc;
        Steps(2);
        ASSERT_EQ(kick->LastTarget(), limb) << health;
        KickNow();

        auto* smart = dynamic_cast<SmartHumanoidController*>(shell->CurrentController());
        ASSERT_NE(smart, nullptr) << health;
        ASSERT_EQ(smart->Targets(false).size(), 1u) << health;
        EXPECT_EQ(smart->Targets(false)[0].Get(), player) << health;
        EXPECT_TRUE(smart->BackToDummyInited()) << health;
        EXPECT_FLOAT_EQ(npc->Health->Current, health - kick->kickDamage) << health;
        EXPECT_EQ(npc->KilledByAbillity, ragdollable ? WeaponNameList::Ability : WeaponNameList::None)
            << health;
        EXPECT_EQ(npc->swaps, ragdollable ? 1 : 0) << health;
        const float speed = npc->hips->GetComponent<RigidBody>()->velocity().z;
        if (ragdollable) {
            EXPECT_FLOAT_EQ(npc->handedHealth, 0.0f);
            const float expected = kick->HorizontalPushForce * kick->multipliers.human * kStep;
            EXPECT_NEAR(speed, expected, 0.05f * expected);
        } else {
            EXPECT_EQ(speed, 0.0f);
        }
        // The hips are not a child of the NPC, so destroying the root would leave them behind.
        Destroy(npc->hips);
        Destroy(root);
        Seconds(3.1f);
    }
}

using SmashTest = BodyTest;

TEST_F(SmashTest, TheGroundSmashBlastsAroundTheSmasherButSparesHim) {
    sky::Engine::RegisterTemplate(kSmashTemplate, [](SceneObject& o) {
        auto* blast = o.AddComponent<Explosion>();
        blast->MaxDamage = 50.0f;
        blast->ExplosionRange = 4.0f;
        // The blast is centred 2 m ahead of the hero with a range of 4 m, so neither distance nor
        // layer keeps him out of it.
        blast->AffectedLayerMask = ~0; // the hero's layer too: only being the smasher spares him
    });
    motor->SmashPrefab = kSmashTemplate;
    motor->SmashOffset = {0.0f, 0.0f, 2.0f};
    auto* crate = SceneObject::Create("Crate");
    crate->transform().SetPosition({0.0f, 0.5f, 3.0f});
    crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* crateHealth = crate->AddComponent<HitEntity>();
    crateHealth->Health->Setup(1000.0f, 1000.0f);
    const float heroHealth = player->Health->Current;
    Steps(1);
    motor->Smash();
    // Checked without a step in between: the blast has to do its damage within the call to Smash.
    // The crate's 1000 health leaves it well above zero after at most 50 damage.
    EXPECT_LT(crateHealth->Health->Current, 1000.0f);
    EXPECT_EQ(crateHealth->LastHitOwner.Get(), player);
    EXPECT_FLOAT_EQ(player->Health->Current, heroHealth);
    motor->SmashPrefab.clear();
}

TEST_F(SuperKickTest, APersonFallsAndAKickOfAHundredKillsThem) {
    for (auto [health, killed] : {std::pair{150.0f, false}, std::pair{100.0f, true}}) {
        // Lowered by a metre because kInVolume is chest high while a person is placed by the feet;
        // that puts the feet at y = 0.
        SceneObject* other = Instantiate(content::HeroTemplates::Hero, kInVolume + Vector3(0, -1.0f, 0.3f));
        auto* person = other->GetComponent<Player>();
        person->Initialization(true, false);
        person->SetRemote(true); // a stand-in person: no brain of his own, so no healing either
        person->Health->Setup(health, 200.0f);
        Steps(2);
        ASSERT_EQ(kick->LastTarget(), other);
        KickNow();
        EXPECT_FALSE(other->activeSelf()) << health;
        // Both people fall, but just the one whose 100 health is used up dies and gets the kick
        // recorded as the cause. The one with 150 lives on as a ragdoll with no cause set.
        EXPECT_EQ(person->IsDead(), killed) << health;
        EXPECT_EQ(person->KilledByAbillity, killed ? WeaponNameList::SuperKick : WeaponNameList::None)
            << health;
        ASSERT_NE(person->CurrentRagdoll(), nullptr);
        // The jointed body flails, but as a whole it flies away from the hero.
        Seconds(0.1f);
        // Single bones may swing back towards the hero, so the test takes the speed of the whole:
        // the sum of mass times velocity, divided by the total mass.
        float mass = 0.0f, momentum = 0.0f;
        for (auto* part : person->CurrentRagdoll()->GetComponentsInChildren<RigidBody>()) {
            mass += part->mass();
            momentum += part->mass() * part->velocity().z;
        }
        EXPECT_GT(momentum / mass, 1.0f) << health;
        Destroy(person->CurrentRagdoll());
        Destroy(other);
        Seconds(3.1f);
    }
}

TEST_F(SuperKickTest, AKickedRagdollIsFinishedWhereItLies) {
    SceneObject* other = Instantiate(content::HeroTemplates::Hero, kInVolume + Vector3(0, -1.0f, 0.3f));
    auto* person = other->GetComponent<Player>();
    person->Initialization(true, false);
    person->ReplaceOnRagdoll(true);
    SceneObject* ragdoll = person->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    Steps(3);
    ASSERT_NE(kick->LastTarget(), nullptr);
    auto* bone = kick->LastTarget()->GetComponent<RagdollDamageReciever>();
    ASSERT_NE(bone, nullptr);
    // Fetched before the kick, while the bone is known to be there. The check after the kick makes
    // sure the status still exists before it is read.
    Ref<RagdollStatus> status = bone->RdStatus;
    KickNow();
    // A hero body dying as a ragdoll ends the episode: its bones stop taking hits.
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->IsDead());
    EXPECT_TRUE(person->IsDead());
}

TEST_F(SuperKickTest, SwitchingTheKickOffMidKickCancelsTheHitAndFreesVehicles) {
    RigidBody* b = Loose("Loose", kInVolume, 10.0f);
    Steps(2);
    Press();
    ASSERT_TRUE(SuperKick::isInKickState);
    kick->SetEnabled(false);
    EXPECT_FALSE(SuperKick::isInKickState);
    EXPECT_FALSE(Shown());
    // A second is longer than the delay of the hit, so a hit that was still pending would have
    // landed by now. The body floats without gravity, so any forward speed could come just from
    // the kick.
    Seconds(1.0f);
    EXPECT_NEAR(b->velocity().z, 0.0f, 1e-3f);
}

} // namespace herotest

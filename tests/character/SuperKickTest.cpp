#include "BodyFixture.h"

#include "character/StatsManager.h"
#include "character/SuperKick.h"
#include "city/RagdollDamageReciever.h"
#include "platform/animation/Animator.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableVehicle.h"

namespace herotest {

namespace {

// Points of the kick volume (a metre ahead of the hero, chest high) and of nowhere.
const Vector3 kInVolume{0, 1.0f, 1.2f};
const Vector3 kAway{40, 1.0f, 40};

struct Motorbike : DrivableVehicle {
    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
};

class SuperKickTest : public BodyTest {
protected:
    void SetUp() override {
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
        SceneObject* shape = colliderOnChild ? SceneObject::Create("Shape", o) : o;
        shape->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        return b;
    }

    void Press() {
        VirtualInput::SetButtonDown(SuperKick::SuperKickAxisName);
        Steps(1);
        VirtualInput::SetButtonUp(SuperKick::SuperKickAxisName);
        Steps(1);
    }
    // With stamina for it, presses and lets the delayed hit land, then one step for the push to act.
    void KickNow() {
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
    EXPECT_TRUE(motor->MainAnimator->GetCurrentStateInfo(0).IsName("SuperKick") ||
                motor->MainAnimator->GetNextStateInfo(0).IsName("SuperKick"));
    EXPECT_FALSE(Shown());
    Seconds(kick->TimeOffsetForAnimation);
    EXPECT_FALSE(SuperKick::isInKickState) << "... until the hit";

    // Refilled, the kick still waits for its cool-down of 3 s from the press.
    player->stats.stamina.Set(100.0f);
    Seconds(2.3f);
    EXPECT_FALSE(Shown());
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
        box->SetCenter(kInVolume - feet - Vector3(0, 0, d));
        Steps(3);
        EXPECT_EQ(Shown(), held) << d;
        if (held) {
            EXPECT_EQ(kick->LastTarget(), far) << d;
        }
    }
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
        b->sceneObject()->transform().SetPosition(kAway);
        Seconds(3.1f);
    }
    const float expected = kick->HorizontalPushForce * kick->multipliers.ragdoll * kStep;
    EXPECT_NEAR(speeds[0], expected, 0.05f * expected);
    EXPECT_NEAR(speeds[1], speeds[0], 0.02f * expected);
}

TEST_F(SuperKickTest, ABodyAmongTheParentsIsShovedWithItsVehiclesFactor) {
    const float none = kick->multipliers.none, car = kick->multipliers.car,
                bike = kick->multipliers.motorcycle;
    ASSERT_TRUE(none != car && car != bike);
    enum class Kind { Crate, Car, Bike };
    for (auto [kind, factor] :
         {std::pair{Kind::Car, car}, std::pair{Kind::Crate, none}, std::pair{Kind::Bike, bike}}) {
        RigidBody* b = Loose("Parent", kInVolume, 300.0f, true);
        WheelCollider* wheel = nullptr;
        if (kind == Kind::Car) {
            b->sceneObject()->AddComponent<DrivableVehicle>();
            wheel = SceneObject::Create("Wheel", b->sceneObject())->AddComponent<WheelCollider>();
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

TEST_F(SuperKickTest, APersonFallsAndAKickOfAHundredKillsThem) {
    for (auto [health, killed] : {std::pair{150.0f, false}, std::pair{100.0f, true}}) {
        SceneObject* other = Instantiate(content::HeroTemplates::Hero, kInVolume + Vector3(0, -1.0f, 0.3f));
        auto* person = other->GetComponent<Player>();
        person->Initialization(true, false);
        person->SetRemote(true); // a stand-in person: no brain of his own, so no healing either
        person->Health->Setup(health, 200.0f);
        Steps(2);
        ASSERT_EQ(kick->LastTarget(), other);
        KickNow();
        EXPECT_FALSE(other->activeSelf()) << health;
        EXPECT_EQ(person->IsDead(), killed) << health;
        EXPECT_EQ(person->KilledByAbillity, killed ? WeaponNameList::SuperKick : WeaponNameList::None)
            << health;
        ASSERT_NE(person->CurrentRagdoll(), nullptr);
        // The jointed body flails, but as a whole it flies away from the hero.
        Seconds(0.1f);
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
    Seconds(1.0f);
    EXPECT_NEAR(b->velocity().z, 0.0f, 1e-3f);
}

} // namespace herotest

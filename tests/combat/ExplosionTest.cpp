// Explosions: linear fall-off, one hit per entity, shelter, push by kind and mass, ragdoll throws, the
// template's own values for the short form, and the shared effect.

#include "combat/Explosion.h"
#include "character/EntityManager.h"
#include "character/Human.h"
#include "city/BodyPartDamageReciever.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollMark.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "combat/ExplosionSFX.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "quests/GameEventManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using sky::SceneObject;
using sky::Vector3;
namespace Vec3 = sky::Vec3;

// The same string serves as template name and pool key: SetUp registers under it, GetFromPool
// draws from it, and FindPool reads the in-use count back.
constexpr const char* BlastName = "Test.Blast";
constexpr const char* FxName = "Test.Blast.Fx";

// Records a throw in place of carrying it out, so the human keeps standing where it was placed and
// a second blast can measure it again. The two flags are checked on every call: a blast throw can
// be woken from and is not a drowning.
struct ThrownHuman : Human {
    int throws = 0;
    Vector3 force{0.0f};
    void ReplaceOnRagdoll(bool canWakeUp, const Vector3& forceVector, bool isDrowning) override {
        EXPECT_TRUE(canWakeUp);
        EXPECT_FALSE(isDrowning);
        ++throws;
        force = forceVector;
    }
};

// The same recorder for the NPC signature, which has no drowning flag.
struct ThrownNpc : HumanoidStatusNPC {
    int throws = 0;
    Vector3 force{0.0f};
    void ReplaceOnRagdoll(bool canWakeUp, const Vector3& f) override {
        EXPECT_TRUE(canWakeUp);
        ++throws;
        force = f;
    }
};

// Counts how often a prop is let loose and keeps the first vector only; the second argument goes
// unchecked.
struct LooseProp : PseudoDynamicObject {
    int loosened = 0;
    Vector3 force{0.0f};
    void ReplaceOnDynamic(const Vector3& f, const Vector3&) override {
        ++loosened;
        force = f;
    }
};

// Differs from a plain DrivableVehicle only in the type it reports, so any difference in push
// between the two comes from that type.
struct Tank : DrivableVehicle {
    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
};

// Builds a small world around the origin, where the pooled blast goes off unless a test moves it.
// Objects are placed by the distance of their nearest face, because the fall-off is measured to
// the surface.
class ExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        // Every pooled copy is built by this function. All layers can be hit, but only
        // SimpleStaticObject gives shelter, so boxes on the Default layer standing one behind
        // another do not shield each other.
        sky::Engine::RegisterTemplate(BlastName, [](SceneObject& o) {
            auto* blast = o.AddComponent<Explosion>();
            blast->AffectedLayerMask = sky::Physics::kAllLayers;
            blast->ExplosionBlockerLayerMask = sky::LayerMask::GetMask("SimpleStaticObject");
            blast->ChangeHumanOnRagdoll = true;
        });
        sky::Engine::RegisterTemplate(FxName, [](SceneObject& o) { o.AddComponent<sky::ParticleSystem>(); });
        pool = SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        SceneObject::Create("GameEventManager")->AddComponent<GameEventManager>();
    }
    // The entity registry and the preference store are reached through static calls and are not
    // members of the fixture, so they are emptied here to keep one test's entities and values out
    // of the next.
    void TearDown() override {
        EntityManager::Instance().Clear();
        sky::Prefs::Use(nullptr);
    }

    // A damageable unit box whose face nearest the origin is `distance` away along +x turned by `angle`
    // (a multiple of 90) degrees about the vertical.
    template <class T = HitEntity> T* Target(const char* name, float distance, float angle = 0.0f) {
        auto* o = Place(name, distance, angle);
        auto* entity = o->AddComponent<T>();
        // Health is ten times the default centre damage of 100, so targets survive repeated blasts
        // and Taken shows the full amount dealt.
        entity->Health->Setup(1000.0f, 1000.0f);
        return entity;
    }
    SceneObject* Place(const char* name, float distance, float angle, const char* layer = "Default") {
        auto* o = SceneObject::Create(name);
        o->SetLayer(sky::LayerMask::NameToLayer(layer));
        // Turning +x about the vertical gives -z at 90, -x at 180 and +z at 270; the expected
        // signs in the tests rest on this.
        const Vector3 dir = sky::Quat::Euler({0.0f, angle, 0.0f}) * Vec3::right;
        // Half the box is added so that distance means the near face: 2.5 puts the centre at 3.0
        // and the face at 2.5.
        o->transform().SetPosition(dir * (distance + 0.5f));
        o->transform().SetRotation(sky::Quat::Euler({0.0f, angle, 0.0f}));
        o->AddComponent<sky::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        return o;
    }
    // Gravity is off so that any velocity read after a blast comes from the blast alone.
    sky::RigidBody* Body(SceneObject* o, float mass) {
        auto* rb = o->AddComponent<sky::RigidBody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        return rb;
    }
    // Takes a copy out of the pool; Init must follow, as it is Init that sets the blast off and
    // gives the copy back.
    Explosion* Blast() { return pool->GetFromPool<Explosion>(BlastName); }
    // Each frame lasts exactly one fixed time step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(engine.settings().fixedDeltaTime);
    }
    // Damage since the health was last filled; a test that blasts the same target again refills it
    // first to start from zero.
    float Taken(HitEntity* e) const { return e->Health->Max - e->Health->Current; }

    sky::Engine engine;
    PoolManager* pool = nullptr;
};

TEST_F(ExplosionTest, DamageFallsOffLinearlyToTheRim) {
    HitEntity* near = Target("Near", 2.5f, 0.0f);
    HitEntity* middle = Target("Middle", 5.0f, 90.0f);
    // The centre of this box is at 10.49, beyond the 10 m radius. It is still hurt, for 100 * (1 -
    // 9.99 / 10) = 0.1, which shows that the nearest surface counts and not the centre.
    HitEntity* rim = Target("Rim", 9.99f, 180.0f);
    HitEntity* outside = Target("Outside", 10.5f, 270.0f);
    Steps(1);
    // The initiator is also the nearest target: being credited with the blast does not spare it,
    // and it takes 100 * (1 - 2.5 / 10) = 75.
    Blast()->Init(near, {});
    EXPECT_NEAR(Taken(near), 75.0f, 1e-3f);
    EXPECT_NEAR(Taken(middle), 50.0f, 1e-3f);
    EXPECT_NEAR(Taken(rim), 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(Taken(outside), 0.0f);
    EXPECT_EQ(near->LastDamageType, DamageType::Explosion);
    EXPECT_EQ(middle->LastHitOwner.Get(), near); // the initiator is credited
    // This target stands along -z, so the hit vector is a unit vector pointing away from the
    // centre.
    EXPECT_NEAR(Vec3::Distance(middle->LastHitVector, {0.0f, 0.0f, -1.0f}), 0.0f, 1e-4f);
    EXPECT_EQ(pool->FindPool(BlastName)->ItemsInUse(), 0); // back in the pool at once
}

TEST_F(ExplosionTest, EachEntityIsHitOnceAndBodyPartsHitTheirBody) {
    HitEntity* npc = Target("Npc", 2.0f);
    int hits = 0;
    npc->OnHitEvent.Add([&](HitEntity*) { ++hits; });
    // With these two limbs the blast meets three colliders that all lead to the same entity: its
    // own box and two parts rerouted to it. The hit event must still come once.
    for (float y : {1.0f, -1.0f}) {
        auto* part = SceneObject::Create("Limb", npc->sceneObject());
        part->transform().SetLocalPosition({0.0f, y, 0.0f});
        part->AddComponent<sky::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* reciever = part->AddComponent<BodyPartDamageReciever>();
        reciever->RerouteEntity = npc;
        reciever->DamageCounter = 2.0f;
    }
    Steps(1);
    Blast()->Init(nullptr, {});
    EXPECT_EQ(hits, 1);
}

TEST_F(ExplosionTest, AWallSheltersATargetThatNeverSheltersItself) {
    HitEntity* behind = Target("Behind", 5.0f);
    auto* wall = Place("Wall", 2.0f, 0.0f, "SimpleStaticObject");
    // The scale makes the unit box 0.2 thick around x = 2.5 and 5 across, so it covers the whole
    // line of sight to the target behind it.
    wall->transform().SetLocalScale({0.2f, 5.0f, 5.0f});
    // A damageable thing on a blocker layer is hit through its own collider.
    auto* crate = Place("Crate", 3.0f, 90.0f, "SimpleStaticObject");
    // The crate's own collider is on the blocker layer, so the shelter check must not count the
    // target itself. It then takes 100 * (1 - 3 / 10) = 70.
    auto* crateHealth = crate->AddComponent<HitEntity>();
    Steps(1);
    Blast()->Init(nullptr, {});
    EXPECT_FLOAT_EQ(Taken(behind), 0.0f);
    EXPECT_NEAR(Taken(crateHealth), 70.0f, 1e-3f);
}

TEST_F(ExplosionTest, PushScalesByKindAndSparesLightBodies) {
    // The rigid body and the vehicle component sit on the root while the collider and the status
    // sit on a child, so the push has to travel from the struck child up to the root's body.
    // Centred at 5.5, the unit box has its face at 5 m.
    auto vehicle = [&](const char* name, float angle, bool tank) {
        auto* o = SceneObject::Create(name);
        o->transform().SetRotation(sky::Quat::Euler({0.0f, angle, 0.0f}));
        o->transform().SetPosition(sky::Quat::Euler({0.0f, angle, 0.0f}) * Vec3::right * 5.5f);
        sky::RigidBody* rb = Body(o, 1000.0f);
        if (tank)
            o->AddComponent<Tank>();
        else
            o->AddComponent<DrivableVehicle>();
        auto* body = SceneObject::Create("Body", o);
        body->AddComponent<sky::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        body->AddComponent<VehicleStatus>()->Health->Setup(1000.0f, 1000.0f);
        return rb;
    };
    sky::RigidBody* car = vehicle("Car", 0.0f, false);
    sky::RigidBody* tank = vehicle("Tank", 180.0f, true);
    // The mark is what makes this a ragdoll part; the body below named Loose lacks it and is left
    // alone.
    auto bone = [&](const char* name, float angle, float mass) {
        SceneObject* o = Place(name, 5.0f, angle);
        o->AddComponent<RagdollMark>();
        return Body(o, mass);
    };
    // A part of mass 3 gets no push and one of mass 5 does, so the cut-off lies between them.
    sky::RigidBody* lightBone = bone("LightBone", 90.0f, 3.0f);
    sky::RigidBody* bone5 = bone("Bone", 270.0f, 5.0f);
    sky::RigidBody* loose = Body(Place("Loose", 7.0f, 0.0f), 50.0f);
    Steps(1);
    Blast()->Init(nullptr, {});
    // At 5 m the blast's force is 500: a car takes twice that, a tank 0.3 times, both per their mass.
    EXPECT_NEAR(car->velocity().x, 2.0f * 500.0f / 1000.0f, 1e-3f);
    // No step runs between the blast and these reads, so the push has to change the velocity at
    // once. The car is also lifted and set spinning, not just shoved sideways.
    EXPECT_GT(car->velocity().y, 0.0f);
    EXPECT_NEAR(tank->velocity().x, -0.3f * 500.0f / 1000.0f, 1e-3f);
    EXPECT_NE(car->angularVelocity(), Vec3::zero);
    EXPECT_EQ(lightBone->velocity(), Vec3::zero);
    // Ragdoll parts take five times the force: 5 * 500 / 5 = 500, along +z because this one stands
    // at 270 degrees.
    EXPECT_NEAR(bone5->velocity().z, 5.0f * 500.0f / 5.0f, 1e-2f);
    EXPECT_EQ(loose->velocity(), Vec3::zero);
}

// Four bodies stand at the same 5 m, so they differ only in kind and in the setting that exempts
// them. The same blast copy goes off twice, first with throwing off and then on.
TEST_F(ExplosionTest, HumansAndNpcsAreThrownIntoTheirRagdollsOnlyWhenTheBlastSaysSo) {
    ThrownHuman* human = Target<ThrownHuman>("Human", 5.0f, 0.0f);
    ThrownNpc* npc = Target<ThrownNpc>("Npc", 5.0f, 90.0f);
    ThrownHuman* shielded = Target<ThrownHuman>("Shielded", 5.0f, 180.0f);
    shielded->SetRDExpInvul(true);
    ThrownNpc* stiff = Target<ThrownNpc>("Stiff", 5.0f, 270.0f);
    stiff->Ragdollable = false;
    auto* prop = Place("Prop", 7.0f, 0.0f)->AddComponent<LooseProp>();
    Steps(1);

    Explosion* quiet = Blast();
    quiet->ChangeHumanOnRagdoll = false;
    quiet->Init(nullptr, {});
    EXPECT_NEAR(Taken(human), 50.0f, 1e-3f); // hurt, not thrown
    EXPECT_EQ(human->throws + npc->throws, 0);
    EXPECT_EQ(prop->loosened, 1); // props go loose either way
    // At 7 m the force is 1000 * (1 - 7 / 10) = 300, and a prop gets 1.5 times that, 450, straight
    // away from the centre.
    EXPECT_NEAR(Vec3::Distance(prop->force, Vector3(300.0f * 1.5f, 0.0f, 0.0f)), 0.0f, 1e-2f);

    Explosion* loud = Blast();
    ASSERT_EQ(loud, quiet); // the same pooled copy, made loud again
    loud->ChangeHumanOnRagdoll = true;
    loud->Init(nullptr, {});
    EXPECT_EQ(human->throws, 1);
    // The throw is five times the force at 5 m, 2500 along the line from the centre, with an
    // upward part of 1 that does not grow with the force.
    EXPECT_NEAR(Vec3::Distance(human->force, Vector3(500.0f * 5.0f, 1.0f, 0.0f)), 0.0f, 1e-2f);
    EXPECT_EQ(npc->throws, 1);
    EXPECT_NEAR(Vec3::Distance(npc->force, Vector3(0.0f, 1.0f, -500.0f * 5.0f)), 0.0f, 1e-2f);
    // Both stood within reach of a blast that throws; one is exempt by its invulnerability
    // setting, the other because it is not ragdollable.
    EXPECT_EQ(shielded->throws, 0);
    EXPECT_EQ(stiff->throws, 0);
}

TEST_F(ExplosionTest, ABlastKeepsAHitRagdollDownThroughItsOwnWakeUper) {
    SceneObject* root = SceneObject::Create("Ragdoll");
    root->transform().SetPosition({3.0f, 0.0f, 0.0f});
    auto* hips = SceneObject::Create("hips", root);
    hips->AddComponent<sky::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    hips->AddComponent<RagdollMark>();
    Body(hips, 10.0f);
    auto* arm = SceneObject::Create("upper_arm.L", hips);
    arm->transform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    arm->AddComponent<sky::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    arm->AddComponent<RagdollMark>();
    Body(arm, 10.0f);
    // The body stands again (its get-up is over); another body's wake-up object elsewhere too.
    auto* wakeUper = SceneObject::Create("WakeUp", hips)->AddComponent<RagdollWakeUper>();
    wakeUper->CurrentState = RagdollState::Animated;
    auto* other = SceneObject::Create("Other")->AddComponent<RagdollWakeUper>();
    other->CurrentState = RagdollState::Animated;
    Steps(1);
    Blast()->Init(nullptr, {});
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    // The wake-up object has to be found through the struck body's own hierarchy; taking whichever
    // one the scene offers could knock down a body that was never hit.
    EXPECT_EQ(other->CurrentState, RagdollState::Animated);
    EXPECT_GT(hips->GetComponent<sky::RigidBody>()->velocity().x, 0.0f);
}

TEST_F(ExplosionTest, EveryFormStartsFromTheTemplatesOwnValues) {
    HitEntity* target = Target("Target", 2.5f);
    Steps(1);
    Explosion* blast = Blast();
    // Values passed to one call apply to that call only: 200 * (1 - 2.5 / 5) = 100 here, while the
    // short form below has to find the template's numbers again on the same copy.
    blast->Init(nullptr, 200.0f, 5.0f, 10.0f, {});
    EXPECT_NEAR(Taken(target), 100.0f, 1e-3f); // 200 at the centre, half-way to a 5 m rim
    target->Health->Setup();
    // The first Init has already returned the copy, so it must be taken out again before the next
    // Init; the pool hands back the same object.
    ASSERT_EQ(Blast(), blast);
    blast->Init(nullptr, {});
    EXPECT_NEAR(Taken(target), 75.0f, 1e-3f); // the template's 100 over 10 m again
    EXPECT_FLOAT_EQ(blast->MaxForce, 1000.0f);

    // A blast without a radius does nothing and still goes back.
    target->Health->Setup();
    // With a radius of 0 the fall-off would divide by zero, so this case must end early and still
    // release the copy.
    Blast()->Init(nullptr, 100.0f, 0.0f, {});
    EXPECT_FLOAT_EQ(Taken(target), 0.0f);
    EXPECT_EQ(pool->FindPool(BlastName)->ItemsInUse(), 0);
}

TEST_F(ExplosionTest, TheIgnoredObjectsAndTheirChildrenTakeNothing) {
    HitEntity* own = Target("Own", 2.0f);
    auto* child = SceneObject::Create("Passenger", own->sceneObject());
    child->AddComponent<sky::BoxCollider>();
    auto* passenger = child->AddComponent<HitEntity>();
    HitEntity* bystander = Target("Bystander", 2.0f, 180.0f);
    Steps(1);
    // Only the parent is listed; the passenger is spared because it is a child of a listed object.
    // The bystander at the same distance on the other side shows that the blast did go off.
    Blast()->Init(nullptr, {own->sceneObject()});
    EXPECT_FLOAT_EQ(Taken(own), 0.0f);
    EXPECT_FLOAT_EQ(Taken(passenger), 0.0f);
    EXPECT_GT(Taken(bystander), 0.0f);
}

TEST_F(ExplosionTest, TheSharedEffectSoundsAndShowsTheBlast) {
    auto* points = SceneObject::Create("PointSoundManager")->AddComponent<PointSoundManager>();
    sky::Engine::RegisterTemplate("Test.Sound", [](SceneObject& o) { o.AddComponent<sky::AudioSource>(); });
    points->pointSound = "Test.Sound";
    PointSoundManager::AudioClipConfig row;
    row.type = TypeOfSound::Explosion;
    row.clip = sky::AudioClip::Create("Boom", 1.0f);
    points->AudioClips.push_back(row);
    auto* sfxObject = SceneObject::Create("ExplosionSFX");
    auto* burst = SceneObject::Create("Burst", sfxObject)->AddComponent<sky::ParticleSystem>();
    // Without this the system could start by itself, and the single particle counted below would
    // not prove that the blast played it.
    burst->playOnAwake = false;
    auto* sfx = sfxObject->AddComponent<ExplosionSFX>();
    ASSERT_EQ(ExplosionSFX::Instance(), sfx);

    Explosion* blast = Blast();
    blast->transform().SetPosition({4.0f, 1.0f, 0.0f});
    blast->Init(nullptr, {});
    // The one shared effect object is moved to the blast's position before it shows there, so it
    // is not tied to a place of its own.
    EXPECT_EQ(sfx->transform().position(), Vector3(4.0f, 1.0f, 0.0f));
    EXPECT_EQ(burst->particleCount(), 1);
    int booms = 0;
    for (auto* source : sky::FindObjectsOfType<sky::AudioSource>())
        booms += source->clip && source->clip->name() == "Boom";
    EXPECT_EQ(booms, 1);

    // With an effect template the effect is a pooled copy at the point for its time.
    blast = Blast();
    // The name is set on the blast, which hands it on to the shared effect. From then on a pooled
    // copy is shown, and the shared burst keeps its count of 1.
    blast->ExplosionFxPrefab = FxName;
    blast->transform().SetPosition({-4.0f, 0.0f, 0.0f});
    blast->Init(nullptr, {});
    EXPECT_EQ(sfx->ExplosionPrefab, FxName);
    EXPECT_EQ(burst->particleCount(), 1);
    ASSERT_EQ(pool->FindPool(FxName)->ItemsInUse(), 1);
    // About 3.1 s of frames, enough for the pooled effect to run out its time and go back.
    for (int i = 0; i < static_cast<int>(3.1f / 0.02f); ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(pool->FindPool(FxName)->ItemsInUse(), 0);
}

} // namespace

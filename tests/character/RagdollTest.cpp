/*
 * Checks how a character is swapped for a ragdoll, how the ragdoll behaves while it lies there,
 * and how the character comes back. A knock-down deactivates the character and launches a pooled
 * ragdoll, whose RagdollWakeUper moves from Ragdolled through BlendToAnim to Animated. Its
 * RagdollStatus carries the health in the meantime, and the character stands up with what is left.
 * The tests advance the simulation in fixed steps and read the state in between, so many of the
 * checks depend on when something happens as much as on whether it does.
 */
#include "BodyFixture.h"

#include "character/CharacterWaterSensor.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollDamageReciever.h"
#include "city/RagdollDrowning.h"
#include "city/RagdollMark.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "vehicles/VehicleType.h"

#include <vector>

namespace herotest {

namespace {

std::vector<RigidBody*> Parts(SceneObject* ragdoll) {
    return ragdoll->GetComponentsInChildren<RigidBody>(true);
}

// Shakes every part of a ragdoll to and fro each step, so it never comes to rest.
struct Shaker : Component {
    // Held as references that are tested before use, so a part that is destroyed during the test
    // is skipped.
    std::vector<Ref<RigidBody>> parts;
    float sign = 1.0f;
    void FixedUpdate() override {
        // The sign flips before it is used, so the first step sets -2 and the next +2. Equal and
        // opposite speeds keep the parts moving without carrying the body away, and setting the
        // velocity outright also wipes what gravity added.
        sign = -sign;
        for (auto& p : parts)
            if (p) p->SetVelocity({0, 0, 2.0f * sign});
    }
};

} // namespace

class RagdollTest : public BodyTest {
protected:
    // Knocks the hero down with a hit of `damage` along `direction`; returns his ragdoll.
    SceneObject* KnockDown(float damage = 50.0f, const Vector3& direction = {1, 0, 0}) {
        // The launch is worked out from these two fields, so both are set before the replacement
        // is made.
        player->LastHitVector = direction;
        player->LastDamage = damage;
        player->ReplaceOnRagdoll(true);
        return player->CurrentRagdoll();
    }
    // A ragdoll of the hero's kind lying on the ground for an NPC owner, with its get-up object.
    RagdollWakeUper* NpcRagdoll(HumanoidStatusNPC*& npc, const Vector3& at) {
        // Sets up by hand what a fall does to a character: the owner is initialised and then
        // switched off while the ragdoll stands in for him. The owner comes back through the npc
        // parameter, since the tests need both him and the get-up object.
        SceneObject* owner = SceneObject::Create("Npc");
        npc = owner->AddComponent<HumanoidStatusNPC>();
        npc->Faction = Faction::Gang;
        npc->Initialization(true, false);
        owner->SetActive(false);
        SceneObject* ragdoll =
            PoolManager::Instance().GetFromPool(content::HeroTemplates::Ragdoll, at, Quat::Identity());
        auto* w = PoolManager::Instance().GetFromPool<RagdollWakeUper>(content::HeroTemplates::WakeUper);
        // The get-up object hangs from the hips with no offset, so it follows the body wherever
        // physics takes it.
        w->sceneObject()->SetParent(ragdoll->FindDeep("hips"), false);
        w->transform().SetLocalPosition(Vec3::zero);
        w->Init(owner, 100, 100, npc->Defence, npc->Faction);
        return w;
    }
    // A vehicle get-out that never ends.
    void HoldInGetOut() {
        // The get-out normally finishes through the delayed ExitAnimEnd call. Cancelling that call
        // after it has been scheduled keeps the hero in the get-out state for the rest of the
        // test.
        motor->GetInOutVehicle(VehicleType::Car, false, false, true, false, false);
        motor->CancelInvoke("ExitAnimEnd");
        // A failed assertion in a helper leaves the helper alone, not the calling test, which then
        // carries on.
        ASSERT_TRUE(motor->IsGettingInOrOut());
    }
};

TEST_F(RagdollTest, AKnockDownLaunchesEveryPartAndTheBodyGetsUpThroughItsStates) {
    SceneObject* ragdoll = KnockDown(50.0f, {1, 0, 0});
    ASSERT_NE(ragdoll, nullptr);
    // A hit of 50 is reduced to 35, and the launch speed is a fifth of that: 7 along the hit. Each
    // of the seven parts starts with this same velocity, so the body flies off in one piece.
    EXPECT_FLOAT_EQ(player->LastDamage, 35.0f);
    EXPECT_EQ(player->VelocityDamage(), Vector3(7, 0, 0));
    std::vector<RigidBody*> parts = Parts(ragdoll);
    ASSERT_EQ(parts.size(), 7u);
    for (RigidBody* part : parts)
        EXPECT_EQ(part->velocity(), Vector3(7, 0, 0)) << part->sceneObject()->name();
    EXPECT_FALSE(hero->activeSelf());
    // The hero's own body is stopped when he is switched off.
    EXPECT_EQ(body->velocity(), Vec3::zero);
    EXPECT_EQ(ragdoll->layer(), player->LayerNumber);

    RagdollWakeUper* w = WakeUper();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sceneObject()->parent(), ragdoll->FindPath("metarig/hips"));
    RagdollStatus* status = w->Status();
    EXPECT_EQ(status->DamageRecievers().size(), 7u);
    EXPECT_EQ(EntityManager::Instance().LivingRagdollCount(), 1u);

    // A state is added only when it differs from the last one seen, so the list shows the order of
    // states however many steps each of them lasts.
    std::vector<RagdollState> seen{w->CurrentState};
    ASSERT_TRUE(StepUntil(
        [&] {
            if (seen.back() != w->CurrentState) {
                seen.push_back(w->CurrentState);
                // Whatever the fall cost, the body hands back what it has when it gets up.
                if (w->CurrentState == RagdollState::BlendToAnim) status->Health->Set(60.0f);
            }
            return hero->activeSelf();
        },
        15.0f));
    EXPECT_EQ(seen, (std::vector<RagdollState>{RagdollState::Ragdolled, RagdollState::BlendToAnim,
                                               RagdollState::Animated}));
    EXPECT_EQ(player->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(ragdoll->activeSelf());
    EXPECT_FLOAT_EQ(player->Health->Current, 60.0f);
    EXPECT_EQ(EntityManager::Instance().LivingRagdollCount(), 0u);
    // Once the hero is back, the get-up object has let go of him, so a later use from the pool
    // does not start out tied to this owner.
    EXPECT_EQ(w->MainObject(), nullptr);
    EXPECT_GT(hero->transform().position().x, 2.0f); // stood up where the body came to rest
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.1f);
    // The mark stays on the hips even after the ragdoll has been switched off.
    EXPECT_NE(ragdoll->FindPath("metarig/hips")->GetComponent<RagdollMark>(), nullptr);
}

TEST_F(RagdollTest, AGetUpOverNoGroundKeepsTheRootsHeight) {
    SceneObject* ragdoll = KnockDown(1.0f);
    RagdollWakeUper* w = WakeUper();
    w->RayLayerMask = 0; // the probe finds nothing below
    ASSERT_TRUE(StepUntil([&] { return w->CurrentState == RagdollState::Animated; }, 10.0f));
    // With no ground found, the root must keep its height; placing it at some default far below
    // would show up as a fall under -1.
    EXPECT_GT(ragdoll->transform().position().y, -1.0f);
}

TEST_F(RagdollTest, CountedInvulnerabilityCounts) {
    struct Step {
        bool set;
        // Each set adds one and each clear takes one away, so the count runs 1, 2, 1, 0, 0, 1. The
        // fifth step is the important one: if the count could drop to -1, the last set would bring
        // it back just to 0 and read false.
        bool reads;
    } steps[] = {{true, true}, {true, true}, {false, true}, {false, false}, {false, false}, {true, true}};
    for (const Step& s : steps) {
        player->SetRDCollInvul(s.set);
        EXPECT_EQ(player->RDCollInvul(), s.reads);
    }
    player->SetRDFullInvul(true);
    EXPECT_TRUE(player->RDFullInvul());
    // Taking away one kind ends full invulnerability, while the collision kind keeps its own count
    // and still holds.
    player->SetRDExpInvul(false);
    EXPECT_FALSE(player->RDFullInvul());
    EXPECT_TRUE(player->RDCollInvul());
}

TEST_F(RagdollTest, HardCollisionsKnockDownAndNeverHeal) {
    struct Case {
        float approach; // speed of the other body towards the hero along the contact normal
        bool fromBehind;
        bool invulnerable;
        bool knocked;
        float damage;
    } cases[] = {
        {12, false, false, true, 12}, // above the threshold
        {-12, true, false, true, 12}, // bodies drawing apart still hurt the same
        {6, false, false, false, 0},  // below it
        {6, true, false, true, 12},   // from behind it counts double
        {12, false, true, false, 12}, // hurt, but not knocked down while invulnerable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.approach << " behind " << c.fromBehind);
        // Health is refilled for each case, as the expected damage is measured from 100.
        player->Health->Setup();
        if (c.invulnerable) player->SetRDCollInvul(true);
        const Vector3 forward = hero->transform().forward();
        // The normal points from the other body towards the hero.
        const Vector3 normal = c.fromBehind ? forward : -forward;
        Collision hit;
        // For the second case this is -12 along the hero's forward direction, the very same vector
        // as in the first case. That is why it costs 12 and not 24 although its normal comes from
        // behind. In the fourth case the vector points forward, and 6 is doubled to 12.
        hit.relativeVelocity = normal * c.approach;
        hit.contacts.push_back({hero->transform().position(), normal, 0, nullptr, nullptr});
        player->OnCollisionEnter(hit);
        EXPECT_EQ(player->CurrentRagdoll() != nullptr, c.knocked);
        EXPECT_NEAR(player->Health->Current, 100.0f - c.damage, 1e-3f);
        // The invulnerability is counted, so the set above needs this one matching clear or it
        // would protect the hero in the following cases.
        if (c.invulnerable) player->SetRDCollInvul(false);
        if (SceneObject* ragdoll = player->CurrentRagdoll()) {
            // Ends the fall at once and brings the hero back, since the next case needs him active
            // again.
            WakeUper()->DeInitRagdoll(false, false, true);
            EXPECT_FALSE(ragdoll->activeSelf());
        }
        ASSERT_TRUE(hero->activeSelf());
    }
}

TEST_F(RagdollTest, CarriedTooFastTheBodyFallsAfterItsGraceTime) {
    // Carried at 25 m/s from the moment it is enabled: the first 2 s only count down. The hero checks his
    // speed only while a vehicle's get-out runs, held here.
    brain->drive = false;
    // Switching him off and on starts the grace time afresh, so the wait is measured from here.
    hero->SetActive(false);
    hero->SetActive(true);
    HoldInGetOut();
    const int steps = StepUntil(
        [&] {
            // He is moved by position, not by a velocity of his own, as something carrying him
            // would do. The distance per step is scaled by the step length, which keeps the speed
            // at 25 m/s.
            hero->transform().SetPosition(hero->transform().position() + Vector3(25.0f * kStep, 0, 0));
            return player->CurrentRagdoll() != nullptr;
        },
        5.0f);
    EXPECT_TRUE(steps);
    EXPECT_GT(Time::time(), 0.5f + Human::CheckSpeedTime);
}

TEST_F(RagdollTest, TwentyMetresASecondIsNotTooFast) {
    brain->drive = false;
    HoldInGetOut();
    // The grace time is used up first; otherwise the loop below could pass simply because the
    // speed was not being checked yet. Together with the test above, this puts the limit at 20 m/s
    // or more and below 25.
    Seconds(Human::CheckSpeedTime);
    for (int i = 0; i < 150; ++i) {
        hero->transform().SetPosition(hero->transform().position() + Vector3(20.0f * kStep, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(player->CurrentRagdoll(), nullptr);
}

TEST_F(RagdollTest, APinnedHeroIsFreedAfterTenSeconds) {
    SceneObject* ragdoll = KnockDown(1.0f);
    // The shaking keeps the body from resting, which would otherwise let it get up in the usual
    // way before the ten seconds are over.
    auto* shaker = SceneObject::Create("Shaker")->AddComponent<Shaker>();
    for (RigidBody* part : Parts(ragdoll))
        shaker->parts.emplace_back(part);
    SceneObject* car = SceneObject::Create("Car");
    // The car is given the BigDynamic layer, a light mass and no gravity, and it stands still to
    // one side of the body. Any speed it has later must therefore come from the push.
    car->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    car->transform().SetPosition({4, 1, 0});
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    auto* carBody = car->AddComponent<RigidBody>();
    carBody->SetMass(100);
    carBody->SetUseGravity(false);
    RagdollStatus* status = WakeUper()->Status();
    const float start = Time::time();

    Seconds(10.0f);
    EXPECT_FLOAT_EQ(status->Health->Current, 100.0f);
    EXPECT_NEAR(Vec3::Magnitude(carBody->velocity()), 0.0f, 1e-4f);
    // The check after ten seconds: the car is pushed away and the hero takes 10, once a second.
    ASSERT_TRUE(StepUntil([&] { return status->Health->Current < 100.0f; }, 1.5f));
    EXPECT_GT(Time::time() - start, RagdollWakeUper::ForceWakeupTime);
    EXPECT_FLOAT_EQ(status->Health->Current, 90.0f);
    // The hero's own health drops together with the ragdoll's while he is still down; it does not
    // wait for him to get up.
    EXPECT_FLOAT_EQ(player->Health->Current, 90.0f);
    // The push shows in the car's velocity one step later. The car stands on the +x side, so away
    // from the body means a positive x.
    Steps(1);
    EXPECT_GT(carBody->velocity().x, 0.0f);
    // This span holds two more of the once-a-second checks, so 90 becomes 70. The damage goes on
    // for as long as the body cannot rest, and the state remains Ragdolled.
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(status->Health->Current, 70.0f);
    EXPECT_EQ(WakeUper()->CurrentState, RagdollState::Ragdolled);
}

TEST_F(RagdollTest, AnNpcRagdollHitWhileWaitingFallsAgainAndAHitDuringTheBlendChangesNothing) {
    HumanoidStatusNPC* npc = nullptr;
    RagdollWakeUper* w = NpcRagdoll(npc, {10, 0.3f, 0});
    auto* head = w->Status()->MainRootObject()->FindDeep("head")->GetComponent<RagdollDamageReciever>();
    ASSERT_NE(head, nullptr);

    ASSERT_TRUE(StepUntil([&] { return w->CurrentState == RagdollState::BlendToAnim; }, 10.0f));
    head->OnHit(DamageType::Bullet, nullptr, 1, head->transform().position(), {1, 0, 0});
    EXPECT_EQ(w->CurrentState, RagdollState::BlendToAnim);
    EXPECT_FLOAT_EQ(w->Status()->Health->Current, 95.0f); // the head takes five times the damage

    // For an NPC, Animated is not yet the end: the owner returns after a further delay, and a hit
    // within that delay still throws the body down.
    ASSERT_TRUE(StepUntil([&] { return w->CurrentState == RagdollState::Animated; }, 2.0f));
    head->OnHit(DamageType::Bullet, nullptr, 1, head->transform().position(), {1, 0, 0});
    EXPECT_EQ(w->CurrentState, RagdollState::Ragdolled);
    // The cancelled hand-back never comes; the body gets up again from the start.
    Seconds(w->CurrentReplaceTime() + 0.5f);
    // The full delay has passed with time to spare, so an owner who is still inactive proves that
    // the pending return was dropped.
    EXPECT_FALSE(npc->sceneObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return npc->sceneObject()->activeSelf(); }, 15.0f));
    // Two head hits of 1 point cost 5 each, and both are found on the owner when he stands up.
    EXPECT_FLOAT_EQ(npc->Health->Current, 90.0f);
}

TEST_F(RagdollTest, AnNpcRagdollInDeepWaterDiesAtOnceAndHovers) {
    WaterVolume("Lake", {40, 0, 0}, {20, 10, 20});
    StaticBox("LakeBed", {40, -10.5f, 0}, {20, 1, 20});
    HumanoidStatusNPC* npc = nullptr;
    int died = 0;
    RagdollWakeUper* w = NpcRagdoll(npc, {40, -4, 0});
    // Subscribed before the first simulation step, so a death in the very first moments is
    // counted. The count must be exactly 1: staying in the water may not kill him again.
    npc->DiedEvent.Add([&] { ++died; });
    RigidBody* hips = w->Status()->MainRootObject()->FindDeep("hips")->GetComponent<RigidBody>();
    SceneObject* root = w->Status()->MainRootObject();
    Seconds(0.3f);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(npc->IsDead());
    auto* drowning = hips->GetComponent<RagdollDrowning>();
    ASSERT_NE(drowning, nullptr);
    EXPECT_FLOAT_EQ(drowning->waterHight, -1.6f);
    // The hips are held at the drowning height; the rest of the body hangs from them a little lower.
    Seconds(4.0f);
    // The body began at -4, well below the drowning height, so it has to be lifted to get here and
    // not just kept from sinking.
    EXPECT_NEAR(hips->position().y, -1.6f, 0.5f);
    // A drowned body stays in the scene during these four seconds.
    EXPECT_TRUE(root->activeInHierarchy());
}

TEST_F(RagdollTest, TheRegistryEndsOnlyRagdollsBeyondTheRadius) {
    HumanoidStatusNPC *nearNpc = nullptr, *farNpc = nullptr;
    // At 50 and 200 metres from the centre, the two lie on either side of the radius of 100 used
    // below.
    RagdollWakeUper* nearOne = NpcRagdoll(nearNpc, {50, 0.3f, 0});
    RagdollWakeUper* farOne = NpcRagdoll(farNpc, {200, 0.3f, 0});
    int nearDied = 0, farDied = 0;
    nearNpc->DiedEvent.Add([&] { ++nearDied; });
    farNpc->DiedEvent.Add([&] { ++farDied; });
    EXPECT_EQ(EntityManager::Instance().LivingRagdollCount(), 2u);
    EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(Vec3::zero, 100);
    // The call does not end the far ragdoll immediately: it still has its owner after nine steps
    // and has lost him after eleven. Code that runs right after the call must expect it to be
    // there.
    Steps(9);
    EXPECT_NE(farOne->MainObject(), nullptr);
    Steps(2);
    EXPECT_EQ(farOne->MainObject(), nullptr);
    EXPECT_EQ(farDied, 1);
    EXPECT_NE(nearOne->MainObject(), nullptr);
    EXPECT_EQ(nearDied, 0);
    EXPECT_EQ(EntityManager::Instance().LivingRagdollCount(), 1u);
}

TEST_F(RagdollTest, ABoneHitPushesEveryPartAndTheHitOneMore) {
    HumanoidStatusNPC* npc = nullptr;
    RagdollWakeUper* w = NpcRagdoll(npc, {10, 0.3f, 0});
    SceneObject* root = w->Status()->MainRootObject();
    // The parts are stopped first, so the speeds read below come from the hit alone.
    for (RigidBody* part : Parts(root))
        part->SetVelocity(Vec3::zero);
    auto* chest = root->FindDeep("chest")->GetComponent<RagdollDamageReciever>();
    // The direction has a length of 2 on purpose. It is normalised before use: 15 / 20 gives 0.75,
    // where the raw vector would give 1.5.
    chest->OnHit(DamageType::Bullet, nullptr, 30, chest->transform().position(), {0, 0, 2});
    // min(30, 15) along the hit, over 20.
    EXPECT_NEAR(root->FindDeep("hips")->GetComponent<RigidBody>()->velocity().z, 0.75f, 1e-4f);
    // The part that was hit gets half as much again, 1.125 in all.
    EXPECT_NEAR(chest->BodyPartRigidbody()->velocity().z, 0.75f * 1.5f, 1e-4f);
    // The cap of 15 limits the push and not the damage: the full 30 comes off the health.
    EXPECT_FLOAT_EQ(w->Status()->Health->Current, 70.0f);
}

TEST_F(RagdollTest, FootstepsPlayInTurnAndEmptyListsPlayNothing) {
    // Walking is what makes footsteps sound, so the hero is given a steady forward input for the
    // whole test.
    brain->input.camMove = hero->transform().forward();
    auto* source = player->AudioSource.Get();
    ASSERT_NE(source, nullptr);
    std::vector<std::string> heard;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // Called on every step, so the spacing between sounds is left to the method itself.
        player->Footsteps();
        // A clip is noted when its name differs from the last one, so one sound lasting many steps
        // counts once and two entries mean that the clip really changed.
        if (source->clip && (heard.empty() || heard.back() != source->clip->name()))
            heard.push_back(source->clip->name());
    }
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "Footstep1");

    player->footsteps.clear();
    source->Stop();
    // The old clip is taken out, since it would otherwise remain on the source and look like a
    // newly played footstep.
    source->clip = nullptr;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        player->Footsteps();
    }
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FALSE(source->isPlaying());
}

} // namespace herotest

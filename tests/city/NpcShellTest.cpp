/*
 * Exercises an NPC as a shell around exchangeable controllers: a quiet one, simple or pedestrian,
 * and a smart one that takes over when it is alarmed or hit. ChangeController hands the running
 * controller back to the pool, takes the new one and gives the animator that controller's states.
 * The first group of tests covers this exchange, the refusal of incomplete templates, alarms,
 * voice lines and plain walking. The second builds a three-point sidewalk and follows a pedestrian
 * along its route. Time moves only when a test steps the engine, so the waits place checks just
 * before or after a time limit.
 */
#include "NpcFixture.h"

#include "city/DummyNPCSensor.h"
#include "city/FactionsManager.h"
#include "city/PedestrianHumanoidController.h"
#include "city/SimpleHumanoidController.h"
#include "city/SmartHumanoidController.h"
#include "city/TalkingObject.h"
#include "city/TrafficManager.h"
#include "foundation/ObjectRespawner.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "quests/MetroManager.h"

#include <algorithm>

namespace npctest {
namespace {

using Type = BaseNPC::NPCControllerType;

// Compares by identity: the list holds references, and one that points at this very entity is
// enough.
bool Targets(SmartHumanoidController* smart, const HitEntity* who) {
    const auto& list = smart->PersonalTargets();
    return std::any_of(list.begin(), list.end(), [who](const Ref<HitEntity>& r) { return r.Get() == who; });
}

TEST_F(NpcScene, SwitchingToTheRunningTypeChangesNothingAndEachControllerBringsItsStates) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    BaseControllerNPC* simple = npc->CurrentController();
    ASSERT_NE(dynamic_cast<SimpleHumanoidController*>(simple), nullptr);
    EXPECT_EQ(simple->sceneObject()->parent(), npc->sceneObject());
    EXPECT_EQ(npc->NPCAnimator->controller(), simple->AnimatorWithController->controller());

    // Taken before the repeated switch, so that a controller fetched and dropped again would show
    // up in the pool's totals.
    const int made = pool->TotalItemsCount, inUse = pool->ItemInUseCount;
    BaseControllerNPC* same = nullptr;
    npc->ChangeController(Type::Simple, same);
    // The caller still receives the running controller through the out argument, even though
    // nothing was switched.
    EXPECT_EQ(same, simple);
    EXPECT_EQ(pool->TotalItemsCount, made);
    EXPECT_EQ(pool->ItemInUseCount, inUse);

    BaseControllerNPC* smart = nullptr;
    npc->ChangeController(Type::Smart, smart);
    ASSERT_NE(dynamic_cast<SmartHumanoidController*>(smart), nullptr);
    EXPECT_FALSE(pool->IsInUse(simple->sceneObject()));
    EXPECT_FALSE(simple->IsInited());
    EXPECT_EQ(npc->NPCAnimator->controller(), smart->AnimatorWithController->controller());
    // The two controllers must bring different animator states, or the equality checked just above
    // would prove nothing about the switch.
    EXPECT_NE(smart->AnimatorWithController->controller(), simple->AnimatorWithController->controller());

    // Returning the NPC also returns the controller it is using, so the caller has one object to
    // give back and not two.
    pool->ReturnToPool(npc);
    EXPECT_EQ(npc->CurrentControllerType(), Type::None);
    EXPECT_FALSE(pool->IsInUse(smart->sceneObject()));
}

// Three ways to be incomplete: no smart controller, a quiet type missing from the list, and an
// entry whose template has no controller component. The smart one is required even where the quiet
// type is present, since a hit or an alarm can ask for it at any time.
TEST_F(NpcScene, TemplatesLackingAControllerTheirCallersUseAreRefusedBeforeAnyCopy) {
    Engine::RegisterTemplate("Test.NpcController",
                             [](SceneObject& o) { o.AddComponent<SimpleHumanoidController>(); });
    Engine::RegisterTemplate("Test.NotAController", [](SceneObject&) {});
    struct Case {
        const char* name;
        std::vector<BaseNPC::NPCControllerLink> controllers;
        Type quiet;
        const char* missing;
    };
    const Case cases[] = {
        {"Test.NoSmart", {{Type::Simple, "Test.NpcController"}}, Type::Simple, "Smart"},
        {"Test.NoQuiet",
         {{Type::Simple, "Test.NpcController"}, {Type::Smart, "Test.NpcController"}},
         Type::Pedestrian,
         "Pedestrian"},
        {"Test.BadEntry",
         {{Type::Simple, "Test.NpcController"}, {Type::Smart, "Test.NotAController"}},
         Type::Simple,
         "Smart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is copied into the lambda because the registered template may outlive this loop
        // and its local array.
        Engine::RegisterTemplate(c.name, [c](SceneObject& o) {
            auto* npc = o.AddComponent<BaseNPC>();
            npc->Controllers = c.controllers;
            npc->QuietControllerType = c.quiet;
        });
        try {
            pool->GetFromPool(c.name);
            ADD_FAILURE() << "taken";
        } catch (const std::exception& e) {
            // The whole message is compared, so the controller type and the template it names must
            // both be right.
            EXPECT_EQ(std::string(e.what()), std::string("Controller type '") + c.missing + "' for NPC '" +
                                                 c.name + "' not assigned!");
        }
        // No pool may exist under the name, which shows the refusal came before a first copy was
        // made.
        EXPECT_EQ(pool->FindPool(c.name), nullptr);
    }

    // A respawn spot switches its people to Simple: a sidewalk-only template is refused there.
    Engine::RegisterTemplate("Test.SidewalkOnly", [](SceneObject& o) {
        auto* npc = o.AddComponent<BaseNPC>();
        npc->Controllers = {{Type::Pedestrian, "Test.NpcController"}, {Type::Smart, "Test.NpcController"}};
        npc->QuietControllerType = Type::Pedestrian;
    });
    SceneObject* spot = SceneObject::Create("Spot");
    // The spot stays inactive while its fields are filled in, since activating it is what starts
    // the first spawn.
    spot->SetActive(false);
    auto* respawner = spot->AddComponent<ObjectRespawner>();
    respawner->ObjectPrefab = "Test.SidewalkOnly";
    respawner->ObjectType = RespawnedObjectType::Entity;
    spot->SetActive(true);
    // A refusal at a respawn spot does not escape from SetActive: the spot is left without an
    // object, and the exception is logged with the spot's name added.
    EXPECT_EQ(respawner->ControlledObject(), nullptr);
    EXPECT_TRUE(
        log->Contains(LogLevel::Exception,
                      "Controller type 'Simple' for NPC 'Test.SidewalkOnly' not assigned! (respawner Spot)"));
}

// The first wait shows that this NPC would otherwise stay, so its later departure can be put down
// to the metro. The fresh one is checked at 0.9 s, inside its second of grace, and again at 2.1 s,
// when both must be gone.
TEST_F(NpcScene, WhileTheHeroRidesTheMetroEveryNpcPastItsGraceSecondLeaves) {
    auto* metro = SceneObject::Create("MetroManager")->AddComponent<MetroManager>();
    BaseNPC* old = Npc(People::Civilian::Office, {50, 0, 50});
    Seconds(2.5f);
    ASSERT_TRUE(pool->IsInUse(old->sceneObject())) << "inside the active sectors";

    metro->InMetro = true;
    BaseNPC* fresh = Npc(People::Civilian::Elder, {55, 0, 50});
    Seconds(0.9f);
    EXPECT_TRUE(pool->IsInUse(fresh->sceneObject())) << "a second of grace";
    Seconds(1.2f);
    EXPECT_FALSE(pool->IsInUse(old->sceneObject()));
    EXPECT_FALSE(pool->IsInUse(fresh->sceneObject()));
    EXPECT_EQ(old->CurrentController(), nullptr);
}

// The same NPC is alarmed twice, first by a friend and then by the hero. As it is still Simple in
// between, the change can come only from the second alarm.
TEST_F(NpcScene, AnAlarmTurnsTheNpcSmartAgainstAnyoneButAFriend) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    BaseNPC* neighbour = Npc(People::Civilian::Elder, {52, 0, 50});
    npc->OnAlarm(Status(neighbour));
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple) << "a Friendly disturber";

    npc->OnAlarm(hero);
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(smart, nullptr);
    EXPECT_TRUE(Targets(smart, hero));
    EXPECT_TRUE(smart->BackToDummyInited());
    EXPECT_FALSE(smart->IsFCKingManiac);
}

// Being hit turns the NPC smart whoever did it, but the attacker joins its targets only if
// unfriendly. The neighbour's pass therefore ends with a smart NPC that is not after him.
TEST_F(NpcScene, AnyHitTurnsAQuietNpcSmartAndOnlyAnUnfriendlyAttackerBecomesItsTarget) {
    for (bool byHero : {true, false}) {
        SCOPED_TRACE(byHero ? "the hero" : "a neighbour");
        BaseNPC* npc = Npc(People::Civilian::Jogger, {50, 0, 50});
        HitEntity* attacker = byHero ? hero : Status(Npc(People::Civilian::Elder, {70, 0, 50}));
        Status(npc)->OnHit(DamageType::MeleeHit, attacker, 5.0f, {50, 1, 50}, {0, 0, 1});
        auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
        ASSERT_NE(smart, nullptr);
        EXPECT_TRUE(smart->BackToDummyInited());
        EXPECT_EQ(Targets(smart, attacker), byHero);
        // Both passes expect 115 after a hit of 5, so damage from the first must not carry over to
        // the NPC taken in the second.
        EXPECT_FLOAT_EQ(Status(npc)->Health->Current, 115.0f);
        pool->ReturnToPool(npc);
    }
}

// The distances decide who reacts: the coward is 10 m from the victim, the cop 15 m, the far
// coward 22 m and the gangster 5 m. The gangster is the closest and still stays quiet, because his
// kind is not among those alarmed.
TEST_F(NpcScene, TheHerosHitIsACrimeAndAlarmsCowardsAndPoliceWithin20mAtMostEvery2s) {
    FactionsManager& factions = FactionsManager::Instance();
    BaseNPC* victim = Npc(People::Civilian::Office, {50, 0, 50});
    BaseNPC* coward = Npc(People::Civilian::Tourist, {60, 0, 50});
    BaseNPC* farCoward = Npc(People::Civilian::Tourist, {50, 0, 72});
    BaseNPC* cop = Npc(People::Civilian::Office, {50, 0, 65});
    // The cop is an ordinary office worker with his faction changed, so his reaction comes from
    // the faction and not from the template.
    Status(cop)->Faction = Faction::Police;
    BaseNPC* gangster = Npc(People::Guard, {45, 0, 50});
    const float police = factions.GetPlayerRelationsValue(Faction::Police);

    Status(victim)->OnHit(DamageType::Bullet, hero, 5.0f, {50, 1, 50}, {0, 0, 1});
    EXPECT_LT(factions.GetPlayerRelationsValue(Faction::Police), police)
        << "civilians are friends of the police";
    EXPECT_EQ(coward->CurrentControllerType(), Type::Smart);
    EXPECT_EQ(cop->CurrentControllerType(), Type::Smart);
    EXPECT_EQ(farCoward->CurrentControllerType(), Type::Simple) << "22 m away";
    EXPECT_EQ(gangster->CurrentControllerType(), Type::Simple) << "neither a coward, police nor a friend";

    // Put back to Simple by hand, so that a later change to Smart can only come from a new alarm.
    coward->ChangeController(Type::Simple);
    Seconds(1.5f);
    Status(victim)->OnHit(DamageType::Bullet, hero, 5.0f, {50, 1, 50}, {0, 0, 1});
    EXPECT_EQ(coward->CurrentControllerType(), Type::Simple) << "within 2 s of the last alarm";
    // The third hit comes 2.1 s after the first but only 0.6 s after the second. It raises the
    // alarm, so the muted hit in between did not restart the 2 s wait.
    Seconds(0.6f);
    Status(victim)->OnHit(DamageType::Bullet, hero, 5.0f, {50, 1, 50}, {0, 0, 1});
    EXPECT_EQ(coward->CurrentControllerType(), Type::Smart);
}

TEST_F(NpcScene, AVoiceLineKeepsTheNpcQuietForTwoClipLengthsAndAFailedChanceForOne) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    TalkingObject* voice = npc->NPCPhrases.Get();
    auto* source = npc->GetComponent<AudioSource>();
    auto clip = [](float length) { return AudioClip::Create("Line", length); };
    using P = TalkingObject::PhraseType;
    // An entry holds a type, its clips and the chance of being spoken. The lengths differ so that
    // the quiet time shows which line caused it.
    voice->Phrases = {{P::Greeting, {clip(1.0f)}, 1.0f},
                      {P::Alarm, {clip(0.5f)}, -1.0f}, // never passes its chance
                      {P::Attack, {}, 1.0f},
                      {P::Attack, {clip(3.0f)}, 1.0f}}; // a later phrase of a type is never used
    ASSERT_TRUE(voice->IsGreetingAvaible());

    // The first Attack entry has no clips, and the search stops there: nothing plays and no quiet
    // time begins, although a later entry of that type has a clip.
    voice->TalkPhraseOfType(P::Attack);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), 0.0f);

    float now = Time::time();
    voice->TalkPhraseOfType(P::Greeting);
    EXPECT_EQ(source->oneShotCount(), 1);
    // The clip lasts 1 s, so the NPC keeps quiet for 2 x 1 = 2 s from now.
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), now + 2.0f);
    Seconds(1.0f);
    // Only 1 s of the 2 has passed. An attempt made during the quiet time is dropped and must not
    // move its end.
    voice->TalkPhraseOfType(P::Alarm);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), now + 2.0f) << "still quiet";

    Seconds(1.1f);
    now = Time::time();
    voice->TalkPhraseOfType(P::Alarm);
    // Now 2.1 s after the greeting, the attempt is allowed but fails its chance. It still costs
    // one clip length, 0.5 s, so a caller asking again at once does not get a new roll each frame.
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), now + 0.5f);
    EXPECT_EQ(source->oneShotCount(), 0) << "the first line is over and the failed one never played";

    npc->ChangeController(Type::Smart);
    // A smart NPC does not greet, even though its phrases still include a greeting.
    EXPECT_FALSE(voice->IsGreetingAvaible());
}

TEST_F(NpcScene, AQuietNpcWalksToItsPointTurningAndStandsWhileItsSensorIsBlocked) {
    BaseNPC* npc = Npc(People::Civilian::Office, {50, 0, 50});
    auto* simple = dynamic_cast<SimpleHumanoidController*>(npc->CurrentController());
    ASSERT_NE(simple, nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(simple->IsMoving()) << "a fresh NPC stands where it was taken";
    EXPECT_FALSE(npc->NPCAnimator->GetBool("Walk"));

    simple->SetMovePoint({58, 0, 50}); // to its right
    Seconds(3.0f);
    EXPECT_TRUE(npc->NPCAnimator->GetBool("Walk"));
    // It was taken facing +z and the point lies along +x, so it had to turn a quarter circle. A
    // dot product above 0.99 means within about 8 degrees of the new heading.
    EXPECT_GT(Vec3::Dot(npc->transform().forward(), Vec3::right), 0.99f);
    EXPECT_GT(npc->transform().position().x, 52.0f);

    // Something stays in front of it: it stops until a second after the last contact.
    SceneObject* crate = SceneObject::Create("Crate");
    crate->SetLayer(LayerMask::NameToLayer("SimpleStaticObject"));
    // The crate is centred 0.8 m ahead and is 0.4 m thick, which puts its near face 0.6 m away. It
    // stands on the ground and is 2 m high and wide, so the sensor cannot miss it.
    crate->transform().SetPosition(npc->transform().position() + Vector3(0.8f, 1, 0));
    crate->AddComponent<BoxCollider>()->SetSize({0.4f, 2, 2});
    Seconds(0.5f);
    const float stoppedAt = npc->transform().position().x;
    EXPECT_FALSE(simple->IsMoving());
    EXPECT_FALSE(npc->NPCAnimator->GetBool("Walk"));
    // Together with the half second before, this is longer than the one-second wait. The NPC still
    // stands, so lasting contact keeps renewing it.
    Seconds(1.0f);
    EXPECT_NEAR(npc->transform().position().x, stoppedAt, 0.05f);
    Destroy(crate);
    // The wait counts from the last contact, which ended with the crate: at 0.6 s it is still
    // standing, at 1.2 s it walks again.
    Seconds(0.6f);
    EXPECT_FALSE(simple->IsMoving()) << "within a second of the last contact";
    Seconds(0.6f);
    EXPECT_TRUE(simple->IsMoving());
    Seconds(5.0f);
    EXPECT_FALSE(simple->IsMoving());
    // The point is at x = 58 and it halts 1 m short of it.
    EXPECT_NEAR(npc->transform().position().x, 57.0f, 0.3f) << "stops within its stopping distance";
}

} // namespace
} // namespace npctest

namespace npctest {
namespace {

// A straight sidewalk A - B - C along x, the pedestrian taken next to A.
class PedestrianTest : public NpcScene {
protected:
    // The map must be set and filed by sector before the switch to Pedestrian, because the
    // controller picks its first route from the nearby points as it starts. The NPC is taken 0.5 m
    // beside A so that A is the closest.
    void SetUp() override {
        NpcScene::SetUp();
        traffic = SceneObject::Create("TrafficManager")->AddComponent<TrafficManager>();
        auto map = std::make_shared<RoadMap>();
        for (float x : {46.0f, 52.0f, 70.0f}) {
            RoadMapPoint p;
            p.Point = {x, 0, 50};
            map->Add(std::move(p));
        }
        // Links are one-way entries of a point index and a spacer width, so both ends must list
        // each other. A and C have one link and are dead ends, while B has two and leads straight
        // on.
        map->Item(0).links = {{1, 0.0f}};
        map->Item(1).links = {{0, 0.0f}, {2, 0.0f}};
        map->Item(2).links = {{1, 0.0f}};
        traffic->m_RoadMapPedestrian = map;
        traffic->AddPoints(traffic->sectorToSidewalkPoints, *map);
        npc = Npc(People::Civilian::Office, {46, 0, 50.5f});
        npc->ChangeController(BaseNPC::NPCControllerType::Pedestrian, controller);
        walker = dynamic_cast<PedestrianHumanoidController*>(controller);
        // A failure here ends the set-up and skips the test body, which would otherwise use a null
        // walker.
        ASSERT_NE(walker, nullptr);
    }
    const RoadMapPoint& P(int i) const { return traffic->m_RoadMapPedestrian->Item(i); }
    // Steps until `done` holds, at most `seconds`; the seconds it took, or -1.
    template <class Fn> float Until(Fn&& done, float seconds) {
        // The condition is tested before each frame, so one that already holds gives 0. A timeout
        // gives -1, which the callers catch by requiring a result of at least 0.
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return t;
            Steps(1);
        }
        return -1.0f;
    }

    TrafficManager* traffic = nullptr;
    BaseNPC* npc = nullptr;
    BaseControllerNPC* controller = nullptr;
    PedestrianHumanoidController* walker = nullptr;
};

TEST_F(PedestrianTest, APedestrianWalksItsLaneTakesTheNextAtItsEndAndTurnsBackAfter4sBlocked) {
    EXPECT_EQ(walker->CurrentFromPoint(), &P(0));
    EXPECT_EQ(walker->CurrentToPoint(), &P(1));
    EXPECT_EQ(walker->CurrentLine(), 1);
    EXPECT_NEAR(walker->MovePoint.x, 52.0f, 0.5f) << "the end of the lane";

    // At the lane's end the next tick moves the route on through B.
    const float reached = Until([&] { return walker->CurrentFromPoint() == &P(1); }, 8.0f);
    ASSERT_GT(reached, 3.0f) << "a new pedestrian walks its first lane";
    // It counts B at x = 52 as reached from its stopping distance of 1 m, so the route moves on at
    // about 51.
    EXPECT_NEAR(npc->transform().position().x, 51.0f, 0.3f);
    EXPECT_EQ(walker->CurrentToPoint(), &P(2));
    EXPECT_NEAR(walker->MovePoint.x, 70.0f, 0.5f);
    // Waits until it is walking again, so that the stop seen further down is the crate's doing and
    // not the pause at the lane's end.
    ASSERT_GE(Until([&] { return walker->IsMoving(); }, 1.0f), 0.0f);

    SceneObject* crate = SceneObject::Create("Crate");
    // Three metres ahead leaves room to walk up to the crate, and the stop must follow within 4 s.
    crate->transform().SetPosition(npc->transform().position() + Vector3(3.0f, 1, 0));
    crate->AddComponent<BoxCollider>()->SetSize({0.4f, 2, 3});
    ASSERT_GE(Until([&] { return !walker->IsMoving(); }, 4.0f), 0.0f);
    const float blockedAt = Time::time();
    ASSERT_GE(Until([&] { return walker->CurrentToPoint() == &P(1); }, 6.0f), 0.0f);
    const float blocked = Time::time() - blockedAt;
    EXPECT_GT(blocked, PedestrianHumanoidController::StayTimeout);
    EXPECT_LT(blocked, PedestrianHumanoidController::StayTimeout + 1.0f);
    // Turning back swaps the two ends of the route: it now counts as coming from C, although it
    // never got there.
    EXPECT_EQ(walker->CurrentFromPoint(), &P(2)) << "back along the same lane number";
    EXPECT_EQ(walker->CurrentLine(), 1);

    const float x = npc->transform().position().x;
    Seconds(3.0f);
    EXPECT_LT(npc->transform().position().x, x - 1.0f) << "walks back toward B";
}

TEST_F(PedestrianTest, WithoutASidewalkPointInItsSectorAPedestrianStands) {
    // Asking for the type that is already running does nothing, so it goes through Simple first.
    // Only then does the second switch look for a sidewalk point from the new position.
    npc->ChangeController(BaseNPC::NPCControllerType::Simple);
    npc->transform().SetPosition({150, 0, 50}); // a sector without points
    npc->ChangeController(BaseNPC::NPCControllerType::Pedestrian, controller);
    walker = dynamic_cast<PedestrianHumanoidController*>(controller);
    ASSERT_NE(walker, nullptr);
    // The lookup stays within the NPC's own sector, so a sidewalk farther off does not help.
    // Without a starting point there is no route, and it stands where it is.
    EXPECT_EQ(walker->CurrentFromPoint(), nullptr);
    Seconds(2.0f);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_NEAR(npc->transform().position().x, 150.0f, 0.05f);
}

} // namespace
} // namespace npctest

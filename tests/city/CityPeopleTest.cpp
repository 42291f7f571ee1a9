/*
 * Builds the city and the game's services under one root and steps the engine by hand at 0.02 s a
 * frame, so simulated time depends on frames run and not on the clock. The tests reach the people
 * through their respawn spots: one checks where each stands and which controller runs it, the
 * other switches a civilian to walking and strikes a second one. A log capture opened before the
 * scene is built lets both tests end by asserting that neither building nor running logged an
 * error.
 */
#include "NpcFixture.h"

#include "character/EntityManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/BaseNPC.h"
#include "city/HumanoidStatusNPC.h"
#include "city/PedestrianHumanoidController.h"
#include "city/SimpleHumanoidController.h"
#include "city/SmartHumanoidController.h"
#include "city/TrafficManager.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/game/GameServices.h"
#include "foundation/ObjectRespawner.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace sky;

namespace {

using Type = BaseNPC::NPCControllerType;

// The first city with the game's services, seen from above the block at (50, 50), and a hero standing in
// the street south of it.
class CityPeopleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    // The preference store and the entity list are reset first, so nothing from an earlier test
    // reaches this scene. The root stays inactive while it is filled, so its objects come alive
    // together once everything they may look up exists; the player manager and the seating of the
    // hero need that awake scene and come last.
    void SetUp() override {
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        log = std::make_unique<LogCapture>();
        SceneObject* root = SceneObject::Create("Game");
        root->SetActive(false);
        content::AddGameServices(root);
        content::BuildCity(root);
        hero = npctest::AddViewerAndHero(root, {50, 0, 5});
        root->SetActive(true);
        content::AddPlayerManager(root); // once the scene is awake
        npctest::SeatHero(hero);
    }
    void TearDown() override { log.reset(); }

    // The people placed by the city's respawn spots, with their spot.
    struct Placed {
        BaseNPC* npc;
        ObjectRespawner* spot;
    };
    // Starts from the spots rather than from the people, so each person comes paired with the
    // settings that placed it. Spots that control nothing, or something without a BaseNPC, are
    // skipped. The list is a snapshot, built anew on each call.
    std::vector<Placed> People() const {
        std::vector<Placed> out;
        for (ObjectRespawner* spot : FindObjectsOfType<ObjectRespawner>())
            if (SceneObject* o = spot->ControlledObject())
                if (auto* npc = o->GetComponent<BaseNPC>()) out.push_back({npc, spot});
        return out;
    }
    int Errors() const { return log->Count(LogLevel::Error) + log->Count(LogLevel::Exception); }

    Engine engine;
    std::unique_ptr<LogCapture> log;
    HitEntity* hero = nullptr;
};

TEST_F(CityPeopleTest, TheRespawnersPeopleStandOnTheSidewalksAndTheirGuardsStandReady) {
    engine.Run(3.0f, 0.02f);
    int civilians = 0, guards = 0;
    for (const Placed& p : People()) {
        SCOPED_TRACE(p.spot->sceneObject()->name());
        const Vector3 at = p.npc->transform().position(), spot = p.spot->transform().position();
        ASSERT_TRUE(p.npc->sceneObject()->activeInHierarchy()) << "standing, not lying";
        EXPECT_NEAR(at.y, 0.0f, 0.1f) << "on the ground";
        // Distance on the ground plane only, since the height has its own check above.
        EXPECT_LT(glm::length(glm::vec2(at.x - spot.x, at.z - spot.z)), 0.2f) << "where it was placed";
        EXPECT_FALSE(p.npc->NPCAnimator->GetBool("Walk"));
        if (p.spot->SpawnGuardNpc) {
            ++guards;
            auto* smart = dynamic_cast<SmartHumanoidController*>(p.npc->CurrentController());
            ASSERT_NE(smart, nullptr);
            EXPECT_TRUE(smart->IsFCKingManiac);
        } else {
            // The comparison adds 0 or 1. People of other factions are not counted, yet must still
            // be run by the simple controller.
            civilians += p.npc->StatusNpc->Faction == Faction::Civilian;
            EXPECT_NE(dynamic_cast<SimpleHumanoidController*>(p.npc->CurrentController()), nullptr);
        }
    }
    // Lower bounds keep the loop above from passing on an empty or one-sided list.
    EXPECT_GE(civilians, 6);
    EXPECT_GE(guards, 1);
    EXPECT_EQ(content::CountCity().people, static_cast<int>(People().size()));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CityPeopleTest, AStanderSentAlongTheSidewalksWalksThemAndAHitCivilianTurnsOnItsAttacker) {
    engine.Run(10.5f, 0.02f); // the traffic manager indexes the sidewalks 10 s in
    ASSERT_TRUE(TrafficManager::Instance().Awaked());
    std::vector<Placed> civilians;
    for (const Placed& p : People())
        if (!p.spot->SpawnGuardNpc && p.npc->StatusNpc->Faction == Faction::Civilian) civilians.push_back(p);
    // Fatal, because entries 0 and 1 are used below.
    ASSERT_GE(civilians.size(), 2u);

    BaseNPC* walker = civilians[0].npc;
    walker->QuietControllerType = Type::Pedestrian;
    BaseControllerNPC* controller = nullptr;
    // The new controller comes back through the reference argument; the cast then proves its
    // concrete type.
    walker->ChangeController(Type::Pedestrian, controller);
    auto* pedestrian = dynamic_cast<PedestrianHumanoidController*>(controller);
    ASSERT_NE(pedestrian, nullptr);
    ASSERT_NE(pedestrian->CurrentFromPoint(), nullptr);
    const Vector3 start = walker->transform().position();
    bool walked = false;
    // 300 frames of 0.02 s make 6 s. The walk flag is latched because it may be off in the last
    // frame.
    for (int i = 0; i < 300; ++i) {
        engine.Frame(0.02f);
        walked = walked || walker->NPCAnimator->GetBool("Walk");
    }
    EXPECT_TRUE(walked);
    EXPECT_GT(Vec3::Distance(walker->transform().position(), start), 3.0f);
    EXPECT_NEAR(walker->transform().position().y, 0.0f, 0.1f);

    BaseNPC* victim = civilians[1].npc;
    // The hit is delivered straight to the status component with the hero as its owner, so no
    // weapon or aiming takes part.
    victim->StatusNpc->OnHit(DamageType::MeleeHit, hero, 10.0f, victim->transform().position(),
                             Vec3::forward);
    auto* smart = dynamic_cast<SmartHumanoidController*>(victim->CurrentController());
    ASSERT_NE(smart, nullptr);
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    EXPECT_EQ(smart->PersonalTargets().front().Get(), hero);
    // One more second lets errors raised by the new controller's updates reach the log.
    engine.Run(1.0f, 0.02f);
    EXPECT_EQ(Errors(), 0);
}

} // namespace

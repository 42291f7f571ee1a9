/*
 * Checks the spots that place pooled copies when activated, and how NPCs and pick-ups give
 * themselves back to the pool. A respawner acts only when its object becomes active, so the tests
 * switch it off and on to make it decide again. How the copy was lost sets what happens next: a
 * kill or a pick-up blocks the spot for a time, a collectible blocks it for good, and a plain
 * return does not block it. The sector tests put one copy near the camera and one far off and step
 * the engine. The last test drives an NPC's controller changes, which take controllers from the
 * pool and return them.
 */
#include "PoolTestSupport.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "city/BaseNPC.h"
#include "city/SimpleHumanoidController.h"
#include "city/SmartHumanoidController.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/SectorManager.h"
#include "items/CollectionPickup.h"
#include "items/PickUp.h"
#include "items/PickUpManager.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "quests/CollectionPickUpsManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace sky;
using pooltest::Marker;
using pooltest::Steps;

namespace {

const std::string kPickup = "PoolTest.Pickup";
const std::string kCollectible = "PoolTest.Collectible";
const std::string kBare = "PoolTest.Bare";
const std::string kNpc = "PoolTest.Npc";
const std::string kSimple = "PoolTest.SimpleController";
const std::string kSmart = "PoolTest.SmartController";

// Used by both fixtures and by NpcShellTest, so each name is registered several times in one run.
void RegisterTemplates() {
    Engine::RegisterTemplate(kPickup, [](SceneObject& o) { o.AddComponent<PickUp>(); });
    Engine::RegisterTemplate(kCollectible, [](SceneObject& o) { o.AddComponent<CollectionPickup>(); });
    Engine::RegisterTemplate(kBare, [](SceneObject& o) { o.AddComponent<Marker>(); });
    Engine::RegisterTemplate(kSimple, [](SceneObject& o) { o.AddComponent<SimpleHumanoidController>(); });
    Engine::RegisterTemplate(kSmart, [](SceneObject& o) { o.AddComponent<SmartHumanoidController>(); });
    Engine::RegisterTemplate(kNpc, [](SceneObject& o) {
        auto* npc = o.AddComponent<BaseNPC>();
        npc->Controllers = {{BaseNPC::NPCControllerType::Simple, kSimple},
                            {BaseNPC::NPCControllerType::Smart, kSmart}};
        // Smart on purpose: respawned NPCs are expected to end up with Simple here, which shows
        // that the respawner overrides the template's value.
        npc->QuietControllerType = BaseNPC::NPCControllerType::Smart;
        // HitEntity sits on a child, so looking it up from the NPC's root needs
        // GetComponentInChildren.
        SceneObject::Create("Body", &o)->AddComponent<HitEntity>();
    });
}

class RespawnerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTemplates(); }
    void SetUp() override {
        pooltest::MakePoolManager();
        pool = &PoolManager::Instance();
        // Parent of the respawners. Copies are placed under it as well, beside their spot and not
        // below it, so switching a respawner off leaves its copy active.
        spots = SceneObject::Create("Spots");
    }

    // Made inactive so its authored values are in place at its first activation.
    template <class R = ObjectRespawner>
    R* MakeRespawner(const std::string& prefab, RespawnedObjectType type, const Vector3& at = {10, 0, 20}) {
        SceneObject* o = SceneObject::Create("Respawner", spots);
        o->SetActive(false);
        o->transform().SetPositionAndRotation(at, Quat::Euler({0, 45, 0}));
        R* r = o->AddComponent<R>();
        r->ObjectPrefab = prefab;
        r->ObjectType = type;
        return r;
    }
    static void Reactivate(ObjectRespawner* r) {
        // Goes off first because only a change from inactive to active makes the respawner decide
        // again.
        r->sceneObject()->SetActive(false);
        r->sceneObject()->SetActive(true);
    }
    void Wait(float seconds) { engine.Run(seconds, 0.25f); }
    // Reactivations `early` seconds on place nothing; one at `late` seconds places a copy again.
    void ExpectBackOnlyAfter(ObjectRespawner* r, float early, float late) {
        Wait(early);
        Reactivate(r);
        EXPECT_EQ(r->ControlledObject(), nullptr) << "at " << early << " s";
        // Both times count from the start of the call: with 30 and 61 this waits 31 s more. The
        // try at 30 s must not restart the block either, or the spot would still be closed at 61
        // s.
        Wait(late - early);
        Reactivate(r);
        EXPECT_NE(r->ControlledObject(), nullptr) << "at " << late << " s";
    }

    Engine engine;
    PoolManager* pool = nullptr;
    SceneObject* spots = nullptr;
};

TEST_F(RespawnerTest, ActivationPlacesOneCopyBesideTheSpot) {
    ObjectRespawner* r = MakeRespawner(kPickup, RespawnedObjectType::Pickup);
    r->sceneObject()->SetActive(true);
    SceneObject* copy = r->ControlledObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(pool->IsInUse(copy));
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->parent(), spots);
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vector3(10, 0, 20)), 0.0f, 1e-4f);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 45.0f, 1e-3f);

    const int made = pool->TotalItemsCount;
    Reactivate(r);
    EXPECT_EQ(r->ControlledObject(), copy) << "a live copy is kept, not doubled";
    // An activation that had taken a second copy would show here or in the in-use count.
    EXPECT_EQ(pool->TotalItemsCount, made);
    EXPECT_EQ(pool->ItemInUseCount, 1);
}

TEST_F(RespawnerTest, ATakenPickUpComesBackOnlyAfterTheRespawnTime) {
    ObjectRespawner* r = MakeRespawner(kPickup, RespawnedObjectType::Pickup);
    r->sceneObject()->SetActive(true);
    // Taking the pick-up also returns its copy to the pool, so the spot loses it at once, without
    // a step.
    r->ControlledObject()->GetComponent<PickUp>()->TakePickUp();
    EXPECT_EQ(r->ControlledObject(), nullptr);
    EXPECT_EQ(pool->ItemInUseCount, 0);
    // The block lasts 60 s unless RespawnTime says otherwise, so 30 s is too early and 61 s is
    // enough.
    ExpectBackOnlyAfter(r, 30.0f, 61.0f);
}

TEST_F(RespawnerTest, ACopyThatMerelyWentBackComesBackAtTheNextActivation) {
    ObjectRespawner* r = MakeRespawner(kPickup, RespawnedObjectType::Pickup);
    r->sceneObject()->SetActive(true);
    SceneObject* first = r->ControlledObject();
    // Taken by the player once before: the pick-up mark must not stick to the copy when it is reused.
    first->GetComponent<PickUp>()->TakePickUp();
    Wait(61.0f);
    Reactivate(r);
    ASSERT_EQ(r->ControlledObject(), first);
    // Goes back without being taken. If the mark from the earlier pick-up were still on the copy,
    // this would count as taken and the activation right after it would place nothing.
    pool->ReturnToPool(first);
    Reactivate(r);
    EXPECT_NE(r->ControlledObject(), nullptr);
}

TEST_F(RespawnerTest, ATemplateWithoutEntityOrPickUpCountsAsNeitherKilledNorTaken) {
    for (RespawnedObjectType type : {RespawnedObjectType::Entity, RespawnedObjectType::Pickup}) {
        ObjectRespawner* r = MakeRespawner(kBare, type);
        r->sceneObject()->SetActive(true);
        ASSERT_NE(r->ControlledObject(), nullptr);
        EXPECT_TRUE(pool->ReturnToPool(r->ControlledObject()));
        EXPECT_EQ(r->ControlledObject(), nullptr);
        // Zero means the spot is not blocked, so the next activation may place a copy straight
        // away.
        EXPECT_FLOAT_EQ(r->LostControllTime(), 0.0f);
        Reactivate(r);
        EXPECT_NE(r->ControlledObject(), nullptr) << static_cast<int>(type);
    }
}

TEST_F(RespawnerTest, WithoutATemplateNothingHappens) {
    ObjectRespawner* r = MakeRespawner("", RespawnedObjectType::Pickup);
    r->sceneObject()->SetActive(true);
    Reactivate(r);
    EXPECT_EQ(r->ControlledObject(), nullptr);
    EXPECT_EQ(pool->TotalItemsCount, 0);
}

TEST_F(RespawnerTest, ACollectibleIsReportedAndOnceTakenNeverSpawnsAgain) {
    // Made before the respawner is activated, so that it is there when the copy is reported.
    auto* collections = SceneObject::Create("Collections")->AddComponent<CollectionPickUpsManager>();
    ObjectRespawner* r = MakeRespawner(kCollectible, RespawnedObjectType::Pickup);
    // Held through a Ref because the object is expected to go: below, an empty Ref and an object
    // still waiting to be destroyed both count as gone.
    Ref<SceneObject> preview = SceneObject::Create("Preview", r->sceneObject());
    r->sceneObject()->SetActive(true);
    EXPECT_EQ(r->ObjectType, RespawnedObjectType::CollectionItem) << "fixed from the template";
    EXPECT_TRUE(!preview || preview->IsDestroying()) << "the authoring preview goes";
    SceneObject* copy = r->ControlledObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(collections->RespawnerOf(copy), r);
    EXPECT_EQ(collections->ObjectOf(r), copy);

    copy->GetComponent<CollectionPickup>()->TakePickUp();
    EXPECT_TRUE(r->IsTaken());
    // Twice the usual 60 s block, to tell a spot closed for good from one that is merely waiting.
    Wait(120.0f);
    Reactivate(r);
    EXPECT_EQ(r->ControlledObject(), nullptr);
}

TEST_F(RespawnerTest, NpcControllersFollowTheGuardAndManiacFlags) {
    struct Case {
        bool guard, maniac;
        bool smart, maniacFlag;
    };
    // The guard flag alone decides. Maniac without guard still gives the simple controller, and a
    // guard gets the smart one with its maniac flag on whether or not SpawnManiacNpc is set.
    for (const Case& c : {Case{false, false, false, false}, Case{false, true, false, false},
                          Case{true, false, true, true}, Case{true, true, true, true}}) {
        ObjectRespawner* r = MakeRespawner(kNpc, RespawnedObjectType::Entity);
        r->SpawnGuardNpc = c.guard;
        r->SpawnManiacNpc = c.maniac;
        r->sceneObject()->SetActive(true);
        auto* npc = r->ControlledObject()->GetComponent<BaseNPC>();
        ASSERT_NE(npc, nullptr);
        // Simple for guards too: their smart controller is the current one, while the quiet type
        // only names what they would go back to.
        EXPECT_EQ(npc->QuietControllerType, BaseNPC::NPCControllerType::Simple);
        auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
        EXPECT_EQ(smart != nullptr, c.smart) << c.guard << c.maniac;
        if (smart) {
            EXPECT_EQ(smart->IsFCKingManiac, c.maniacFlag);
            EXPECT_FALSE(smart->BackToDummyInited()) << "guards stay in combat";
        } else {
            EXPECT_NE(dynamic_cast<SimpleHumanoidController*>(npc->CurrentController()), nullptr);
        }
    }
}

TEST_F(RespawnerTest, AKilledNpcComesBackOnlyAfterTheRespawnTime) {
    ObjectRespawner* r = MakeRespawner(kNpc, RespawnedObjectType::Entity);
    r->RespawnTime = 10.0f;
    r->sceneObject()->SetActive(true);
    SceneObject* npc = r->ControlledObject();
    // The death is reported before the copy goes back, so the respawner can tell a kill from a
    // plain return when it loses the copy.
    EntityManager::Instance().OnDeath(npc->GetComponentInChildren<HitEntity>());
    pool->ReturnToPool(npc);
    // Holds the time at which the spot opens again, not the time the copy was lost: now plus the
    // RespawnTime of 10 s.
    EXPECT_FLOAT_EQ(r->LostControllTime(), Time::time() + 10.0f);
    ExpectBackOnlyAfter(r, 5.0f, 11.0f);
}

TEST_F(RespawnerTest, SwappingTheTemplateReturnsTheOldCopyAndSpawnsTheNewOneAtOnce) {
    auto* r = MakeRespawner<ControlableObjectRespawner>(kPickup, RespawnedObjectType::Pickup);
    r->sceneObject()->SetActive(true);
    SceneObject* old = r->GetControlledObject();
    old->GetComponent<PickUp>()->TakePickUp(); // would block the spot for 60 s
    r->SetNewObject("", -1, true);
    EXPECT_EQ(r->GetControlledObject(), nullptr) << "an empty template changes nothing";

    // The old pick-up was taken a moment ago and its block is still running. Changing the template
    // with true as the last argument places the new copy without waiting for it.
    r->SetNewObject(kBare, static_cast<int>(RespawnedObjectType::Entity), true);
    SceneObject* fresh = r->GetControlledObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(r->ObjectType, RespawnedObjectType::Entity);

    r->SetNewObject(kPickup, -1, true);
    // The bare copy was still in use at its spot, so the swap has to return it before the new one
    // takes its place.
    EXPECT_FALSE(pool->IsInUse(fresh));
    ASSERT_NE(r->GetControlledObject(), nullptr);
    EXPECT_NE(r->GetControlledObject()->GetComponent<PickUp>(), nullptr);
    EXPECT_EQ(r->ObjectType, RespawnedObjectType::Entity) << "-1 keeps the type";
}

// NPC shells and pick-ups give themselves back once they are outside the active sectors.
class SectorDespawnTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTemplates(); }
    void SetUp() override {
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        // Copies at (60, 0, 60) are close to this point and must stay, while those at (-350, 0,
        // -350) lie outside the active sectors.
        cam->transform().SetPosition({50, 0, 50});
        SceneObject::Create("Sectors")->AddComponent<SectorManager>();
        pooltest::MakePoolManager();
        pool = &PoolManager::Instance();
    }
    Engine engine;
    PoolManager* pool = nullptr;
};

TEST_F(SectorDespawnTest, AnNpcOutsideTheActiveSectorsLeavesAfterItsGraceSecond) {
    SceneObject* far = pool->GetFromPool(kNpc, {-350, 0, -350}, Quat::Identity());
    SceneObject* near = pool->GetFromPool(kNpc, {60, 0, 60}, Quat::Identity());
    // 45 steps are 0.9 s, still within the grace second. The 60 that follow bring it to 2.1 s,
    // leaving room for a check that does not fall exactly on the second.
    Steps(engine, 45);
    EXPECT_TRUE(pool->IsInUse(far)) << "at least one second of grace";
    Steps(engine, 60);
    EXPECT_FALSE(pool->IsInUse(far));
    EXPECT_TRUE(pool->IsInUse(near));
    // Going back also gives up the controller, so a reused shell does not start with the old one.
    EXPECT_EQ(far->GetComponent<BaseNPC>()->CurrentControllerType(), BaseNPC::NPCControllerType::None);
}

TEST_F(SectorDespawnTest, APickUpOutsideTheActiveSectorsGoesBackWithoutCountingAsTaken) {
    auto* far = pool->GetFromPool<PickUp>(kPickup, {-350, 0, -350}, Quat::Identity());
    auto* near = pool->GetFromPool<PickUp>(kPickup, {60, 0, 60}, Quat::Identity());
    // Pick-ups get no grace second: 0.04 s is enough for the far one to leave.
    Steps(engine, 2);
    EXPECT_FALSE(pool->IsInUse(far->sceneObject()));
    // Must stay false, or a respawner would treat the loss as a pick-up and block its spot.
    EXPECT_FALSE(PickUpManager::Instance().PickupWasTaked(far));
    EXPECT_TRUE(pool->IsInUse(near->sceneObject()));
}

TEST(NpcShellTest, ControllerSwitchesGoThroughThePool) {
    RegisterTemplates();
    Engine engine;
    pooltest::MakePoolManager();
    PoolManager& pool = PoolManager::Instance();
    auto* npc = pool.GetFromPool<BaseNPC>(kNpc);
    // The take started the authored quiet controller.
    BaseControllerNPC* smart = npc->CurrentController();
    ASSERT_NE(dynamic_cast<SmartHumanoidController*>(smart), nullptr);
    EXPECT_EQ(smart->sceneObject()->parent(), npc->sceneObject());
    EXPECT_EQ(smart->CurrentControlledNpc.Get(), npc);

    const int made = pool.TotalItemsCount;
    BaseControllerNPC* same = nullptr;
    npc->ChangeController(BaseNPC::NPCControllerType::Smart, same);
    // Asking for the type already running hands back the same controller through the second
    // argument and takes nothing from the pool.
    EXPECT_EQ(same, smart);
    EXPECT_EQ(pool.TotalItemsCount, made);

    try {
        // The template lists only Simple and Smart, so this type has no controller to take.
        npc->ChangeController(BaseNPC::NPCControllerType::Pedestrian);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Controller type 'Pedestrian' for NPC '" + kNpc + "(Clone)' not assigned!");
    }
    // The old controller is let go before the missing one is noticed, so after the exception the
    // NPC has none. A caller that catches it must choose another type to get the NPC going again.
    EXPECT_EQ(npc->CurrentController(), nullptr);
    EXPECT_FALSE(pool.IsInUse(smart->sceneObject()));
    EXPECT_FALSE(smart->IsInited());
}

} // namespace

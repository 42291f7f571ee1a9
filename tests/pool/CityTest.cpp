#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "foundation/StashManager.h"
#include "items/PickUp.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace sky;

namespace {

class CityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    // As the game scene does it: built under an inactive root, the camera last.
    void SetUp() override {
        SceneObject* root = SceneObject::Create("Game");
        root->SetActive(false);
        city = content::BuildCity(root);
        viewer = SceneObject::Create("Main Camera", root);
        viewer->SetTag("MainCamera");
        viewer->AddComponent<Camera>();
        viewer->transform().SetPosition({50, 30, 50});
        root->SetActive(true);
        engine.Frame(0.02f);
    }
    // Flies the camera at a steady speed, a physics step at a time; returns the most sectors active at once.
    int Fly(const Vector3& to, float speed) {
        const float dt = engine.settings().fixedDeltaTime;
        int most = 0;
        while (glm::distance(viewer->transform().position(), to) > speed * dt) {
            Vector3 p = viewer->transform().position();
            viewer->transform().SetPosition(p + glm::normalize(to - p) * speed * dt);
            engine.Frame(dt);
            most = std::max(most, content::CountCity().activeSectors);
        }
        return most;
    }
    // The stash's objects are on exactly in the active sectors.
    void ExpectStashFollowsSectors() {
        StashManager* stash = StashManager::Instance();
        int onInActive = 0;
        for (int s : SectorManager::Instance().ActiveSectors())
            if (auto* list = stash->ObjectsOfSector(s))
                for (const auto& o : *list)
                    onInActive += o->activeSelf() ? 1 : 0;
        EXPECT_EQ(onInActive, stash->LiveObjectsCount());
        EXPECT_GT(onInActive, 0);
    }
    int LiveSpawned() const { return PoolManager::Instance().ItemInUseCount; }

    Engine engine;
    SceneObject* viewer = nullptr;
    SceneObject* city = nullptr;
};

TEST_F(CityTest, StartsWithTheBlockAroundTheCameraSwitchedOn) {
    content::CityCounts counts = content::CountCity();
    EXPECT_EQ(counts.activeSectors, 9);
    // Buildings, lamps and respawners of 99 blocks, three collectible spots.
    EXPECT_GT(counts.stashedObjects, 99 * 9);
    EXPECT_LT(counts.liveStashedObjects, counts.stashedObjects / 5);
    ExpectStashFollowsSectors();
    // The respawners of the active block have placed their pick-ups.
    EXPECT_GE(LiveSpawned(), 9);
}

TEST_F(CityTest, GroundBuildingsAndWaterAreStaticCollidersOnTheirLayers) {
    RaycastHit hit;
    // Onto a tower of the block around the camera.
    ASSERT_TRUE(Physics::Raycast({70, 200, 70}, {0, -1, 0}, hit, 500.0f));
    EXPECT_EQ(hit.collider->sceneObject()->layer(), LayerMask::NameToLayer("ComplexStaticObject"));
    EXPECT_GT(hit.point.y, 10.0f);
    // Onto a street, which the ground carries.
    ASSERT_TRUE(Physics::Raycast({100, 50, 50}, {0, -1, 0}, hit, 500.0f));
    EXPECT_EQ(hit.collider->sceneObject()->layer(), LayerMask::NameToLayer("Terrain"));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    const Vector3 lake =
        content::CityPlan::BlockCenter(content::CityPlan::LakeBlockX, content::CityPlan::LakeBlockZ);
    auto water = Physics::OverlapSphere(lake + Vector3(0, -2, 0), 1.0f, LayerMask::GetMask("Water"));
    ASSERT_EQ(water.size(), 1u);
    EXPECT_TRUE(water.front()->isTrigger());
}

TEST_F(CityTest, FlyingAcrossTheCitySwitchesSectorsOnAndOff) {
    SectorManager& sectors = SectorManager::Instance();
    StashManager* stash = StashManager::Instance();
    ASSERT_NE(stash, nullptr);
    const int startLive = stash->LiveObjectsCount();
    EXPECT_EQ(Fly({-420, 30, -420}, 10.0f), 9) << "slowly to the far corner: one block at a time";
    engine.Run(3.0f);
    EXPECT_EQ(sectors.ViewerSector(), 0);
    EXPECT_EQ(content::CountCity().activeSectors, 4);
    EXPECT_LT(stash->LiveObjectsCount(), startLive) << "a corner block has fewer neighbours";
    ExpectStashFollowsSectors();
    // The pick-ups left behind went back to the pool; those in use lie in the active sectors.
    std::array<PickUp*, 64> pickUps{};
    const int inUse = PoolManager::Instance().GetItemInUse<PickUp>(pickUps);
    EXPECT_GE(inUse, 3);
    for (int i = 0; i < inUse; ++i)
        EXPECT_TRUE(sectors.IsInActiveSector(pickUps[i]->transform().position()));

    // Fast along the diagonal: the block ahead comes on as well.
    EXPECT_GT(Fly({420, 30, 420}, 40.0f), 9);
    EXPECT_TRUE(sectors.IsExtraSectors());
}

// The managers register with the scene that holds the city and lapse with it.
TEST(CitySceneTest, ReloadingTheSceneBuildsAFreshCity) {
    content::RegisterAll();
    Engine::RegisterScene("PoolTest.CityScene", [] {
        SceneObject* root = SceneObject::Create("Game");
        root->SetActive(false);
        content::BuildCity(root);
        SceneObject* cam = SceneObject::Create("Main Camera", root);
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        root->SetActive(true);
    });
    Engine::RegisterScene("PoolTest.Empty", [] { SceneObject::Create("Nothing"); });
    Engine engine;
    for (int round = 0; round < 2; ++round) {
        engine.LoadScene("PoolTest.CityScene");
        engine.Run(1.0f);
        const content::CityCounts counts = content::CountCity();
        EXPECT_EQ(counts.activeSectors, 9) << round;
        EXPECT_GT(counts.liveStashedObjects, 0) << round;
        EXPECT_GT(PoolManager::Instance().ItemInUseCount, 0) << round;
    }
    engine.LoadScene("PoolTest.Empty");
    EXPECT_FALSE(PoolManager::HasInstance());
    EXPECT_FALSE(SectorManager::HasInstance());
    const content::CityCounts none = content::CountCity();
    EXPECT_EQ(none.activeSectors, 0);
    EXPECT_EQ(none.stashedObjects, 0);
}

} // namespace

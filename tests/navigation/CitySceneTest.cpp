// The game scene's navigation mesh over the first city: one bake for the whole suite.

#include "NavigationFixture.h"

#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "platform/prefs/Prefs.h"

namespace navigation_test {

namespace {

class CitySceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        content::RegisterAll();
        engine = new Engine();
        engine->LoadScene("Game");
        engine->Frame(kFrame);
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
        Prefs::Use(nullptr);
    }
    static Engine* engine;
};

Engine* CitySceneTest::engine = nullptr;

using Plan = content::CityPlan;

TEST_F(CitySceneTest, TheGameSceneBakesTheWholeCityAsItStarts) {
    auto* surface = FindObjectOfType<NavigationSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(Navigation::hasMesh());
    // Tiles of 64 cells of 0.3 m over a kilometre, some with roofs over them.
    EXPECT_GT(surface->report().tiles, 52 * 52);
    // Every tower and lamp post, also those the stash has switched off away from the camera.
    EXPECT_GT(surface->report().colliders, (Plan::BlocksPerSide * Plan::BlocksPerSide - 1) * 8);
    // From a street in one corner of the city to one in the opposite corner.
    NavigationPath path;
    const Vector3 from{-400, 0, -470}, to{400, 0, 470};
    ASSERT_TRUE(Navigation::CalculatePath(from, to, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavigationPathStatus::Complete);
    EXPECT_LT(path.Length(), 800.0f + 940.0f + 1.0f); // no longer than along the streets
    EXPECT_GT(path.Length(), glm::distance(from, to) - 1.0f);
}

TEST_F(CitySceneTest, APointInsideABuildingSamplesToTheStreetBesideIt) {
    // The north-east tower of block (3, 3) spans x -145..-115; one metre inside its east wall.
    const Vector3 inside{-116, 1, -130};
    NavigationHit hit;
    ASSERT_TRUE(Navigation::SamplePosition(inside, hit, 5.0f));
    EXPECT_GT(hit.position.x, -115.0f);
    EXPECT_LT(hit.position.x, -113.5f);
    EXPECT_NEAR(hit.position.z, -130.0f, 0.5f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    NavigationPath path;
    ASSERT_TRUE(Navigation::CalculatePath(hit.position, {0, 0, 0}, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavigationPathStatus::Complete);
}

TEST_F(CitySceneTest, TheLakeBedIsWater) {
    const Vector3 lake = Plan::BlockCenter(Plan::LakeBlockX, Plan::LakeBlockZ);
    const int water = 1 << Navigation::GetAreaFromName("Water");
    NavigationHit hit;
    ASSERT_TRUE(Navigation::SamplePosition(lake + Vector3(0, -6, 0), hit, 2.0f));
    EXPECT_EQ(hit.mask, water);
    EXPECT_NEAR(hit.position.y, -7.0f, 0.3f);
    EXPECT_FALSE(
        Navigation::SamplePosition(lake + Vector3(0, -6, 0), hit, 2.0f, Navigation::kAllAreas & ~water));
    // The streets round it are not.
    ASSERT_TRUE(Navigation::SamplePosition(lake + Vector3(50, 0, 0), hit, 2.0f));
    EXPECT_EQ(hit.mask, 1 << Navigation::kGroundArea);
}

} // namespace

} // namespace navigation_test

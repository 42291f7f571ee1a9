/*
 * Asks the baked mesh for paths, nearest points and rays, and checks which colliders go into a
 * bake. A test builds its boxes and adjusts the settings first, then bakes, then queries through
 * the static Navigation calls, so anything meant to shape the mesh has to stand before the bake.
 * The river tests add an area volume, which gives masks and costs something to choose between.
 * Where voxels or the walker's radius decide a position, the comparisons allow some tenths of a
 * metre.
 */
#include "NavigationFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

namespace navigation_test {

using QueriesTest = NavigationTest;

// Needs no engine and no mesh: the areas can be looked up before any world exists.
TEST(NavigationAreasTest, NamesAndMasks) {
    EXPECT_EQ(Navigation::GetAreaFromName("Ground"), Navigation::kGroundArea);
    EXPECT_EQ(Navigation::GetAreaFromName("Blocked"), Navigation::kBlockedArea);
    int water = Navigation::GetAreaFromName("Water");
    ASSERT_EQ(water, Navigation::kWaterArea);
    EXPECT_EQ(Navigation::GetAreaName(water), "Water");
    EXPECT_EQ((1 << (water & 31)) & Navigation::kAllAreas, 1 << water);
    // Names are matched by case, and an unknown one gives -1. Callers have to check for that
    // before building a mask with 1 << area, as a negative shift is undefined.
    EXPECT_EQ(Navigation::GetAreaFromName("water"), -1);
    EXPECT_EQ(Navigation::GetAreaFromName(""), -1);
    // An area without a name and numbers just outside the range at either end get the same answer.
    EXPECT_EQ(Navigation::GetAreaName(3), "");
    EXPECT_EQ(Navigation::GetAreaName(Navigation::kAreaCount), "");
    EXPECT_EQ(Navigation::GetAreaName(-1), "");
}

TEST_F(QueriesTest, APathAroundAWallGoesPastItsEndAndItsCornersKeepOffIt) {
    Ground(30, 30);
    // The wall starts at the edge of the ground (x = -15), so the only way round is past x = 10.
    const Footprint wall{-15, 10, -0.5f, 0.5f};
    Wall("Wall", wall);
    Bake();
    EXPECT_GT(world().lastBake().tiles, 4); // 30 m over 8 m tiles
    EXPECT_EQ(world().lastBake().colliders, 2);

    NavigationPath path;
    ASSERT_TRUE(Navigation::CalculatePath({-5, 0, -5}, {-5, 0, 5}, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavigationPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(Flat(path.corners.front(), Vector3(-5, 0, -5)), 0.0f, 0.05f);
    EXPECT_NEAR(Flat(path.corners.back(), Vector3(-5, 0, 5)), 0.0f, 0.05f);
    // Round the free end, keeping off the wall.
    const Footprint kept{wall.minX, wall.maxX + 0.2f, wall.minZ - 0.2f, wall.maxZ + 0.2f};
    // Segments are tested and not just corners, because a straight piece between two good corners
    // could still cut through the wall. Crosses tries 101 points on each, which for a 16 m segment
    // is one every 0.16 m, fine enough for a strip 1.4 m deep.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(kept.Crosses(path.corners[i - 1], path.corners[i])) << "segment " << i;
    for (const auto& c : path.corners)
        EXPECT_NEAR(c.y, 0.0f, 0.3f);
    // From x = -5 to the free end is 15 m across and 5 m along z, and the same back: at least 31.6
    // m, where the straight line through the wall would be 10 m. The upper bound leaves room for
    // keeping off the corners.
    EXPECT_GT(path.Length(), 2 * std::hypot(15.0f, 5.0f));
    EXPECT_LT(path.Length(), 36.0f);
}

TEST_F(QueriesTest, UnreachableAndOffMeshTargets) {
    Ground(30, 30);
    // A closed yard: its floor is mesh, but there is no way in.
    Wall("North", {4, 12, 11, 12});
    Wall("South", {4, 12, 4, 5});
    Wall("West", {4, 5, 4, 12});
    Wall("East", {11, 12, 4, 12});
    Bake();
    NavigationPath path;
    // A partial path still counts as success. The call fails only in the cases below, where one
    // end has no mesh near it, so callers that need to arrive must look at the status too.
    ASSERT_TRUE(Navigation::CalculatePath({-8, 0, -8}, {8, 0, 8}, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavigationPathStatus::Partial);
    // It ends on the open side of the yard's wall nearest the target.
    EXPECT_LT(glm::distance(path.corners.back(), Vector3(8, 0, 8)), 5.0f);
    // The outline takes in walls and floor. Its sides are 4 m from the target, so a last corner
    // outside it but less than 5 m away lies close against the outer face.
    EXPECT_FALSE(Footprint({4, 12, 4, 12}).Contains(path.corners.back()));

    // No mesh near the target (or the source): no path at all.
    EXPECT_FALSE(Navigation::CalculatePath({-8, 0, -8}, {60, 0, 0}, Navigation::kAllAreas, path));
    // The path still held the partial result from above, so this also shows that a failed call
    // clears the old corners.
    EXPECT_EQ(path.status, NavigationPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    // The source is over the ground but 20 m up: height counts when looking for mesh near an end.
    EXPECT_FALSE(Navigation::CalculatePath({-8, 20, -8}, {0, 0, 0}, Navigation::kAllAreas, path));
}

TEST_F(QueriesTest, APointInsideABuildingSamplesToTheNearestStreet) {
    Ground(40, 40);
    Box("Building", {0, 10, 0}, {10, 20, 10});
    Bake();
    NavigationHit hit;
    // One metre inside the east wall: the street beyond it, a walker's radius off the wall.
    ASSERT_TRUE(Navigation::SamplePosition({4, 1, 0}, hit, 5.0f));
    EXPECT_TRUE(hit.hit);
    // The wall's face is at x = 5, and the mesh begins one agent radius further out.
    EXPECT_NEAR(hit.position.x, 5.0f + settings.agentRadius, 0.3f);
    EXPECT_NEAR(hit.position.z, 0.0f, 0.3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    // The distance is measured in space, so the metre of height between the point and the street
    // is part of it.
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, Vector3(4, 1, 0)), 1e-4f);
    EXPECT_EQ(hit.mask, 1 << Navigation::kGroundArea);

    // In the first case the street is more than 1 m away sideways and 1 m down, so over 1.4 m in
    // all. The roof's top is at 20, one metre below the point that finds it.
    struct Case {
        Vector3 from;
        float maxDistance;
        int mask;
        bool found;
    } cases[] = {
        {{4, 1, 0}, 1.0f, Navigation::kAllAreas, false},           // the street is further
        {{4, 1, 0}, 5.0f, 1 << Navigation::kWaterArea, false},     // no water here
        {{4, 1, 0}, 0.0f, Navigation::kAllAreas, false},           // nothing within no distance
        {{-15, 1.5f, 0}, 2.0f, Navigation::kAllAreas, true},       // above the street
        {{0, 21, 0}, 2.0f, Navigation::kAllAreas, true},           // the roof is mesh too
        {{0, 1, 0}, Mathf::Infinity, Navigation::kAllAreas, true}, // any distance
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Navigation::SamplePosition(c.from, hit, c.maxDistance, c.mask), c.found)
            << c.from.x << "," << c.from.y << "," << c.from.z << " within " << c.maxDistance;
        // The same hit is passed to every case, so a miss has to reset the flag left by an earlier
        // find.
        EXPECT_EQ(hit.hit, c.found);
    }
}

TEST_F(QueriesTest, OnlyEnabledStaticSolidCollidersOfChosenLayersAreBaked) {
    Ground(40, 10);
    struct Case {
        const char* name;
        float x;
        bool blocks;
    } cases[] = {{"Plain", -15, true},  {"SwitchedOff", -9, true}, {"WithBody", -3, false},
                 {"Trigger", 3, false}, {"Disabled", 9, false},    {"OtherLayer", 15, false}};
    for (const auto& c : cases) {
        auto* o = Box(c.name, {c.x, 1, 0}, {3, 2, 3});
        std::string n = c.name;
        // An inactive object is still baked, while a disabled collider on an active object is not.
        // Scenes that switch distant objects off keep a complete mesh this way.
        if (n == "SwitchedOff") o->SetActive(false);
        // Having a body at all keeps the collider out, even a kinematic one that no force moves.
        if (n == "WithBody") o->AddComponent<RigidBody>()->SetKinematic(true);
        if (n == "Trigger") o->GetComponent<BoxCollider>()->SetTrigger(true);
        if (n == "Disabled") o->GetComponent<BoxCollider>()->SetEnabled(false);
        if (n == "OtherLayer") o->SetLayer(LayerMask::NameToLayer("Character"));
    }
    // Every layer but Character. It has to be set before Bake, which is handed the settings.
    settings.layerMask = ~LayerMask::GetMask("Character");
    Bake();
    EXPECT_EQ(world().lastBake().colliders, 3); // the ground, Plain and SwitchedOff
    // The points are under the middle of each 3 m box. If the box was baked, its sides are 1.5 m
    // away and its top 2 m up, both beyond the 1 m that OnMesh searches.
    for (const auto& c : cases)
        EXPECT_EQ(OnMesh({c.x, 0, 0}), !c.blocks) << c.name;
}

TEST_F(QueriesTest, SpheresCapsulesAndMeshesAreBakedByTheirShape) {
    Ground(30, 10);
    auto* ball = SceneObject::Create("Ball");
    ball->transform().SetPosition({-8, 1, 0});
    // The ball's centre is 1 m up, so at ground height its circle is about 1.1 m wide from the
    // middle; the free point below is 3 m away.
    ball->AddComponent<SphereCollider>()->SetRadius(1.5f);
    auto* pillar = SceneObject::Create("Pillar");
    pillar->transform().SetPosition({0, 1.5f, 0});
    auto* capsule = pillar->AddComponent<CapsuleCollider>();
    capsule->SetRadius(1.0f);
    capsule->SetHeight(3.0f);
    // A 4 x 4 raised deck made of two triangles, 1 m up.
    auto* deck = SceneObject::Create("Deck");
    deck->transform().SetPosition({9, 1, 0});
    // Four corners in the deck's own space; the two triangles share the diagonal from corner 0 to
    // corner 2.
    deck->AddComponent<MeshCollider>()->SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                                {0, 1, 2, 0, 2, 3});
    Bake();
    EXPECT_FALSE(OnMesh({-8, 0, 0}));
    EXPECT_TRUE(OnMesh({-8, 0, 3}));
    EXPECT_FALSE(OnMesh({0, 0, 0}));
    EXPECT_TRUE(OnMesh({0, 0, 2.5f}));
    // The deck is walkable on top (and too low to walk under).
    NavigationHit hit;
    ASSERT_TRUE(Navigation::SamplePosition({9, 1.2f, 0}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.3f);
    // From height 0 the deck's top is 1 m up and out of reach, so only ground under the deck could
    // be found, and there is none.
    EXPECT_FALSE(Navigation::SamplePosition({9, 0, 0}, hit, 0.5f));
}

TEST_F(QueriesTest, ARayAlongTheMeshStopsAtItsEdge) {
    Ground(30, 30);
    Wall("Wall", {-15, 15, 4.5f, 5.5f});
    Bake();
    NavigationHit hit;
    // True means that the ray was stopped, false that it got to its end.
    EXPECT_TRUE(Navigation::Raycast({0, 0, -5}, {0, 0, 10}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, 4.5f - settings.agentRadius, 0.3f);
    // The normal points back from the wall towards the start.
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    // The ray starts at z = -5 and runs along z, so its length is the z it reached plus 5.
    EXPECT_NEAR(hit.distance, hit.position.z + 5.0f, 0.05f);
    // An unhindered ray fills in the hit as well: the end point and the area found there.
    EXPECT_FALSE(Navigation::Raycast({0, 0, -5}, {3, 0, 0}, hit));
    EXPECT_NEAR(Flat(hit.position, Vector3(3, 0, 0)), 0.0f, 0.05f);
    EXPECT_EQ(hit.mask, 1 << Navigation::kGroundArea);
    // A ray from nowhere near the mesh stops where it starts.
    EXPECT_TRUE(Navigation::Raycast({0, 30, 0}, {3, 30, 0}, hit));
    EXPECT_EQ(hit.position, Vector3(0, 30, 0));
    EXPECT_EQ(hit.mask, 0);
}

TEST_F(QueriesTest, WithoutAMeshQueriesFindNothing) {
    NavigationPath path;
    NavigationHit hit;
    EXPECT_FALSE(Navigation::hasMesh());
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, 0}, {1, 0, 0}, Navigation::kAllAreas, path));
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}, hit, 10.0f));
    // Without a mesh a ray counts as stopped at once, unlike the other queries, which return
    // false.
    EXPECT_TRUE(Navigation::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // Nothing to bake is said, and leaves no mesh.
    LogCapture log;
    EXPECT_FALSE(world().Bake(settings));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Box("Pole", {0, 5, 0}, {0.1f, 10, 0.1f}); // too thin to stand on
    EXPECT_FALSE(world().Bake(settings));
    EXPECT_FALSE(Navigation::hasMesh());
    settings.cellSize = 0;
    EXPECT_FALSE(world().Bake(settings));
    // Settings that cannot be used are an error, while a world with nothing to walk on is only a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Two banks with a strip of water between them and a land bridge at the east end.
class WaterTest : public NavigationTest {
protected:
    void SetUp() override {
        Ground(40, 30);
        auto* river = SceneObject::Create("River");
        river->transform().SetPosition({-5, 0, 0});
        auto* volume = river->AddComponent<NavigationAreaVolume>();
        // The volume spans x -20..10 and z -2..2, which leaves 10 m of land in the east. It
        // reaches from -1 to 1 in height so that the ground's surface at 0 is inside. It has no
        // collider and only marks the ground, so it must be there before the bake.
        volume->size = {30, 2, 4};
        volume->area = Navigation::GetAreaFromName("Water");
        Bake();
    }
    const Footprint river{-20, 10, -2, 2};
    const int water = 1 << Navigation::kWaterArea;
    const int land = Navigation::kAllAreas & ~(1 << Navigation::kWaterArea);
};

TEST_F(WaterTest, ATargetAcrossWaterCrossesItOnlyWhenWaterIsAllowedAndCheapEnough) {
    const Vector3 from{-10, 0, -8}, to{-10, 0, 8};
    NavigationPath path;
    ASSERT_TRUE(Navigation::CalculatePath(from, to, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavigationPathStatus::Complete);
    EXPECT_NEAR(path.Length(), 16.0f, 0.5f);

    ASSERT_TRUE(Navigation::CalculatePath(from, to, land, path));
    EXPECT_EQ(path.status, NavigationPathStatus::Complete);
    // Round by the east end is 20 m across and 8 m along z, twice: at least 43 m against 16 m
    // straight over.
    EXPECT_GT(path.Length(), 2 * std::hypot(20.0f, 8.0f));
    // The river is taken 0.2 m smaller at the shores and the east end, since the border between
    // the areas is only as fine as the voxels and a path may graze it.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(Footprint({river.minX, river.maxX - 0.2f, -1.8f, 1.8f})
                         .Crosses(path.corners[i - 1], path.corners[i]));

    // Allowed but dear: 4 m of water at 10 a metre costs more than the way round.
    Navigation::SetAreaCost(Navigation::kWaterArea, 10.0f);
    EXPECT_EQ(Navigation::GetAreaCost(Navigation::kWaterArea), 10.0f);
    ASSERT_TRUE(Navigation::CalculatePath(from, to, Navigation::kAllAreas, path));
    // Straight across now costs 12 m of land and 4 m of water at 10, so 52 in all. By way of the
    // corners (10, -2) and (10, 2) it is about 46 m of land at 1 a metre.
    EXPECT_GT(path.Length(), 2 * std::hypot(20.0f, 8.0f));
    LogCapture log;
    Navigation::SetAreaCost(Navigation::kWaterArea, 0.5f); // below 1 would break the search
    // The refused value leaves the earlier cost in force.
    EXPECT_EQ(Navigation::GetAreaCost(Navigation::kWaterArea), 10.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(WaterTest, AMeshRayEndingOnWaterReportsTheWaterArea) {
    NavigationHit hit;
    // Passing from land to water does not stop a ray as long as both areas are in the mask.
    EXPECT_FALSE(Navigation::Raycast({-10, 0, -8}, {-10, 0, 0}, hit));
    EXPECT_EQ(hit.mask, water);
    EXPECT_NEAR(hit.position.z, 0.0f, 0.05f);
    // Kept to land, the ray stops at the shore.
    EXPECT_TRUE(Navigation::Raycast({-10, 0, -8}, {-10, 0, 0}, hit, land));
    EXPECT_NEAR(hit.position.z, -2.0f, 0.3f);
    // When the ray is stopped at the shore, the mask names the area it was still on, not the one
    // that stopped it.
    EXPECT_EQ(hit.mask, 1 << Navigation::kGroundArea);
    // Nearest water from the bank.
    ASSERT_TRUE(Navigation::SamplePosition({-10, 0, -8}, hit, 10.0f, water));
    // Searched from the land side, water begins at the same shore that stopped the ray, 6 m from
    // the start and so within the 10 m allowed.
    EXPECT_NEAR(hit.position.z, -2.0f, 0.3f);
    EXPECT_EQ(hit.mask, water);
}

} // namespace navigation_test

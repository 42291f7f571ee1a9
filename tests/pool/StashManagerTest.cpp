/*
 * Checks that scene objects are switched on and off with the sectors they stand in. The fixture
 * sets up a viewer in sector 55, a sector manager, a pool manager and a StashManager that points
 * at a city root. A test adds objects, calls UpdateObjects to collect them, and runs one step in
 * which the stash takes them over. After that, moving the viewer or reporting a player death makes
 * the sector manager's next update change which objects are active.
 */
#include "PoolTestSupport.h"

#include "foundation/CityObject.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PseudoDynamicObject.h"
#include "foundation/SectorManager.h"
#include "foundation/StashManager.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

using namespace sky;
using pooltest::Steps;

namespace {

class StashManagerTest : public ::testing::Test {
protected:
    // The viewer is placed before the sector manager, which takes it when created. RootCity has to
    // be set before a test calls UpdateObjects, since the search for city objects and props is
    // limited to that root.
    void SetUp() override {
        viewer = SceneObject::Create("Main Camera");
        viewer->SetTag("MainCamera");
        viewer->AddComponent<Camera>();
        viewer->transform().SetPosition({50, 0, 50});
        SceneObject::Create("Sectors")->AddComponent<SectorManager>();
        pooltest::MakePoolManager();
        city = SceneObject::Create("City");
        stash = SceneObject::Create("Stash")->AddComponent<StashManager>();
        stash->RootCity = city;
    }
    // Parents the object to the city and gives it a CityObject, the two things the refresh looks
    // for. Its place is set before the refresh and the first step, when it is assigned to a
    // sector.
    SceneObject* Building(const std::string& name, const Vector3& at) {
        SceneObject* o = SceneObject::Create(name, city);
        o->transform().SetPosition(at);
        o->AddComponent<CityObject>();
        return o;
    }
    // Jumps the viewer and lets one sector update see it.
    void Teleport(const Vector3& to) {
        viewer->transform().SetPosition(to);
        // 110 steps cover the longest update period of 2 s, so the jump is seen whatever period
        // was in force.
        Steps(engine, 110);
    }

    Engine engine;
    SceneObject* viewer = nullptr;
    SceneObject* city = nullptr;
    StashManager* stash = nullptr;
};

TEST_F(StashManagerTest, RefreshCollectsCityObjectsPropsAndRespawnersKeepingTheListed) {
    SceneObject* listed = SceneObject::Create("Listed");
    stash->ObjectsToManage.emplace_back(listed);
    Building("House", {10, 0, 10});
    SceneObject::Create("Plain", city); // not a city object
    SceneObject::Create("Bench", city)->AddComponent<PseudoDynamicObject>();
    SceneObject::Create("LostBench")->AddComponent<PseudoDynamicObject>(); // outside the city
    SceneObject* spot = SceneObject::Create("Spot");
    spot->AddComponent<ObjectRespawner>();
    LogCapture log;
    stash->UpdateObjects();
    stash->UpdateObjects(); // a second refresh adds nothing
    // The four are Listed, House, Bench and Spot. Plain has no matching component and LostBench is
    // outside the city, while the respawner counts although it is outside too. The listed object
    // stays first.
    ASSERT_EQ(stash->ObjectsToManage.size(), 4u);
    EXPECT_EQ(stash->ObjectsToManage[0].Get(), listed);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Added 3/1 Managing objects found. \nManaging objects: 4"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Added 0/1 Managing objects found. \nManaging objects: 4"));
    EXPECT_EQ(StashManager::Instance(), stash);
}

TEST_F(StashManagerTest, ObjectsFollowTheirSectorsAsTheViewerMoves) {
    SceneObject* here = Building("Here", {60, 0, 60});        // 55, around the viewer
    SceneObject* east = Building("East", {350, 0, 50});       // 58
    SceneObject* farEast = Building("FarEast", {450, 0, 50}); // 59
    SceneObject* outside = Building("Outside", {900, 0, 0});  // off the grid
    stash->UpdateObjects();
    {
        LogCapture log;
        // The first step moves the collected objects into sectors and empties the public list. The
        // object off the grid logs an error with its name but is still managed, so four are
        // counted and only Here is live.
        Steps(engine, 1);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Out of sector net for Position: (900.00, 0.00, 0.00) Outside"));
    }
    EXPECT_TRUE(stash->ObjectsToManage.empty()) << "released after the start";
    EXPECT_EQ(stash->ManagedObjectsCount(), 4);
    EXPECT_EQ(stash->LiveObjectsCount(), 1);
    EXPECT_TRUE(here->activeSelf());
    EXPECT_FALSE(east->activeSelf());
    EXPECT_FALSE(outside->activeSelf());
    // Objects off the grid are kept under key -1 and not dropped, which is why the managed count
    // includes Outside.
    ASSERT_NE(stash->ObjectsOfSector(-1), nullptr);

    Teleport({250, 0, 50}); // 57, and fast: the block around 58 ahead as well
    EXPECT_FALSE(here->activeSelf());
    EXPECT_TRUE(east->activeSelf());
    // Column 9 lies outside the block around 57, which ends at column 8, so FarEast is live only
    // thanks to the block ahead that the 200-unit jump brings in.
    EXPECT_TRUE(farEast->activeSelf());

    // The way back points to lower x, so a block ahead would reach column 3 and not East or
    // FarEast.
    Teleport({50, 0, 50});
    EXPECT_TRUE(here->activeSelf());
    EXPECT_FALSE(east->activeSelf());
    EXPECT_FALSE(farEast->activeSelf());
    EXPECT_FALSE(outside->activeSelf());
    EXPECT_EQ(stash->LiveObjectsCount(), 1);
}

TEST_F(StashManagerTest, ALoosePropIsBackInPlaceWhenItsSectorComesBack) {
    SceneObject* bench = SceneObject::Create("Bench", city);
    bench->transform().SetPosition({60, 5, 60});
    bench->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* prop = bench->AddComponent<PseudoDynamicObject>();
    stash->UpdateObjects();
    Steps(engine, 1);
    // Knocked loose only after the first step, once the stash has filed the bench under its
    // resting place.
    prop->ReplaceOnDynamic({0, 0, 500}, Vec3::zero);
    Steps(engine, 30);
    // Guards the end of the test: had the bench not moved, finding it in place later would prove
    // nothing.
    ASSERT_GT(Vec3::Distance(bench->transform().position(), {60, 5, 60}), 1.0f);

    Teleport({250, 0, 50});
    EXPECT_FALSE(bench->activeSelf());
    Teleport({50, 0, 50});
    EXPECT_TRUE(bench->activeSelf());
    // The test adds no RigidBody itself, so this checks that none is left over from the loose
    // phase. Together with the cleared flag and the restored position, the bench is back to its
    // resting state.
    EXPECT_EQ(bench->GetComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(prop->AlreadyDynamic());
    EXPECT_NEAR(Vec3::Distance(bench->transform().position(), {60, 5, 60}), 0.0f, 1e-4f);
}

TEST_F(StashManagerTest, AfterAPlayerDeathEverythingIsStashedThenTheBlockComesBack) {
    SceneObject* here = Building("Here", {60, 0, 60});
    stash->UpdateObjects();
    Steps(engine, 1);
    // Reached through Instance because the fixture keeps no pointer to the sector manager. The
    // viewer stands still, so each following run of 110 steps covers one update: the first stashes
    // everything, the second restores the block.
    SectorManager::Instance().PlayerDieEvent();
    Steps(engine, 110);
    EXPECT_FALSE(here->activeSelf());
    Steps(engine, 110);
    EXPECT_TRUE(here->activeSelf());
}

} // namespace

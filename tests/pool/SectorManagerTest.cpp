/*
 * Drives a SectorManager through a simulated engine and checks both its answers and what it tells
 * its listeners. Make builds the viewer and the manager and records each listener call in order,
 * with its sectors sorted. Tests then move the viewer by Move, or by setting its position and
 * running Steps, and compare the recorded calls and the active list. The expected numbers rest on
 * a 10 by 10 grid of 100-unit sectors centred on the manager, where a sector is row times 10 plus
 * column, column along x and row along z.
 */
#include "PoolTestSupport.h"

#include "foundation/SectorManager.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace sky;
using pooltest::Steps;

namespace {

// Takes its argument by value, so the list of the manager or listener keeps its order while the
// copy is sorted. Used wherever a test cares which sectors are present but not in which order.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// One listener invocation. The two kinds share one vector, so a comparison of whole vectors also
// checks that activation comes before deactivation.
struct Call {
    bool activate;
    std::vector<int> sectors; // sorted
    bool operator==(const Call&) const = default;
};

// googletest finds this by argument lookup and uses it in failure messages; an activation of 47
// and 57 prints as +[47 57 ].
void PrintTo(const Call& c, std::ostream* os) {
    *os << (c.activate ? "+[" : "-[");
    for (int s : c.sectors)
        *os << s << " ";
    *os << "]";
}

class SectorManagerTest : public ::testing::Test {
protected:
    // The viewer is placed before the manager, which takes it when created.
    void Make(const Vector3& viewerAt, const Vector3& managerAt = Vec3::zero) {
        viewer = SceneObject::Create("Main Camera");
        viewer->SetTag("MainCamera");
        viewer->AddComponent<Camera>();
        viewer->transform().SetPosition(viewerAt);
        SceneObject* holder = SceneObject::Create("Sectors");
        holder->transform().SetPosition(managerAt);
        sectors = holder->AddComponent<SectorManager>();
        // The listeners are attached once the component exists, so calls records what is reported
        // from this point on. They capture the fixture, which therefore has to outlive every
        // engine frame that may call them.
        sectors->AddOnActivateListener([this](const std::vector<int>& s) {
            calls.push_back({true, Sorted(s)});
        });
        sectors->AddOnDeactivateListener([this](const std::vector<int>& s) {
            calls.push_back({false, Sorted(s)});
        });
    }
    // Moves the viewer at a constant velocity, one physics step at a time.
    void Move(const Vector3& velocity, float seconds) {
        const float dt = engine.settings().fixedDeltaTime;
        // Adding 0.5 before the cast rounds to the nearest whole step. Without it a quotient that
        // lands just under an integer would lose a step; with a step of 0.02 s, 5 s must give 250
        // steps and not 249.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
            // The position changes before the frame runs, so an update in that frame already sees
            // the new place.
            viewer->transform().SetPosition(viewer->transform().position() + velocity * dt);
            engine.Frame(dt);
        }
    }
    // Listener calls that carried sectors.
    std::vector<Call> NonEmptyCalls() const {
        // The manager may also report an empty list, as the player death test expects, and tests
        // about movement should not depend on that.
        std::vector<Call> out;
        for (const auto& c : calls)
            if (!c.sectors.empty()) out.push_back(c);
        return out;
    }

    // Declared first, so it exists before Make creates scene objects. The two pointers below are
    // only references for the tests; the fixture deletes neither.
    Engine engine;
    SceneObject* viewer = nullptr;
    SectorManager* sectors = nullptr;
    std::vector<Call> calls;
};

TEST_F(SectorManagerTest, SectorOfAPosition) {
    Make({50, 0, 50});
    struct Case {
        Vector3 position;
        int sector;
        bool logged;
    };
    // The column is (x + 500) / 100 rounded down: -400.1 gives 0.999 and column 0, -399.9 gives
    // 1.001 and column 1. For (-450, 450) column 0 and row 9 make 90. Height plays no part. The
    // upper edge is excluded, so exactly 500 yields -1, but without the error that positions
    // beyond the edge, NaN and infinity log.
    for (const Case& c :
         {Case{{-500, 0, -500}, 0, false}, Case{{-400.1f, 0, -500}, 0, false},
          Case{{-399.9f, 0, -500}, 1, false}, Case{{0, 0, 0}, 55, false}, Case{{0, 75, 0}, 55, false},
          Case{{-450, 0, 450}, 90, false}, Case{{500, 0, 0}, -1, false}, Case{{501, 0, 0}, -1, true},
          Case{{0, 0, -500.5f}, -1, true}, Case{{std::nanf(""), 0, 0}, -1, true},
          Case{{0, 0, std::numeric_limits<float>::infinity()}, -1, true}}) {
        LogCapture log;
        EXPECT_EQ(sectors->GetSector(c.position, "Probe"), c.sector)
            << c.position.x << ", " << c.position.y << ", " << c.position.z;
        EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1 : 0);
    }
    // A fresh capture is needed because those in the loop ended with each case. The text carries
    // the position with two decimals and the name passed by the caller.
    LogCapture log;
    sectors->GetSector({501, 0, 0}, "Probe");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Out of sector net for Position: (501.00, 0.00, 0.00) Probe"));
}

// Positions are taken relative to the manager: x = 500 is -500 from 1000 and opens column 0, while
// 499 is one unit off the grid. Centres add the manager's position back, 1000 - 450 = 550, and
// take its height of 20.
TEST_F(SectorManagerTest, TheGridIsCentredOnTheManager) {
    Make({1050, 0, 50}, {1000, 20, 0});
    EXPECT_EQ(sectors->GetSector({500, 0, -500}), 0);
    EXPECT_EQ(sectors->GetSector({1000, 0, 0}), 55);
    EXPECT_EQ(sectors->GetSector({499, 0, 0}), -1);
    EXPECT_EQ(sectors->GetSectorCenter(0), Vector3(550, 20, -450));
    EXPECT_EQ(sectors->ViewerSector(), 55);
}

TEST_F(SectorManagerTest, SectorCoordinatesAndCentres) {
    Make({50, 0, 50});
    int x = -1, z = -1;
    sectors->GetSectorCoords(57, x, z);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(z, 5);
    EXPECT_EQ(sectors->SectorByCoords(7, 5), 57);
    // Coordinates have to be checked before they are combined: 0 * 10 + 10 would otherwise name
    // sector 10, which is really column 0 of row 1.
    EXPECT_EQ(sectors->SectorByCoords(10, 0), -1);
    EXPECT_EQ(sectors->SectorByCoords(0, -1), -1);
    EXPECT_EQ(sectors->GetSectorCenter(55), Vector3(50, 0, 50));
    EXPECT_EQ(sectors->GetSectorCenter(0), Vector3(-450, 0, -450));
    EXPECT_FLOAT_EQ(sectors->SectorCount(), 100.0f);
}

// Compares without sorting, because the order is part of the contract: columns from low to high x,
// rows rising within each, and the centre moved to the end. Corner 0 keeps 3 neighbours and edge
// sector 5 keeps 5. A centre outside 0 to 99 yields an empty block.
TEST_F(SectorManagerTest, BlockAroundASectorIsClippedWithTheCentreLast) {
    Make({50, 0, 50});
    struct Case {
        int centre;
        std::vector<int> block;
    };
    for (const Case& c :
         {Case{0, {10, 1, 11, 0}}, Case{55, {44, 54, 64, 45, 65, 46, 56, 66, 55}},
          Case{5, {4, 14, 15, 6, 16, 5}}, Case{99, {88, 98, 89, 99}}, Case{100, {}}, Case{-1, {}}})
        EXPECT_EQ(sectors->GetAroundSectors(c.centre), c.block) << c.centre;
}

// Distances are in sectors, not world units: 0 and 11 lie one column and one row apart, hence the
// square root of 2, and 0 to 99 is nine each way, about 12.73.
TEST_F(SectorManagerTest, DistanceInSectorsIsEuclideanOverGridCoordinates) {
    Make({50, 0, 50});
    EXPECT_NEAR(sectors->DistanceInSectors(0, 11), 1.41421f, 1e-4f);
    EXPECT_FLOAT_EQ(sectors->DistanceInSectors(0, 9), 9.0f);
    EXPECT_FLOAT_EQ(sectors->DistanceInSectors(0, 99), std::hypot(9.0f, 9.0f));
    EXPECT_FLOAT_EQ(sectors->DistanceInSectors(55, 55), 0.0f);
}

TEST_F(SectorManagerTest, StartsWithTheBlockAroundTheViewerWithoutCallingAnyone) {
    Make({50, 0, 50});
    EXPECT_EQ(sectors->ViewerSector(), 55);
    EXPECT_EQ(Sorted(sectors->ActiveSectors()), (std::vector<int>{44, 45, 46, 54, 55, 56, 64, 65, 66}));
    EXPECT_EQ(sectors->GetAllActiveSectors().back(), 55);
    // x and z of 140 fall in column and row 6, sector 66 at the corner of the block; x = 250 is
    // column 7, one past it.
    EXPECT_TRUE(sectors->IsInActiveSector({140, 0, 140}));
    EXPECT_FALSE(sectors->IsInActiveSector({250, 0, 50}));
    std::vector<int> list{7};
    sectors->GetAllActiveSectorsNonAlloc(list);
    // Ten entries join the 7 already there, one more than the nine in ActiveSectors, so the two
    // lists must not be taken to have equal length.
    EXPECT_EQ(list.size(), 11u) << "appends after what the caller had";
    EXPECT_EQ(list.front(), 7);
    EXPECT_TRUE(calls.empty());
}

// The viewer stands in sector 88, whose block of nine still fits the grid. If speed were measured
// from the origin on the first update, this position would read as a huge jump and bring in extra
// sectors and a shorter period.
TEST_F(SectorManagerTest, AViewerFarFromTheOriginShowsNoSpeedOnTheFirstUpdate) {
    Make({320, 0, 330});
    Steps(engine, 1);
    EXPECT_EQ(sectors->DynamicCenterVelocity(), Vec3::zero);
    EXPECT_FALSE(sectors->IsExtraSectors());
    EXPECT_FLOAT_EQ(sectors->DynamicSectorSize(), 100.0f);
    EXPECT_EQ(sectors->ActiveSectors().size(), 9u);
    EXPECT_FLOAT_EQ(sectors->UpdatePeriod(), 2.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SectorManagerTest, AStillViewerKeepsItsBlockAndNobodyIsCalled) {
    Make({50, 0, 50});
    // The whole trip is 0.8 units, so the viewer stays in 55. The velocity must read exactly zero,
    // not 0.04, which keeps the period at its full 2 s.
    Move({0.04f, 0, 0}, 20.0f); // below the still threshold
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sectors->DynamicCenterVelocity(), Vec3::zero);
    EXPECT_FLOAT_EQ(sectors->UpdatePeriod(), 2.0f);
}

TEST_F(SectorManagerTest, ASlowCrossingActivatesTheNewColumnAndDeactivatesTheOldOne) {
    Make({80, 0, 50});
    Move({5, 0, 0}, 10.0f); // crosses into sector 56 at x = 100
    EXPECT_EQ(sectors->ViewerSector(), 56);
    // The viewer ends at x = 130. Only the difference between the old and new blocks is reported,
    // and the new column is switched on before the old one goes off; the two shared columns are
    // not mentioned.
    EXPECT_EQ(NonEmptyCalls(), (std::vector<Call>{{true, {47, 57, 67}}, {false, {44, 54, 64}}}));
    EXPECT_EQ(Sorted(sectors->ActiveSectors()), (std::vector<int>{45, 46, 47, 55, 56, 57, 65, 66, 67}));
    // 5 units/s shortens the period to 2 / (5 x 0.2 + 1); the speed is measured over the throttle's
    // time, which carries the previous run's overshoot, so it reads a little low.
    EXPECT_NEAR(sectors->UpdatePeriod(), 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(sectors->DynamicSectorSize(), 100.0f);
}

// The viewer travels 4.5 s inside 54 before it crosses, yet one pair of calls is expected, so the
// look-ahead shows up on entering a sector. The blocks around 55 and 56 share six sectors, which
// leaves 9 + 9 - 6 = 12, each listed once. The period is 2 / (20 x 0.2 + 1) = 0.4.
TEST_F(SectorManagerTest, AFastViewerGetsTheBlockAheadAsWell) {
    Make({-90, 0, 50});
    Move({20, 0, 0}, 5.0f); // enters sector 55 at x = 0
    ASSERT_EQ(sectors->ViewerSector(), 55);
    EXPECT_EQ(Sorted(sectors->ActiveSectors()),
              (std::vector<int>{44, 45, 46, 47, 54, 55, 56, 57, 64, 65, 66, 67}));
    EXPECT_TRUE(sectors->IsExtraSectors());
    EXPECT_FLOAT_EQ(sectors->DynamicSectorSize(), 200.0f);
    EXPECT_NEAR(sectors->UpdatePeriod(), 0.4f, 0.02f);
    // Entering 55 from 54 with the block around 56 ahead: 46, 47 and the rest of the new columns come alive,
    // the column at 43 goes.
    EXPECT_EQ(NonEmptyCalls(), (std::vector<Call>{{true, {46, 47, 56, 57, 66, 67}}, {false, {43, 53, 63}}}));
}

TEST_F(SectorManagerTest, ADiagonalFastViewerLooksAheadDiagonally) {
    Make({-90, 0, -90});
    Move({20, 0, 20}, 5.0f);
    ASSERT_EQ(sectors->ViewerSector(), 55);
    const std::vector<int> active = Sorted(sectors->ActiveSectors());
    // The blocks around 55 and 66 overlap in four sectors.
    EXPECT_EQ(active.size(), 14u);
    // 77 belongs only to the block around 66, so it proves the diagonal look-ahead; 47 would
    // appear if the manager looked straight along x to 56.
    EXPECT_TRUE(std::binary_search(active.begin(), active.end(), 77));
    EXPECT_FALSE(std::binary_search(active.begin(), active.end(), 47));
}

TEST_F(SectorManagerTest, APlayerDeathDeactivatesEverythingThenRebuildsTheBlock) {
    Make({50, 0, 50});
    Steps(engine, 1); // the first update
    calls.clear();
    sectors->PlayerDieEvent();
    // The count has to outlast one period but not two: a second update would already rebuild the
    // block and spoil the check for an empty list.
    Steps(engine, 110); // the next update, 2 s later
    EXPECT_EQ(calls, (std::vector<Call>{{false, {44, 45, 46, 54, 55, 56, 64, 65, 66}}}));
    EXPECT_TRUE(sectors->ActiveSectors().empty());
    calls.clear();
    Steps(engine, 100);
    // Compares the raw calls, so the empty deactivation counts too. Listeners must cope with an
    // empty list.
    EXPECT_EQ(calls, (std::vector<Call>{{true, {44, 45, 46, 54, 55, 56, 64, 65, 66}}, {false, {}}}));
    EXPECT_EQ(sectors->ActiveSectors().size(), 9u);
}

TEST_F(SectorManagerTest, AViewerOutsideTheGridCountsOutsidePositionsAsActive) {
    Make({50, 0, 50});
    LogCapture log;
    // Moved before the first step, so the block built around 55 at creation is still active and
    // has to be switched off as a whole.
    viewer->transform().SetPosition({700, 0, 0});
    Steps(engine, 1);
    EXPECT_EQ(sectors->ViewerSector(), -1);
    EXPECT_TRUE(sectors->ActiveSectors().empty());
    // Both this position and the viewer map to -1, and a position counts as active when it shares
    // the viewer's sector even though the active list is empty.
    EXPECT_TRUE(sectors->IsInActiveSector({900, 0, 0}));
    EXPECT_FALSE(sectors->IsInActiveSector({50, 0, 50}));
    EXPECT_EQ(NonEmptyCalls(), (std::vector<Call>{{false, {44, 45, 46, 54, 55, 56, 64, 65, 66}}}));
}

// Uses no fixture, because Make would create a manager. The explicit failure after the call is
// needed: without it, a call that returned normally would let the test pass.
TEST(SectorManagerInstanceTest, FailsWithoutALiveManager) {
    Engine engine;
    try {
        SectorManager::Instance();
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "SectorManager is not initialized");
    }
}

} // namespace

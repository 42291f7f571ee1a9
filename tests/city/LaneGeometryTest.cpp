/*
 * Checks TrafficManager's lane geometry and routing on small maps whose expected coordinates can
 * be worked out by hand. MapBuilder hands out point indices, and CalcTargetPoint or its sidewalk
 * twin turns two points and a lane number into the start and end kept by the fixture. GetNextRoute
 * then moves a from/to/lane triple one point onward. The last tests cover filing points by sector,
 * looking up the closest one, and what is reported when no map is set. Route choices are random,
 * so those tests repeat the call and gather the outcomes.
 */
#include "CityFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace sky;
using citytest::MapBuilder;

namespace {

class LaneTest : public citytest::TrafficScene {
protected:
    void SetUp() override {
        TrafficScene::SetUp();
        // This is the 1 in the crossroad sum further down: a two-lane crossroad holds traffic back
        // 2 x (3 + 1) = 8 m.
        traffic->OffsetFromCrossRoadPoint = 1.0f;
        // A fixed seed keeps the random route and lane picks repeatable, which the comparisons of
        // collected sets rely on.
        Random::InitState(3);
    }
    // Each call overwrites start and end, so the results of one lane must be checked before the
    // next is computed.
    void Road(const MapBuilder& m, int from, int to, int line) {
        traffic->CalcTargetPoint(*m.map, m[from], m[to], line, start, end);
    }
    void Sidewalk(const MapBuilder& m, int from, int to, int line) {
        traffic->CalcTargetSidewalkPoint(*m.map, m[from], m[to], line, start, end);
    }
    void ExpectNear(const Vector3& got, const Vector3& want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    Vector3 start{0.0f}, end{0.0f};
};

// With a spacer of 1 and lanes 3 wide, lane 1 is centred at 1 + 1.5 = 2.5 and lane 2 at 1 + 3 +
// 1.5 = 5.5. Seen from c the right-hand side is -x, hence the changed sign.
TEST_F(LaneTest, StraightLanesLieBesideTheCentreLineAboveIt) {
    MapBuilder m;
    const int a = m.Point({0, 0, 0}, 2), b = m.Point({0, 0, 40}, 2), c = m.Point({0, 0, 80}, 2);
    m.Chain({a, b, c}, 1.0f);
    Road(m, a, b, 1);
    ExpectNear(start, {2.5f, 0.5f, 0});
    ExpectNear(end, {2.5f, 0.5f, 40});
    Road(m, a, b, 2);
    ExpectNear(start, {5.5f, 0.5f, 0});
    ExpectNear(end, {5.5f, 0.5f, 40});
    // The other direction keeps to its own right.
    Road(m, c, b, 1);
    ExpectNear(start, {-2.5f, 0.5f, 80});
    ExpectNear(end, {-2.5f, 0.5f, 40});
    // Spacers that differ by direction are averaged.
    m.map->Item(a).links[0].SpacerLineWidth = 3.0f;
    // Only a's link to b was widened, so the mean is (3 + 1) / 2 = 2. Points a and c share no
    // link, and the width between them is 0.
    EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(*m.map, m[a], m[b]), 2.0f);
    EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(*m.map, m[a], m[c]), 0.0f);
}

TEST_F(LaneTest, LanesStopShortOfACrossroadByTheirLanes) {
    // x is a four-way crossroad with two lanes; a and b are plain two-link points.
    MapBuilder m;
    const int a = m.Point({0, 0, 0}, 2), b = m.Point({0, 0, 40}, 2), x = m.Point({0, 0, 80}, 2);
    const int n = m.Point({0, 0, 120}), e = m.Point({40, 0, 80}), w = m.Point({-40, 0, 80});
    // This extra point gives a its second link. The test needs a to be a plain point in the middle
    // of a road, where lanes run right up to it.
    const int south = m.Point({0, 0, -40});
    m.Chain({south, a, b, x, n});
    m.Link(x, e);
    m.Link(x, w);
    Road(m, b, x, 1);
    EXPECT_NEAR(end.z, 80 - 8, 1e-4f); // 2 lanes x (3 + 1)
    EXPECT_NEAR(start.z, 40, 1e-4f);
    Road(m, x, n, 1);
    EXPECT_NEAR(start.z, 80 + 8, 1e-4f);
    Road(m, a, b, 1);
    EXPECT_NEAR(start.z, 0, 1e-4f);
    EXPECT_NEAR(end.z, 40, 1e-4f);
}

// At a right-angle turn the offset runs along the bisector, so it must grow by 1 / cos 45° =
// sqrt(2) to stay 1.5 m from both legs. LineNormal returns that factor through its last argument.
TEST_F(LaneTest, ABendStretchesTheLaneOffsetButNotTheSpacer) {
    // a -> b heading +z, then a right-angle turn at b towards +x.
    MapBuilder m;
    const int a = m.Point({0, 0, 0}), b = m.Point({0, 0, 40}), c = m.Point({40, 0, 40});
    m.Chain({a, b, c});
    float r = 0;
    const Vector3 normal = TrafficManager::LineNormal(*m.map, m[b], m[a], r);
    EXPECT_NEAR(r, std::sqrt(2.0f), 1e-5f);
    ExpectNear(normal, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)});
    Road(m, a, b, 1);
    // 1.5 x sqrt(2) along the bisector: 1.5 m from both legs, on the inside of the turn.
    ExpectNear(end, {1.5f, 0.5f, 38.5f});
    // Both directions get the same width so that their average is exactly 1. The expected end then
    // moves by one plain unit along the bisector, with no sqrt(2) factor.
    m.map->Item(b).links[0].SpacerLineWidth = m.map->Item(a).links[0].SpacerLineWidth = 1.0f;
    Road(m, a, b, 1);
    const float bisector = std::sqrt(0.5f);
    ExpectNear(end, Vector3(1.5f, 0.5f, 38.5f) + Vector3(bisector, 0, -bisector));
}

// Sidewalk lanes are 0.3 wide: lane 1 is centred at 0.15 and lane 2 at 0.3 + 0.15 = 0.45. Their
// height is 0, where road lanes have 0.5.
TEST_F(LaneTest, SidewalkLanesAreNarrowAndOnTheGround) {
    MapBuilder m;
    const int a = m.Point({0, 0, 0}, 2), b = m.Point({0, 0, 40}, 2);
    m.Link(a, b);
    Sidewalk(m, a, b, 1);
    ExpectNear(start, {0.15f, 0, 0});
    ExpectNear(end, {0.15f, 0, 40});
    Sidewalk(m, a, b, 2);
    ExpectNear(end, {0.45f, 0, 40});
}

TEST_F(LaneTest, NextRouteGoesOnThroughBendsBackFromDeadEndsAndNeverBackAtCrossroads) {
    MapBuilder m;
    //  d - a - x - e       x: crossroad, also linked to n
    //          |
    //          n
    const int d = m.Point({-80, 0, 0}), a = m.Point({-40, 0, 0}), x = m.Point({0, 0, 0}, 2);
    const int e = m.Point({40, 0, 0}, 2), n = m.Point({0, 0, 40}, 2);
    m.Chain({d, a, x, e});
    m.Link(x, n);
    for (int i = 0; i < 20; ++i) {
        const RoadMapPoint* from = &m[d];
        const RoadMapPoint* to = &m[a];
        int line = 1;
        // The route is advanced in place: the old target becomes the new start, and a new target
        // is chosen from its links.
        traffic->GetNextRoute(*m.map, from, to, line);
        EXPECT_EQ(from, &m[a]);
        EXPECT_EQ(to, &m[x]); // a has two links: always on

        from = &m[a];
        to = &m[d];
        traffic->GetNextRoute(*m.map, from, to, line);
        EXPECT_EQ(to, &m[a]); // d is a dead end: back
    }
    std::set<const RoadMapPoint*> reached;
    std::set<int> lanes;
    for (int i = 0; i < 200; ++i) {
        const RoadMapPoint* from = &m[a];
        const RoadMapPoint* to = &m[x];
        int line = 1;
        traffic->GetNextRoute(*m.map, from, to, line);
        EXPECT_NE(to, &m[a]);
        reached.insert(to);
        lanes.insert(line); // leaving a crossroad: any lane of the next point
    }
    // Both exits must turn up and the way back must not. Since e and n have two lanes each, lane 2
    // has to appear even though the car arrived in lane 1.
    EXPECT_EQ(reached, (std::set<const RoadMapPoint*>{&m[e], &m[n]}));
    EXPECT_EQ(lanes, (std::set<int>{1, 2}));
}

TEST_F(LaneTest, LaneIsKeptOrNarrowedThroughAPlainPoint) {
    MapBuilder m;
    const int p = m.Point({0, 0, 0}, 2), q = m.Point({0, 0, 40}, 1), r = m.Point({0, 0, 80}, 1);
    const int s = m.Point({0, 0, 120}, 2);
    m.Chain({p, q, r, s});
    const RoadMapPoint* from = &m[p];
    const RoadMapPoint* to = &m[q];
    int line = 2;
    traffic->GetNextRoute(*m.map, from, to, line);
    // Point q has a single lane, so lane 2 of the road being left is brought down to 1.
    EXPECT_EQ(line, 1);
    // Into a point with more lanes than the one left: a fresh lane of the wider road.
    std::set<int> lanes;
    for (int i = 0; i < 50; ++i) {
        from = &m[q];
        to = &m[r];
        line = 1;
        traffic->GetNextRoute(*m.map, from, to, line);
        ASSERT_EQ(to, &m[s]);
        lanes.insert(line);
    }
    EXPECT_EQ(lanes, (std::set<int>{1, 2}));
}

TEST_F(LaneTest, PointsAreFiledBySectorAndTheClosestIsFoundInOrder) {
    MapBuilder m;
    // Two points equally near (20, 0, 10) in sector 55, one across the border into sector 45.
    const int first = m.Point({10, 0, 10}), second = m.Point({30, 0, 10}), across = m.Point({20, 0, -1});
    m.Point({700, 0, 0}); // outside the grid
    // The literal 3 is the index of the point outside the grid, the fourth one added.
    m.Chain({first, second, across, 3});
    traffic->m_RoadMapPedestrian = m.map;
    LogCapture log;
    traffic->AddPoints(traffic->sectorToSidewalkPoints, *m.map);
    EXPECT_EQ(traffic->sectorToSidewalkPoints[55].size(), 2u);
    EXPECT_EQ(traffic->sectorToSidewalkPoints[45].size(), 1u);
    // A point beyond the grid is still filed, under sector -1, and accounts for the single error
    // in the log.
    EXPECT_EQ(traffic->sectorToSidewalkPoints[-1].size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // first and second are both 10 m away; the tie goes to the one added earlier, in the sector
    // lookup and in the full search alike.
    EXPECT_EQ(traffic->FindClosestPedestrianPoint({20, 0, 10}), &m[first]);
    EXPECT_EQ(traffic->FindClosestPedestrianPointFullSearch({20, 0, 10}), &m[first]);
    // (20, 0, 0.5) is 1.5 from `across` but inside sector 55, which only has the far two.
    EXPECT_EQ(traffic->FindClosestPedestrianPoint({20, 0, 0.5f}), &m[first]);
    // The full search ignores sector borders, so it finds the point 1.5 m away that the sector
    // lookup above passes over for one nearly 14 m off.
    EXPECT_EQ(traffic->FindClosestPedestrianPointFullSearch({20, 0, 0.5f}), &m[across]);
    EXPECT_EQ(traffic->FindClosestPedestrianPoint({250, 0, 250}), nullptr); // a sector without points
    EXPECT_EQ(traffic->FindClosestRoadPointFullSearch({0, 0, 0}), nullptr); // no vehicle map

    for (int i = 0; i < 20; ++i) {
        const RoadMapPoint* next = TrafficManager::BestDestinationPoint(*m.map, m[second]);
        EXPECT_TRUE(next == &m[first] || next == &m[across]);
    }
    RoadMapPoint alone;
    EXPECT_EQ(TrafficManager::BestDestinationPoint(*m.map, alone), nullptr);
}

TEST_F(LaneTest, MissingMapsAreReportedAtTheDeferredSetUpAndFindNothing) {
    LogCapture log;
    // Runs a little past the deferred delay, because the missing maps are reported by that later
    // set-up.
    engine.Run(TrafficManager::DeferredInitDelay + 0.1f, 0.1f);
    EXPECT_TRUE(traffic->Awaked());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing SerializedMapForVehicle"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing SerializedMapForPedestrian"));
    EXPECT_TRUE(traffic->sectorToRoadPoints.empty());
    EXPECT_EQ(traffic->FindClosestRoadPointFullSearch({}), nullptr);
    EXPECT_EQ(traffic->FindClosestPedestrianPointFullSearch({}), nullptr);
    EXPECT_EQ(traffic->FindClosestPedestrianPoint({}), nullptr);
}

} // namespace

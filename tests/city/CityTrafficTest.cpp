#include "city/CivilianWeightObject.h"
#include "city/RoadMap.h"
#include "city/TrafficManager.h"
#include "city/VehicleDriversWeight.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sky;

namespace {

// The maps the build baked from the city's nodes hold the invariants the lane queries rely on.
TEST(CityRoadMapsTest, BakedMapsAreMutualShortAndLinkedEverywhere) {
    for (bool pedestrian : {false, true}) {
        SCOPED_TRACE(pedestrian ? "sidewalks" : "roads");
        std::shared_ptr<const RoadMap> map = content::CityRoadMap(pedestrian);
        ASSERT_NE(map, nullptr);
        EXPECT_GT(map->Count(), pedestrian ? 400 : 81);
        int crossroads = 0, bends = 0;
        for (int i = 0; i < map->Count(); ++i) {
            const RoadMapPoint& p = map->Item(i);
            ASSERT_FALSE(p.links.empty()) << i;
            crossroads += p.links.size() >= 3;
            for (const RoadMapLink& l : p.links) {
                const RoadMapPoint& t = map->Target(l);
                EXPECT_LE(glm::length(t.Point - p.Point), TrafficManager::NodesMaxDistance) << i;
                const RoadMapLink* back = nullptr;
                for (const RoadMapLink& b : t.links)
                    if (&map->Target(b) == &p) back = &b;
                ASSERT_NE(back, nullptr) << i << " -> " << l.index;
                EXPECT_EQ(back->SpacerLineWidth, l.SpacerLineWidth);
            }
            if (p.links.size() == 2) {
                const sky::Vector3 a = map->Target(p.links[0]).Point - p.Point;
                const sky::Vector3 b = map->Target(p.links[1]).Point - p.Point;
                bends += std::abs(glm::dot(a, b)) < 1e-3f;
            }
        }
        // A right-angle bend at each corner of the city; every other crossroad or block corner meets 3+.
        EXPECT_EQ(crossroads, pedestrian ? 400 - 4 : 81 - 4); // every block corner but the city's four
        EXPECT_EQ(bends, 4);
    }
    // The avenues carry two lanes and the crossroads the speed limits; the baker's points have none.
    std::shared_ptr<const RoadMap> roads = content::CityRoadMap(false);
    int avenuePoints = 0, limited = 0;
    for (int i = 0; i < roads->Count(); ++i) {
        avenuePoints += roads->Item(i).LineCount == 2;
        limited += roads->Item(i).SpeedLimit < std::numeric_limits<float>::max();
    }
    EXPECT_EQ(limited, 81);
    EXPECT_GT(avenuePoints, 17);
}

class CityTrafficTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        SceneObject* root = SceneObject::Create("Game");
        root->SetActive(false);
        content::BuildCity(root);
        SceneObject* viewer = SceneObject::Create("Main Camera", root);
        viewer->SetTag("MainCamera");
        viewer->AddComponent<Camera>();
        viewer->transform().SetPosition({50, 30, 50});
        root->SetActive(true);
    }

    Engine engine;
};

TEST_F(CityTrafficTest, TheDeferredSetUpIndexesTheMapsAndGivesEverySectorAMix) {
    TrafficManager& traffic = TrafficManager::Instance();
    LogCapture log;
    engine.Run(9.9f, 0.1f);
    EXPECT_FALSE(traffic.Awaked());
    EXPECT_TRUE(traffic.sectorToSidewalkPoints.empty());
    engine.Run(0.2f, 0.1f);
    ASSERT_TRUE(traffic.Awaked());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    content::CityCounts counts = content::CountCity();
    EXPECT_EQ(counts.roadPoints, traffic.m_RoadMapCars->Count());
    EXPECT_EQ(counts.sidewalkPoints, traffic.m_RoadMapPedestrian->Count());
    EXPECT_EQ(traffic.sectorToSidewalkPoints.size(), 100u);
    EXPECT_EQ(counts.pedestrianMixSectors, 100);
    // Downtown's own marker mix is shared by the blocks around it; every mix draws a pooled civilian.
    CivilianWeightObject* downtown = nullptr;
    for (const auto& m : traffic.civilianWeightObjects)
        if (m->name() == "CivilianWeight_Downtown") downtown = m.Get();
    ASSERT_NE(downtown, nullptr);
    const int centre = SectorManager::Instance().GetSector(downtown->transform().position());
    EXPECT_EQ(traffic.sectorToPedestrianDestribution.at(centre), downtown->Distribution);
    for (const auto& [sector, mix] : traffic.sectorToPedestrianDestribution) {
        const std::string* drawn = mix->GetRandomPrefab();
        ASSERT_NE(drawn, nullptr) << sector;
        EXPECT_NE(PoolManager::Instance().FindPool(*drawn), nullptr) << *drawn;
    }
    EXPECT_EQ(traffic.VehicleDriversWeight->GetVehicleDriver("Any.Car"), "City.Driver");
}

TEST_F(CityTrafficTest, LanesOfTheCityStopShortOfItsCrossroads) {
    engine.Run(10.1f, 0.1f);
    TrafficManager& traffic = TrafficManager::Instance();
    const RoadMap& roads = *traffic.m_RoadMapCars;
    // The centre of the city is where the two avenues cross.
    const RoadMapPoint* centre = traffic.FindClosestRoadPointFullSearch({1, 0, 1});
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->Point, Vector3(0, 0, 0));
    ASSERT_EQ(centre->links.size(), 4u);
    const RoadMapPoint& next = roads.Target(centre->links[0]);
    Vector3 start, end;
    traffic.CalcTargetPoint(roads, next, *centre, 2, start, end);
    // Two lanes of 3 m plus 1 m each; lane 2 lies 1 + 1.5 x 3 from the centre line.
    EXPECT_NEAR(glm::length(glm::vec2(end.x, end.z)), std::sqrt(8.0f * 8.0f + 5.5f * 5.5f), 1e-3f);
    EXPECT_FLOAT_EQ(end.y, 0.5f);
    // A pedestrian near a block corner finds the sidewalk of that block.
    const RoadMapPoint* walk = traffic.FindClosestPedestrianPoint({10, 0, 9});
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->Point, Vector3(8.5f, 0, 8.5f));
}

TEST_F(CityTrafficTest, AnOfficerDrivesThePoliceCarAndAnOfficeWorkerTheOtherCars) {
    const VehicleDriversWeight* drivers = TrafficManager::Instance().VehicleDriversWeight.Get();
    ASSERT_NE(drivers, nullptr);
    EXPECT_EQ(drivers->GetVehicleDriver(content::VehicleTemplates::PoliceCar),
              content::CityTemplates::PoliceDriver);
    EXPECT_EQ(drivers->GetVehicleDriver(content::VehicleTemplates::Sedan), content::CityTemplates::Driver);
}

} // namespace

// The city's lane graphs and its traffic manager. The road nodes sit at the crossroads of the street grid
// (the baker splits the 100 m blocks between them); the sidewalk nodes ring every block, with crossings
// to the neighbouring blocks' corners at each crossroad.

#include "city/CivilianWeightObject.h"
#include "city/DummyDriver.h"
#include "city/Node.h"
#include "city/RoadMap.h"
#include "city/TrafficManager.h"
#include "city/VehicleDriversWeight.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/vehicles/Vehicles.h"
#include "platform/core/Engine.h"

#include <string>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

using Plan = CityPlan;

constexpr int Streets = Plan::BlocksPerSide - 1; // street lines between the blocks along each axis
constexpr int AvenueLine = Streets / 2;          // the two wide central streets, x = 0 and z = 0

// Roads: the avenues carry two lanes each way and a wider median.
constexpr int AvenueLanes = 2, StreetLanes = 1;
constexpr float AvenueSpacer = 1.0f, StreetSpacer = 0.5f;
constexpr float AvenueCrossroadLimit = 40.0f, CrossroadLimit = 30.0f, CornerLimit = 20.0f;
constexpr float OffsetFromCrossRoad = 1.0f;

// Sidewalks: a ring 1.5 m inside the street's edge (the road lanes reach 7 m from the street's centre).
constexpr float RingHalf = (Plan::BlockPitch - Plan::StreetWidth) / 2 + 1.5f;
constexpr int SidewalkLanes = 2;
constexpr float SidewalkSpacer = 0.5f;

float StreetLine(int k) {
    return -Plan::Size / 2 + static_cast<float>(k + 1) * Plan::BlockPitch;
}

Node* MakeNode(SceneObject* parent, const std::string& name, const Vector3& at, int lanes, float limit) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(at);
    Node* node = o->AddComponent<Node>();
    node->LineCount = lanes;
    node->SpeedLimit = limit;
    return node;
}

// Authors link one way; curing the graph adds the way back.
void Link(Node* a, Node* b, float spacer) {
    a->NodeLinks.push_back({b, spacer});
}

void BuildVehicleNodes(SceneObject* container) {
    Node* grid[Streets][Streets];
    for (int i = 0; i < Streets; ++i)
        for (int j = 0; j < Streets; ++j) {
            const bool avenue = i == AvenueLine || j == AvenueLine;
            const bool edgeX = i == 0 || i == Streets - 1, edgeZ = j == 0 || j == Streets - 1;
            const float limit =
                edgeX && edgeZ ? CornerLimit : (avenue ? AvenueCrossroadLimit : CrossroadLimit);
            grid[i][j] =
                MakeNode(container, "Crossroad_" + std::to_string(i) + "_" + std::to_string(j),
                         {StreetLine(i), 0, StreetLine(j)}, avenue ? AvenueLanes : StreetLanes, limit);
        }
    for (int i = 0; i < Streets; ++i)
        for (int j = 0; j < Streets; ++j) {
            // Along x the street is the one at z = line j; along z the one at x = line i.
            if (i + 1 < Streets)
                Link(grid[i][j], grid[i + 1][j], j == AvenueLine ? AvenueSpacer : StreetSpacer);
            if (j + 1 < Streets)
                Link(grid[i][j], grid[i][j + 1], i == AvenueLine ? AvenueSpacer : StreetSpacer);
        }
}

void BuildPedestrianNodes(SceneObject* container) {
    constexpr int N = Plan::BlocksPerSide;
    // corner[ix][iz][sx][sz]: the block's ring corner toward -x/+x (sx 0/1) and -z/+z (sz 0/1).
    Node* corner[N][N][2][2];
    for (int ix = 0; ix < N; ++ix)
        for (int iz = 0; iz < N; ++iz)
            for (int sx = 0; sx < 2; ++sx)
                for (int sz = 0; sz < 2; ++sz) {
                    const Vector3 at = Plan::BlockCenter(ix, iz) +
                                       Vector3(sx ? RingHalf : -RingHalf, 0, sz ? RingHalf : -RingHalf);
                    corner[ix][iz][sx][sz] =
                        MakeNode(container,
                                 "Walk_" + std::to_string(ix) + "_" + std::to_string(iz) + "_" +
                                     std::to_string(sx) + std::to_string(sz),
                                 at, SidewalkLanes, sky::Mathf::Infinity);
                }
    for (int ix = 0; ix < N; ++ix)
        for (int iz = 0; iz < N; ++iz) {
            auto c = corner[ix][iz];
            Link(c[0][0], c[1][0], SidewalkSpacer);
            Link(c[1][0], c[1][1], SidewalkSpacer);
            Link(c[1][1], c[0][1], SidewalkSpacer);
            Link(c[0][1], c[0][0], SidewalkSpacer);
            // Crossings over the street toward +x and toward +z.
            for (int s = 0; s < 2; ++s) {
                if (ix + 1 < N) Link(c[1][s], corner[ix + 1][iz][0][s], SidewalkSpacer);
                if (iz + 1 < N) Link(c[s][1], corner[ix][iz + 1][s][0], SidewalkSpacer);
            }
        }
}

// ---------------------------------------------------------------- population

namespace Civilian = CityTemplates::Civilian;

struct MarkerPlan {
    const char* name;
    int ix, iz;
    std::vector<PrefabDistribution::Chance> chances;
};

// Office workers downtown, visitors and runners round the lake, older people in the quiet north-east.
const std::vector<MarkerPlan>& Markers() {
    static const std::vector<MarkerPlan> markers = {
        {"Downtown", 5, 5, {{Civilian::Office, 60}, {Civilian::Tourist, 25}, {Civilian::Elder, 15}}},
        {"Lakeside", 2, 2, {{Civilian::Jogger, 40}, {Civilian::Tourist, 40}, {Civilian::Elder, 20}}},
        {"Harbour", 8, 2, {{Civilian::Office, 30}, {Civilian::Jogger, 20}, {Civilian::Elder, 50}}},
        {"Hillside", 3, 8, {{Civilian::Elder, 45}, {Civilian::Jogger, 35}, {Civilian::Office, 20}}},
    };
    return markers;
}

void AddWeightMarkers(SceneObject* parent) {
    for (const MarkerPlan& m : Markers()) {
        SceneObject* o = SceneObject::Create(std::string("CivilianWeight_") + m.name, parent);
        o->transform().SetPosition(Plan::BlockCenter(m.ix, m.iz));
        o->AddComponent<CivilianWeightObject>()->Distribution->Chances = m.chances;
    }
}

} // namespace

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(CityTemplates::Driver, [](SceneObject& o) {
        auto* driver = o.AddComponent<DummyDriver>();
        driver->DriverNPC = CityTemplates::Civilian::Office;
        driver->DriverModel = CityTemplates::DriverModel;
        driver->DriverVehStatusPrefab = CityTemplates::DriverSeat;
    });
    sky::Engine::RegisterTemplate(CityTemplates::PoliceDriver, [](SceneObject& o) {
        auto* driver = o.AddComponent<DummyDriver>();
        driver->DriverNPC = CityTemplates::Police;
        driver->DriverModel = CityTemplates::DriverModel;
        driver->DriverVehStatusPrefab = CityTemplates::DriverSeat;
    });
}

void BuildRoadNodes(SceneObject* parent) {
    BuildVehicleNodes(SceneObject::Create(CityRoadMaps::VehicleNodes, parent));
    BuildPedestrianNodes(SceneObject::Create(CityRoadMaps::PedestrianNodes, parent));
}

std::shared_ptr<const RoadMap> CityRoadMap(bool pedestrian) {
    // Loaded once per process: the maps never change at run time.
    static const std::shared_ptr<const RoadMap> vehicles = RoadMap::Load(CityRoadMaps::Vehicles);
    static const std::shared_ptr<const RoadMap> pedestrians = RoadMap::Load(CityRoadMaps::Pedestrians);
    return pedestrian ? pedestrians : vehicles;
}

TrafficManager* AddTraffic(SceneObject* city) {
    SceneObject* o = SceneObject::Create("TrafficManager", city);
    auto* traffic = o->AddComponent<TrafficManager>();
    traffic->OffsetFromCrossRoadPoint = OffsetFromCrossRoad;
    traffic->m_RoadMapCars = CityRoadMap(false);
    traffic->m_RoadMapPedestrian = CityRoadMap(true);
    SceneObject* markers = SceneObject::Create("CiviliansWeightPoints", o);
    AddWeightMarkers(markers);
    traffic->CiviliansWeightPoints = markers;
    auto* drivers = o->AddComponent<VehicleDriversWeight>();
    drivers->DefaultDriver = CityTemplates::Driver;
    // An officer drives the police car.
    VehicleDriversWeight::VehicleDistribution police;
    police.Vehicle = VehicleTemplates::PoliceCar;
    police.Distribution.Chances = {{CityTemplates::PoliceDriver, 100}};
    drivers->VehicleDistributions.push_back(std::move(police));
    traffic->VehicleDriversWeight = drivers;
    return traffic;
}

} // namespace content

#include "content/city/CityBuilder.h"

#include "city/BaseNPC.h"
#include "city/TrafficManager.h"
#include "content/Content.h"
#include "content/vehicles/Mechs.h"
#include "content/vehicles/Tank.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/CityObject.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PDOManager.h"
#include "foundation/PoolManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "foundation/SectorManager.h"
#include "foundation/StashManager.h"
#include "items/CollectionPickup.h"
#include "items/PickUpManager.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "quests/CollectionPickUpsManager.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

using Plan = CityPlan;

int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

// A static box whose bottom face rests at `base` height.
SceneObject* StaticBox(const std::string& name, SceneObject* parent, const Vector3& center,
                       const Vector3& size, const char* layer) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(center);
    o->SetLayer(Layer(layer));
    o->AddComponent<sky::BoxCollider>()->SetSize(size);
    return o;
}

// Stable per-cell variation, so every run builds the same city whatever the random seed.
int Vary(int ix, int iz, int k, int range) {
    return ((ix * 7 + iz * 13 + k * 5) % range + range) % range;
}

bool IsLake(int ix, int iz) {
    return ix == Plan::LakeBlockX && iz == Plan::LakeBlockZ;
}

// ---------------------------------------------------------------- ground and streets

// A metro block's slab leaves a hole over the station's pit: a ramp down to a landing 3 m below.
void AddMetroPit(SceneObject* ground, const std::string& name, const Vector3& c, float slab) {
    const float half = Plan::BlockPitch / 2, w = Plan::MetroPitHalfWidth, depth = Plan::MetroPitDepth;
    const float top = Plan::MetroRampTop, end = Plan::MetroPitEnd, bottom = Plan::MetroRampBottom;
    const float side = half - w;
    for (int sx : {-1, 1})
        StaticBox(name + "_Side" + std::to_string(sx), ground, c + Vector3(sx * (w + side / 2), -slab / 2, 0),
                  {side, slab, Plan::BlockPitch}, "Terrain");
    StaticBox(name + "_Front", ground, c + Vector3(0, -slab / 2, (top - half) / 2), {2 * w, slab, top + half},
              "Terrain");
    StaticBox(name + "_Back", ground, c + Vector3(0, -slab / 2, (end + half) / 2), {2 * w, slab, half - end},
              "Terrain");
    // The pit: its floor, and the walls between the slab's bottom and the floor.
    const float length = end - top + 2;
    StaticBox(name + "_PitFloor", ground, c + Vector3(0, -depth - 0.5f, (top + end) / 2),
              {2 * w + 2, 1, length}, "Terrain");
    for (int sx : {-1, 1})
        StaticBox(name + "_PitWall" + std::to_string(sx), ground,
                  c + Vector3(sx * (w + 0.5f), -(slab + depth) / 2, (top + end) / 2),
                  {1, depth - slab, length}, "Terrain");
    StaticBox(name + "_PitWallFront", ground, c + Vector3(0, -(slab + depth) / 2, top - 0.5f),
              {2 * w, depth - slab, 1}, "Terrain");
    StaticBox(name + "_PitWallBack", ground, c + Vector3(0, -(slab + depth) / 2, end + 0.5f),
              {2 * w, depth - slab, 1}, "Terrain");
    // The ramp, its top face from the ground at RampTop down to the landing at RampBottom.
    const float run = bottom - top, thickness = 0.5f;
    const float rampLength = std::sqrt(run * run + depth * depth);
    const Vector3 normal = Vector3(0, run, depth) / rampLength;
    SceneObject* ramp = StaticBox(name + "_Ramp", ground,
                                  c + Vector3(0, -depth / 2, (top + bottom) / 2) - normal * (thickness / 2),
                                  {2 * w, thickness, rampLength}, "Terrain");
    ramp->transform().SetRotation(sky::Quat::Euler(std::atan2(depth, run) * sky::Mathf::Rad2Deg, 0, 0));
}

// One 2-unit slab per block cell, top at 0; the lake cell is a basin with a rim under the streets.
void AddGround(SceneObject* city) {
    SceneObject* ground = SceneObject::Create("Ground", city);
    const float slab = 2.0f;
    for (int ix = 0; ix < Plan::BlocksPerSide; ++ix)
        for (int iz = 0; iz < Plan::BlocksPerSide; ++iz) {
            const Vector3 c = Plan::BlockCenter(ix, iz);
            const std::string name = "Ground_" + std::to_string(ix) + "_" + std::to_string(iz);
            if (Plan::HasMetro(ix, iz)) {
                AddMetroPit(ground, name, c, slab);
                continue;
            }
            if (!IsLake(ix, iz)) {
                StaticBox(name, ground, c + Vector3(0, -slab / 2, 0),
                          {Plan::BlockPitch, slab, Plan::BlockPitch}, "Terrain");
                continue;
            }
            const float half = Plan::StreetWidth / 2, inner = Plan::BlockPitch - Plan::StreetWidth;
            const float edge = (Plan::BlockPitch - half) / 2;
            for (int side : {-1, 1}) {
                StaticBox(name + "_RimZ", ground, c + Vector3(0, -slab / 2, side * edge),
                          {Plan::BlockPitch, slab, half}, "Terrain");
                StaticBox(name + "_RimX", ground, c + Vector3(side * edge, -slab / 2, 0), {half, slab, inner},
                          "Terrain");
            }
        }
}

// The streets run along the block borders; they carry no collider of their own (the ground does) and
// keep their footprint in their scale for the lane and sidewalk layers to build on.
void AddStreets(SceneObject* city) {
    SceneObject* streets = SceneObject::Create("Streets", city);
    for (int k = 1; k < Plan::BlocksPerSide; ++k) {
        const float line = -Plan::Size / 2 + static_cast<float>(k) * Plan::BlockPitch;
        SceneObject* alongZ = SceneObject::Create("Street_X" + std::to_string(k), streets);
        alongZ->transform().SetPosition({line, 0, 0});
        alongZ->transform().SetLocalScale({Plan::StreetWidth, 1, Plan::Size});
        SceneObject* alongX = SceneObject::Create("Street_Z" + std::to_string(k), streets);
        alongX->transform().SetPosition({0, 0, line});
        alongX->transform().SetLocalScale({Plan::Size, 1, Plan::StreetWidth});
    }
}

// ---------------------------------------------------------------- water

// The lake fills the basin of its block; the water volume is a trigger the water sensors count.
void AddLake(SceneObject* city) {
    const Vector3 c = Plan::BlockCenter(Plan::LakeBlockX, Plan::LakeBlockZ);
    const float inner = Plan::BlockPitch - Plan::StreetWidth;
    const float floor = -7.0f;
    SceneObject* lake = SceneObject::Create("Lake", city);
    StaticBox("LakeBed", lake, c + Vector3(0, floor - 1, 0), {inner, 2, inner}, "Terrain");
    // The volume's origin lies at the surface: the water sensors read the surface height there.
    const float depth = Plan::WaterSurface - floor;
    SceneObject* water =
        StaticBox("Water", lake, c + Vector3(0, Plan::WaterSurface, 0), {inner, depth, inner}, "Water");
    auto* volume = water->GetComponent<sky::BoxCollider>();
    volume->SetCenter({0, -depth / 2, 0});
    volume->SetTrigger(true);
    // The lake bed is "Water" on the navigation mesh, down to a metre under it.
    auto* area = water->AddComponent<sky::NavigationAreaVolume>();
    area->center = {0, -depth / 2 - 0.5f, 0};
    area->size = {inner, depth + 1, inner};
    area->area = sky::Navigation::GetAreaFromName("Water");
}

// ---------------------------------------------------------------- props that break loose

// A box mesh of `size` around the local origin, for pieces that collide by their own shape.
void SetBoxMesh(sky::MeshCollider* mesh, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    mesh->SetMesh(std::move(v), {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

std::shared_ptr<sky::Mesh> NamedMesh(const std::string& name) {
    auto mesh = std::make_shared<sky::Mesh>();
    mesh->name = name;
    return mesh;
}

template <class T>
T* AddProp(const std::string& name, SceneObject* parent, const Vector3& center, const Vector3& size) {
    // Placed first: the prop remembers where it stands as it is made.
    SceneObject* o = StaticBox(name, parent, center, size, "SmallDynamic");
    return o->AddComponent<T>();
}

// A garden wall of 4 × 2 pre-cut pieces of a metre, whole until something hits it hard.
void AddCompositeWall(const std::string& name, SceneObject* parent, const Vector3& center) {
    const Vector3 piece{1.0f, 1.0f, 0.3f};
    SceneObject* root = StaticBox(name, parent, center, {4.0f, 2.0f, 0.3f}, "SimpleStaticObject");
    auto* whole = SceneObject::Create("Whole", root);
    whole->AddComponent<Wall>();
    whole->AddComponent<sky::MeshFilter>()->sharedMesh = NamedMesh("GardenWall");
    whole->AddComponent<sky::MeshRenderer>();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            SceneObject* f =
                SceneObject::Create("Piece_" + std::to_string(x) + "_" + std::to_string(y), root);
            f->SetLayer(Layer("SmallDynamic"));
            f->transform().SetLocalPosition(
                {static_cast<float>(x) - 1.5f, static_cast<float>(y) - 0.5f, 0.0f});
            SetBoxMesh(f->AddComponent<sky::MeshCollider>(), piece);
            f->AddComponent<sky::MeshRenderer>()->localBounds = sky::Bounds(Vector3(0.0f), piece);
            f->AddComponent<Fragment>();
        }
    auto* wall = root->AddComponent<СompositePseudoDynamicObject>();
    wall->StayImpulse = 3000.0f;
}

// Benches and bins on the sidewalks, a bus-stop sign that breaks, and a garden wall every third block.
void AddProps(SceneObject* block, const Vector3& c, const std::string& id, int ix, int iz) {
    auto* bench = AddProp<PseudoDynamicObject>("Bench_" + id, block, c + Vector3(37.0f, 0.45f, 0.0f),
                                               {0.6f, 0.9f, 2.0f});
    bench->BodyMass = 60;
    auto* bin =
        AddProp<PseudoDynamicObject>("Bin_" + id, block, c + Vector3(-37.0f, 0.5f, 3.0f), {0.6f, 1.0f, 0.6f});
    bin->BodyMass = 20;
    bin->StayImpulse = 300.0f;
    auto* sign = AddProp<SimplePseudoDynamicObject>("BusSign_" + id, block, c + Vector3(0.0f, 1.25f, 37.0f),
                                                    {0.2f, 2.5f, 0.8f});
    sign->UnBrokenMesh = NamedMesh("BusSign");
    sign->BrokenMesh = NamedMesh("BusSign_Broken");
    sign->sceneObject()->AddComponent<sky::MeshFilter>()->sharedMesh = sign->UnBrokenMesh;
    sign->sceneObject()->AddComponent<sky::MeshRenderer>();
    if (Vary(ix, iz, 3, 3) == 0) AddCompositeWall("GardenWall_" + id, block, c + Vector3(0.0f, 1.0f, -15.0f));
}

// ---------------------------------------------------------------- blocks

SceneObject* CityPiece(const std::string& name, SceneObject* parent, const Vector3& center,
                       const Vector3& size, const char* layer) {
    SceneObject* o = StaticBox(name, parent, center, size, layer);
    o->AddComponent<CityObject>();
    return o;
}

// Four towers around a cross-shaped courtyard, with lamp posts at the block's corners.
void AddBlock(SceneObject* blocks, int ix, int iz) {
    const Vector3 c = Plan::BlockCenter(ix, iz);
    const std::string id = std::to_string(ix) + "_" + std::to_string(iz);
    SceneObject* block = SceneObject::Create("Block_" + id, blocks);
    block->transform().SetPosition(c);
    const float footprint = 30.0f, offset = 20.0f;
    int k = 0;
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) {
            const float height = 12.0f + 6.0f * static_cast<float>(Vary(ix, iz, k++, 9));
            CityPiece("Building_" + id + "_" + std::to_string(k), block,
                      c + Vector3(sx * offset, height / 2, sz * offset), {footprint, height, footprint},
                      "ComplexStaticObject");
        }
    const float corner = (Plan::BlockPitch - Plan::StreetWidth) / 2 - 1.0f;
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            CityPiece("Lamp_" + id + "_" + std::to_string(k++), block,
                      c + Vector3(sx * corner, 2.0f, sz * corner), {0.3f, 4.0f, 0.3f}, "SimpleStaticObject");
    AddProps(block, c, id, ix, iz);
}

// ---------------------------------------------------------------- respawners

// Respawners start switched off: the stash switches on those of the active sectors.
ObjectRespawner* AddRespawner(SceneObject* parent, const std::string& name, const Vector3& at,
                              const char* prefab, RespawnedObjectType type) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetActive(false);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<ObjectRespawner>();
    r->ObjectPrefab = prefab;
    r->ObjectType = type;
    return r;
}

// Returns the parent of the collectible respawners.
SceneObject* AddRespawners(SceneObject* city) {
    SceneObject* spots = SceneObject::Create("Respawners", city);
    for (int ix = 0; ix < Plan::BlocksPerSide; ++ix)
        for (int iz = 0; iz < Plan::BlocksPerSide; ++iz) {
            if (IsLake(ix, iz)) continue;
            const Vector3 c = Plan::BlockCenter(ix, iz);
            const std::string id = std::to_string(ix) + "_" + std::to_string(iz);
            AddRespawner(spots, "PickupSpot_" + id, c + Vector3(0, 0.5f, 0), CityTemplates::Pickup,
                         RespawnedObjectType::Pickup);
            const float corner = (Plan::BlockPitch - Plan::StreetWidth) / 2 - 3.0f;
            if (Vary(ix, iz, 0, 3) == 0) {
                // A gang member on the sidewalk at the block's corner, every few blocks, with a pistol, a
                // rifle or a bat; some stay hostile.
                const char* gang[3] = {CityTemplates::Guard, CityTemplates::Gang::Rifle,
                                       CityTemplates::Gang::Bat};
                ObjectRespawner* guard =
                    AddRespawner(spots, "GuardSpot_" + id, c + Vector3(corner, 0, corner),
                                 gang[Vary(ix, iz, 5, 3)], RespawnedObjectType::Entity);
                guard->SpawnGuardNpc = Vary(ix, iz, 1, 2) == 0;
            } else if (Vary(ix, iz, 6, 4) == 0) {
                // A police officer on patrol at the opposite corner of some of the other blocks.
                AddRespawner(spots, "PoliceSpot_" + id, c + Vector3(-corner, 0, -corner),
                             CityTemplates::Police, RespawnedObjectType::Entity);
            }
            // Two people standing about on the sidewalk of every other block.
            if (Vary(ix, iz, 2, 2) == 0) {
                const float side = (Plan::BlockPitch - Plan::StreetWidth) / 2 - 1.5f;
                for (int k = 0; k < 2; ++k)
                    AddRespawner(spots, "CivilianSpot_" + id + "_" + std::to_string(k),
                                 c + Vector3(k == 0 ? -side : side, 0, k == 0 ? 12.0f : -12.0f),
                                 CityTemplates::Civilian::All[Vary(ix, iz, 3 + k, 4)],
                                 RespawnedObjectType::Entity);
            }
        }
    // Two weapons lying in the open, taken again by whoever comes by after the respawn time.
    const int weaponCells[2][2] = {{3, 3}, {6, 6}};
    for (int i = 0; i < 2; ++i)
        AddRespawner(spots, std::string("WeaponSpot_") + std::to_string(i),
                     Plan::BlockCenter(weaponCells[i][0], weaponCells[i][1]) + Vector3(-5, 0.5f, 0),
                     CityTemplates::WeaponPickup[i], RespawnedObjectType::Pickup);
    // Three collectibles of each kind, hidden in the courtyards of far-apart blocks.
    SceneObject* collections = SceneObject::Create("Collections", city);
    const int cells[9][2] = {{8, 1}, {0, 5}, {4, 9}, {1, 8}, {9, 4}, {5, 0}, {8, 8}, {2, 3}, {6, 2}};
    for (int i = 0; i < 9; ++i)
        AddRespawner(collections, std::string("CollectibleSpot_") + std::to_string(i),
                     Plan::BlockCenter(cells[i][0], cells[i][1]) + Vector3(5, 0.5f, 0),
                     CityTemplates::Collectible[i / 3], RespawnedObjectType::CollectionItem);
    return collections;
}

} // namespace

SceneObject* BuildCity(SceneObject* root) {
    if (!root) root = SceneObject::Create("City");
    // The scene may bring its own pool manager, still asleep under an inactive root.
    if (!PoolManager::HasInstance() && !sky::FindObjectOfType<PoolManager>(true))
        SceneObject::Create("PoolManager", root)->AddComponent<PoolManager>();
    SceneObject::Create("SectorManager", root)->AddComponent<SectorManager>(); // centred on the origin
    AddPickUpManager(root);

    AddGround(root);
    AddStreets(root);
    AddLake(root);
    SceneObject* blocks = SceneObject::Create("Blocks", root);
    for (int ix = 0; ix < Plan::BlocksPerSide; ++ix)
        for (int iz = 0; iz < Plan::BlocksPerSide; ++iz)
            if (!IsLake(ix, iz)) AddBlock(blocks, ix, iz);
    AddCollectionManager(root, AddRespawners(root));
    // One shared speed cap for the props registered with it.
    SceneObject::Create("PDOManager", root)
        ->AddComponent<PDOManager>()
        ->m_PdoConfigs.push_back(std::make_shared<PdoConfiguration>());
    AddParkedVehicles(root);
    AddParkedMechs(root);
    AddGarage(root);
    AddHelipad(root);
    AddTankSpot(root);
    AddTrafficLights(root, *AddTraffic(root));

    // The stash starts after the build, so the list is complete by then.
    auto* stash = SceneObject::Create("StashManager", root)->AddComponent<StashManager>();
    stash->RootCity = root;
    stash->UpdateObjects();
    return root;
}

sky::NavigationBakeSettings CityNavigationSettings() {
    sky::NavigationBakeSettings s;
    s.agentRadius = 0.5f;
    s.agentHeight = 2.0f;
    s.agentClimb = 0.4f;
    s.agentSlope = 45.0f;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    s.tileSize = 64;
    return s;
}

CityCounts CountCity() {
    CityCounts counts;
    if (SectorManager::HasInstance()) {
        std::set<int> active;
        for (int s : SectorManager::Instance().GetAllActiveSectors())
            if (s >= 0) active.insert(s);
        counts.activeSectors = static_cast<int>(active.size());
    }
    if (StashManager* stash = StashManager::Instance()) {
        counts.stashedObjects = stash->ManagedObjectsCount();
        counts.liveStashedObjects = stash->LiveObjectsCount();
    }
    for (const BaseNPC* npc : sky::FindObjectsOfType<BaseNPC>()) {
        ++counts.people;
        counts.fighting += npc->CurrentControllerType() == BaseNPC::NPCControllerType::Smart;
    }
    if (TrafficManager* traffic = TrafficManager::Find()) {
        for (const auto& [sector, points] : traffic->sectorToRoadPoints)
            counts.roadPoints += static_cast<int>(points.size());
        for (const auto& [sector, points] : traffic->sectorToSidewalkPoints)
            counts.sidewalkPoints += static_cast<int>(points.size());
        counts.pedestrianMixSectors = static_cast<int>(traffic->sectorToPedestrianDestribution.size());
    }
    counts.vehicles = static_cast<int>(sky::FindObjectsOfType<DrivableVehicle>().size());
    return counts;
}

} // namespace content

// What drives the city's traffic: the traffic car driver with its look-ahead box and engine sound, the
// seated driver's model and hit box, and the traffic lights at the crossroads.

#include "city/DriverStatus.h"
#include "city/RoadMap.h"
#include "city/TrafficDriver.h"
#include "city/TrafficLight.h"
#include "city/TrafficManager.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

#include <algorithm>
#include <string>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

// Seconds of each colour as authored; the sweep shows red and green twice as one period.
constexpr float RedTime = 10.0f, YellowTime = 2.0f, GreenTime = 10.0f;
// Where the blocker stands before a lane's end: a car stops there before it turns in.
constexpr float BlockerSetBack = 3.0f;
constexpr float BlockerDepth = 0.6f, BlockerHeight = 2.0f;

void BuildTrafficDriver(SceneObject& o) {
    o.SetLayer(sky::LayerMask::NameToLayer("Ignore Raycast"));
    auto* box = o.AddComponent<sky::BoxCollider>();
    box->SetSize({1.8f, 1.0f, TrafficDriver::MinTriggerSize});
    box->SetTrigger(true);
    auto* engine = o.AddComponent<sky::AudioSource>();
    engine->loop = true;
    engine->pitch = TrafficDriver::MinPitch;
    o.AddComponent<TrafficDriver>()->EngineAudioSource = engine;
}

// The seated driver: the bones the seat skeletons carry, and a body to be seen by.
void BuildDriverModel(SceneObject& o) {
    o.AddComponent<sky::MeshRenderer>();
    auto* metarig = SceneObject::Create("metarig", &o);
    auto* hips = SceneObject::Create("hips", metarig);
    auto* spine = SceneObject::Create("spine", hips);
    SceneObject::Create("chest", spine);
    for (const char* side : {"L", "R"}) {
        auto* thigh = SceneObject::Create(std::string("thigh.") + side, hips);
        SceneObject::Create(std::string("shin.") + side, thigh);
    }
}

void BuildDriverSeat(SceneObject& o) {
    o.SetLayer(sky::LayerMask::NameToLayer("Character"));
    auto* box = o.AddComponent<sky::BoxCollider>();
    box->SetSize({0.5f, 0.9f, 0.5f});
    // Solid, for the bullets that pierce the car to find it; it sits inside the car's body box.
    auto* seat = o.AddComponent<DriverStatus>();
    seat->MainCollider = box;
}

SceneObject* Lamp(SceneObject* parent, const char* name, const Vector3& at, const sky::Color& colour) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(at);
    auto* light = o->AddComponent<sky::Light>();
    light->type = sky::LightType::Point;
    light->color = colour;
    light->range = 4.0f;
    return o;
}

// One light for the arms of a crossroad along one axis: its lamps on the corner and, for red, a blocker
// across the lanes of each arm that come into the crossroad.
void AddLight(SceneObject* parent, const TrafficManager& traffic, const RoadMap& map,
              const RoadMapPoint& cross, bool alongX, bool redFirst) {
    SceneObject* o = SceneObject::Create(alongX ? "LightX" : "LightZ", parent);
    o->transform().SetPosition(cross.Point);
    o->SetActive(false); // it wakes with its entries
    auto* light = o->AddComponent<TrafficLight>();
    light->RedFirst = redFirst;
    const Vector3 corner =
        cross.Point + (alongX ? Vector3(-10.5f, 3.0f, 10.5f) : Vector3(10.5f, 3.0f, -10.5f));
    using Color = TrafficLight::TrafficLightColor;
    const struct {
        Color color;
        float time;
        const char* name;
    } entries[] = {{Color::Red, RedTime, "Red"},
                   {Color::Yellow, YellowTime, "Yellow"},
                   {Color::Green, GreenTime, "Green"}};
    for (const auto& e : entries) {
        TrafficLight::LightObjects entry;
        entry.TrafficLight = e.color;
        entry.ActiveTime = e.time;
        entry.Objects.emplace_back(
            Lamp(o, e.name, corner + Vector3(0, 0.4f * static_cast<float>(2 - static_cast<int>(e.color)), 0),
                 light->colorsByType[e.color]));
        light->LightAndObjects.push_back(std::move(entry));
    }
    const int blockerLayer = sky::LayerMask::NameToLayer(TrafficLight::TrafficObstaclesLayerName);
    for (const RoadMapLink& link : cross.links) {
        const RoadMapPoint& from = map.Target(link);
        const Vector3 d = cross.Point - from.Point;
        if ((std::abs(d.x) > std::abs(d.z)) != alongX) continue;
        const int lanes = std::max(from.LineCount, cross.LineCount);
        Vector3 start, firstEnd, lastEnd;
        traffic.CalcTargetPoint(map, from, cross, 1, start, firstEnd);
        traffic.CalcTargetPoint(map, from, cross, lanes, start, lastEnd);
        const Vector3 dir = sky::Vec3::Normalized(Vector3(d.x, 0, d.z));
        Vector3 at = (firstEnd + lastEnd) * 0.5f - dir * BlockerSetBack;
        at.y = cross.Point.y + BlockerHeight / 2;
        SceneObject* blocker = SceneObject::Create("Blocker", o);
        blocker->SetLayer(blockerLayer);
        blocker->transform().SetPositionAndRotation(at, sky::Quat::LookRotation(dir));
        auto* box = blocker->AddComponent<sky::BoxCollider>();
        box->SetSize(
            {sky::Vec3::Distance(firstEnd, lastEnd) + traffic.RoadLineSize, BlockerHeight, BlockerDepth});
        box->SetTrigger(true); // it stops traffic, never a body
        light->LightAndObjects.front().Objects.emplace_back(blocker);
    }
    o->SetActive(true);
}

} // namespace

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(CityTemplates::TrafficDriver, BuildTrafficDriver);
    sky::Engine::RegisterTemplate(CityTemplates::DriverModel, BuildDriverModel);
    sky::Engine::RegisterTemplate(CityTemplates::DriverSeat, BuildDriverSeat);
}

SceneObject* AddTrafficLights(SceneObject* city, const TrafficManager& traffic) {
    SceneObject* container = SceneObject::Create("TrafficLights", city);
    const RoadMap* map = traffic.m_RoadMapCars.get();
    if (!map) return container;
    for (int i = 0; i < map->Count(); ++i) {
        const RoadMapPoint& p = map->Item(i);
        if (p.links.size() < 3) continue;
        SceneObject* crossroad = SceneObject::Create("TrafficLight_" + std::to_string(i), container);
        crossroad->transform().SetPosition(p.Point);
        // The two streets of a crossroad show red and green at once.
        AddLight(crossroad, traffic, *map, p, true, false);
        AddLight(crossroad, traffic, *map, p, false, true);
    }
    return container;
}

} // namespace content

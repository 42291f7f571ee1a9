// Traffic in the game scene: a city car with its driver seated stops at a red light before the crossroad
// and goes on at green; the stash switches the crossroads' lights with their sectors.

#include "city/DummyDriver.h"
#include "city/TrafficDriver.h"
#include "city/TrafficLight.h"
#include "city/TrafficManager.h"
#include "content/city/CityBuilder.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/PoolManager.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableCar.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using sky::Vector3;
using Lamp = TrafficLight::TrafficLightColor;

const RoadMapPoint* PointAt(const RoadMap& map, const Vector3& at) {
    for (int i = 0; i < map.Count(); ++i)
        if (sky::Vec3::Distance(map.Item(i).Point, at) < 0.5f) return &map.Item(i);
    return nullptr;
}

TrafficLight* LightAt(const Vector3& at, bool alongX) {
    for (TrafficLight* light : sky::FindObjectsOfType<TrafficLight>(true))
        if (sky::Vec3::Distance(light->transform().position(), at) < 0.5f &&
            (light->sceneObject()->name() == "LightX") == alongX)
            return light;
    return nullptr;
}

TEST_F(GameSceneTest, ACityCarStopsAtARedLightAndGoesOnAtGreen) {
    Seconds(1.0f);
    TrafficManager& traffic = TrafficManager::Instance();
    const RoadMap& map = *traffic.m_RoadMapCars;
    // The crossroad east of the hero's start, approached from the south.
    const Vector3 cross{100.0f, 0.0f, 0.0f};
    const RoadMapPoint* to = PointAt(map, cross);
    ASSERT_NE(to, nullptr);
    const RoadMapPoint* from = nullptr;
    for (const RoadMapLink& link : to->links)
        if (const RoadMapPoint& p = map.Target(link);
            std::abs(p.Point.x - cross.x) < 0.5f && p.Point.z < cross.z)
            from = &p;
    ASSERT_NE(from, nullptr);
    TrafficLight* light = LightAt(cross, false);
    ASSERT_NE(light, nullptr);
    EXPECT_NE(LightAt(cross, true)->RedFirst, light->RedFirst) << "the two streets take turns";
    // The stash keeps the lights of the live sectors on and the far ones off.
    EXPECT_TRUE(light->sceneObject()->activeSelf());
    TrafficLight* far = LightAt({-300.0f, 0.0f, 300.0f}, false);
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->sceneObject()->activeSelf());

    // The car and its drivers, as the traffic spawner brings them.
    PoolManager& pool = PoolManager::Instance();
    Vector3 start, end;
    traffic.CalcTargetPoint(map, *from, *to, 1, start, end);
    auto* car = pool.GetFromPool<DrivableCar>(content::VehicleTemplates::Sedan, start,
                                              sky::Quat::LookRotation(sky::Vec3::Normalized(end - start)));
    sky::SceneObject* seat = car->VehiclePoints.TrafficDriverPosition.Get();
    auto* driver = pool.GetFromPool<TrafficDriver>(
        content::CityTemplates::TrafficDriver, seat->transform().position(), seat->transform().rotation());
    driver->sceneObject()->SetParent(car->sceneObject(), true);
    auto* seated = pool.GetFromPool<DummyDriver>(content::CityTemplates::Driver, car->transform().position(),
                                                 car->transform().rotation());
    seated->sceneObject()->SetParent(car->sceneObject(), true);
    seated->InitDriver(car);
    driver->Init(traffic.m_RoadMapCars, car->MainRigidbody(), seat, from, to, 1);
    ASSERT_TRUE(seated->HaveDriver());

    // Red held for 12 s: the car comes up to the stop line and waits there.
    for (int i = 0; i < 12; ++i) {
        light->ActivateLight(Lamp::Red);
        Seconds(1.0f);
    }
    const Vector3 stopped = car->transform().position();
    EXPECT_GT(stopped.z, start.z + 15.0f) << "it drove up";
    EXPECT_LT(stopped.z, end.z - 3.0f) << "it stopped before the crossroad";
    EXPECT_LT(std::abs(driver->speed), 0.5f);
    EXPECT_TRUE(driver->roadBlocked);

    light->ActivateLight(Lamp::Green);
    Seconds(8.0f);
    EXPECT_GT(sky::Vec3::Distance(car->transform().position(), stopped), 15.0f) << "it went on at green";
    EXPECT_TRUE(seated->HaveDriver());
    EXPECT_EQ(Errors(), 0);
}

} // namespace

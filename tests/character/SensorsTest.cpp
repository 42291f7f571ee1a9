#include "HeroFixture.h"

#include "camera/UnderwaterEffect.h"
#include "character/CharacterWaterSensor.h"
#include "character/PlayerInteractionsManager.h"
#include "character/WaterSensor.h"
#include "content/city/CityBuilder.h"
#include "platform/graphics/ParticleSystem.h"

namespace herotest {

namespace {

struct DrowningProbe : HitEntity {
    int drownings = 0;
    float level = 0.0f, mult = 0.0f;
    void Drowning(float waterHeight, float drowningDamageMult) override {
        ++drownings;
        level = waterHeight;
        mult = drowningDamageMult;
    }
};

class SensorTest : public SteppedTest {
protected:
    // A sensor on its own body (no gravity), moved by hand; its trigger reports the volumes it meets.
    template <class T> T* SensorBody(const Vector3& at) {
        auto* o = SceneObject::Create("Sensor");
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetUseGravity(false);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(0.2f);
        s->SetTrigger(true);
        return o->AddComponent<T>();
    }
};

} // namespace

TEST_F(SensorTest, WaterVolumesAreCountedOnceEachAndNeverBelowZero) {
    auto* sensor = SensorBody<WaterSensor>({0, 10, 0});
    auto* a = WaterVolume("A", {0, 2, 0}, {4, 4, 4})->GetComponent<Collider>();
    auto* b = WaterVolume("B", {0, 1, 0}, {4, 4, 4})->GetComponent<Collider>();
    auto* dry = StaticBox("Dry", {20, 0, 0}, {1, 1, 1}, "Default")->GetComponent<Collider>();
    struct Step {
        Collider* collider;
        bool enter;
        int count;
        float height;
    } steps[] = {
        {a, true, 1, 2},   {a, true, 1, 2},  // the same volume twice without leaving: once
        {b, true, 2, 1},   {a, false, 1, 1}, // leaving one of two keeps the sensor in water
        {b, false, 0, 1},  {b, false, 0, 1}, // leaving more often than entering stays at 0
        {dry, true, 0, 1},                   // only the water layer counts
    };
    for (const Step& s : steps) {
        if (s.enter)
            sensor->OnTriggerEnter(s.collider);
        else
            sensor->OnTriggerExit(s.collider);
        sensor->CheckSurface();
        EXPECT_EQ(sensor->WaterTriggersCount(), s.count) << s.collider->name() << s.enter;
        EXPECT_EQ(sensor->InWater(), s.count > 0);
        EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), s.height);
    }
    sensor->Reset();
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
}

TEST_F(SensorTest, NestedVolumesThroughTheEngine) {
    WaterVolume("Lake", {0, 0, 0}, {40, 10, 40});
    WaterVolume("Pool", {0, -2, 0}, {6, 3, 6});
    auto* sensor = SensorBody<WaterSensor>({0, 3, 0});
    struct Stop {
        float y;
        int count;
        float surface;
    } path[] = {{3, 0, WaterSensor::defaultSurfaceHeight}, {-1, 1, 0}, {-3, 2, -2}, {-1, 1, -2}, {3, 0, -2}};
    for (const Stop& s : path) {
        sensor->GetComponent<RigidBody>()->SetPosition({0, s.y, 0});
        Steps(2);
        EXPECT_EQ(sensor->WaterTriggersCount(), s.count) << s.y;
        EXPECT_EQ(sensor->InWater(), s.count > 0) << s.y;
        EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), s.surface) << s.y;
    }
}

TEST_F(SensorTest, TheDownwardRayFindsWaterAndGroundBelow) {
    auto* sensor = SceneObject::Create("Probe")->AddComponent<SurfaceSensor>();
    sensor->SurfaceLayerMask = LayerMask::GetMask("Terrain", "Water");
    WaterVolume("Water", {0, 1, 0}, {10, 1.5f, 10});
    StaticBox("Bed", {0, -0.5f, 0}, {10, 1, 10});

    // Above both, not in a volume: both flags with both heights.
    sensor->transform().SetPosition({0, 2.5f, 0});
    Steps(1);
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_FALSE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 1.0f);
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), 0.0f);

    // Beyond the 3-unit ray nothing is seen, and the heights keep their last values.
    sensor->transform().SetPosition({0, 4.2f, 0});
    Steps(1);
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 1.0f);
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), 0.0f);

    // Inside a volume, water seen below is not the surface: the volume's own height stays.
    sensor->OnTriggerEnter(WaterVolume("Flood", {30, 5, 0}, {4, 4, 4})->GetComponent<Collider>());
    sensor->transform().SetPosition({0, 2.5f, 0});
    Steps(1);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 5.0f);
}

TEST_F(SensorTest, AtMostTenHitsAndTheHighestGroundWins) {
    auto* sensor = SceneObject::Create("Probe")->AddComponent<SurfaceSensor>();
    sensor->SurfaceLayerMask = LayerMask::GetMask("Terrain");
    sensor->TransformPositionOffset = {0, 0.5f, 0};
    for (int i = 0; i < 11; ++i)
        StaticBox("Slab" + std::to_string(i), {0, -0.2f * static_cast<float>(i), 0}, {2, 0.1f, 2});
    sensor->transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(sensor->SurfaceRaycastHits().size(), 10u);
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 0.05f, 1e-4f);
}

TEST_F(SensorTest, AnOwnerDrownsWhenTheWaterStandsItsDepthAboveIt) {
    auto* splash = SceneObject::Create("Splash")->AddComponent<ParticleSystem>();
    auto* sensor = SensorBody<CharacterWaterSensor>({0, 0, 0});
    sensor->WaterEffect = splash;
    sensor->OnTriggerEnter(WaterVolume("Water", {40, 10, 0}, {4, 4, 4})->GetComponent<Collider>());

    // Without an owner the check drowns nobody and the splash still follows the sensor's own height.
    Steps(15);
    EXPECT_TRUE(splash->isEmitting());

    auto* npc = SceneObject::Create("Npc")->AddComponent<DrowningProbe>();
    for (auto [depth, drowns] : {std::pair{1.5f, false}, std::pair{1.6f, true}}) {
        npc->drownings = 0;
        npc->IsInWater = true;
        npc->transform().SetPosition({0, 10.0f - depth, 0});
        sensor->Init(npc);
        Steps(13); // at least one 0.25 s check
        EXPECT_EQ(npc->drownings > 0, drowns) << depth;
        EXPECT_EQ(npc->IsInWater, drowns) << depth;
        if (drowns) {
            EXPECT_FLOAT_EQ(npc->level, 10.0f - 1.6f);
            EXPECT_FLOAT_EQ(npc->mult, 1.0f);
        }
    }
    // The splash sits at the surface over the sensor; out of deep water it stops.
    EXPECT_TRUE(splash->isEmitting());
    EXPECT_FLOAT_EQ(splash->transform().position().y, 10.0f);
    npc->transform().SetPosition({0, 9.9f, 0});
    Steps(13);
    EXPECT_FALSE(splash->isEmitting());
}

class HeroSensorTest : public HeroTest {};

TEST_F(HeroSensorTest, TheHeroSensorFeedsTheUnderwaterViewAndDrownsASeatedHero) {
    auto* view = SceneObject::Create("View")->AddComponent<UnderwaterEffect>();
    auto* interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
    auto* sensorOf = hero->GetComponentInChildren<PlayerSurfaceSensor>();
    sensorOf->underwaterEffect = view;
    brain->drive = false;

    // Standing in water 3 deep: the view learns the surface; on foot nothing drowns him.
    WaterVolume("Water", {0, 3, 0}, {20, 6, 20});
    Steps(3);
    ASSERT_TRUE(sensor->InWater());
    EXPECT_FLOAT_EQ(view->depth, 3.0f);
    const float full = player->Health->Current;
    Steps(50);
    EXPECT_FLOAT_EQ(player->Health->Current, full);

    // Seated (the seat switches the hero's own step off), he takes Max / DamagePerDrow per second.
    interactions->inVehicle = true;
    player->SetEnabled(false);
    Steps(50);
    EXPECT_NEAR(player->Health->Current, full - player->Health->Max / player->DamagePerDrow, 0.05f);
}

} // namespace herotest

namespace herotest {

TEST(CitySensorTest, TheHeroWadingIntoTheCityLakeReadsItsSurface) {
    Engine engine;
    content::RegisterAll();
    content::BuildCity();
    const Vector3 lake =
        content::CityPlan::BlockCenter(content::CityPlan::LakeBlockX, content::CityPlan::LakeBlockZ);
    SceneObject* hero = Instantiate(content::HeroTemplates::Hero, lake + Vector3(0, -3, 0));
    auto* sensor = hero->GetComponentInChildren<SurfaceSensor>();
    for (int i = 0; i < 5; ++i)
        engine.Frame(kStep);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), content::CityPlan::WaterSurface);
}

} // namespace herotest

/*
 * Builds the world that vehicle tests run in from code and lets each test move time forward by
 * hand. RegisterTemplates ties names to builder functions, and the pool creates or reuses objects
 * by those names when a test takes a car. VehicleScene sets up managers, ground and hero in the
 * order they depend on each other, and CarScene adds a car on top. Steps and Seconds run the
 * frames between a test's actions and its checks. Vehicle and kill events arrive as strings in one
 * shared list, so a test can check their order as well as their number.
 */
#pragma once
// A small vehicle scene: ground, pool, event bus, interactions manager with a hero, and a test car with its
// controller, model data, sound set, smoke effects, wreck and explosion templates.

#include "character/EntityManager.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/WaterSensor.h"
#include "city/DriverStatus.h"
#include "combat/Explosion.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/Prefs.h"
#include "quests/Achievement.h"
#include "quests/GameEventManager.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vehicletest {

using sky::SceneObject;
using sky::Vector3;

// These names are the link between the builders, which store them in the vehicle's fields, and
// RegisterTemplates, which binds them to objects. Both sides must use the same constant.
inline constexpr const char* Car = "Test.Car";
inline constexpr const char* Controller = "Test.Car.Controller";
// No builder refers to this one; a test that needs the slow exit puts it into the car's
// VehicleControllerPrefab.
inline constexpr const char* SlowControllerName = "Test.Car.SlowController";
inline constexpr const char* Model = "Test.Car.Model";
inline constexpr const char* Sounds = "Test.Car.Sounds";
inline constexpr const char* Wreck = "Test.Car.Wreck";
inline constexpr const char* Blast = "Test.Car.Blast";
// The order matters: BuildCarBody pairs the entries with the Low, Medium and Critical states by
// index.
inline constexpr const char* Smoke[3] = {"Test.Smoke.Low", "Test.Smoke.Medium", "Test.Smoke.Critical"};
inline constexpr const char* PointSound = "Test.PointSound";

inline int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

// Everything the bus tells quests and achievements about vehicles and kills, in order.
struct BusLog : Achievement {
    std::vector<std::string> lines;
    void GetIntoVehicleEvent(DrivableVehicle*) override { lines.push_back("in"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { lines.push_back("out"); }
    void VehicleDrawingEvent(DrivableVehicle*) override { lines.push_back("drowning"); }
    void NpcKilledEvent(const Vector3&, Faction, HitEntity* victim, HitEntity*) override {
        // The name is that of the object holding the victim's component. A car's status sits on
        // its child, so its death reads "killed Body", not the name of the car.
        lines.push_back("killed " + victim->sceneObject()->name());
    }
};

// A controller whose exit sequence lasts until the test finishes it, as a kind with an exit animation does.
struct SlowController : VehicleController {
    // Empty until DeInit has been called, and calling an empty std::function throws, so a test
    // must start the exit before finishing it.
    std::function<void()> finishExit;
    void DeInit(std::function<void()> callback) override {
        // The base class is named explicitly; a plain DeInit call would come back to this override
        // and store the callback again without ever finishing. The lambda holds `this`, so the
        // controller must still exist when the test calls it.
        finishExit = [this, callback] { VehicleController::DeInit(callback); };
    }
};

// The hero, a plain humanoid body with a capsule, kept in a test-owned slot.
struct TestHero : Player {
    int ragdolls = 0;
    Vector3 ragdollForce{0.0f};
    // Counts the call and keeps the latest force without building a ragdoll, so tests can check
    // that and how hard the hero was thrown.
    void ReplaceOnRagdoll(bool, const Vector3& force, bool) override {
        ++ragdolls;
        ragdollForce = force;
    }
    // Lays the hero down as `ragdoll` (or back on his feet with none) without the ragdoll's physics.
    void LieAs(SceneObject* ragdoll) { currentRagdoll = ragdoll; }
};

inline std::shared_ptr<sky::AudioClip> Clip(const std::string& name) {
    return sky::AudioClip::Create(name, 1.0f);
}

// The test car: 1000 kg, a 2 x 1.5 x 4 body box with the status, a water sensor, four wheels (off while
// parked) and a substrate box, centre of mass and door points; the body is a `Body`.
template <class Body> Body* BuildCarBody(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    o.AddComponent<sky::RigidBody>()->SetMass(1000.0f);
    auto* body = SceneObject::Create("Body", &o);
    body->SetLayer(Layer("BigDynamic"));
    auto* box = body->AddComponent<sky::BoxCollider>();
    // With its centre at 1.05 and a height of 1.5 the box spans 0.3 to 1.8 above the car's origin.
    // The substrate box further down fills 0 to 0.3, so the two meet without overlapping.
    box->SetSize({2.0f, 1.5f, 4.0f});
    box->SetCenter({0.0f, 1.05f, 0.0f});
    body->AddComponent<VehicleSource>();
    auto* status = body->AddComponent<VehicleStatus>();
    status->HitEffect = HitEffectType::Sparks;
    status->DestroyReplace = Wreck;
    status->Explosion = Blast;
    // The wreck's box is 1 m high around its origin, so raising it by 0.5 puts its underside level
    // with the origin of the car.
    status->DestroyOffset = {0.0f, 0.5f, 0.0f};
    auto* smokePoint = SceneObject::Create("SmokePoint", body);
    smokePoint->transform().SetLocalPosition({0.0f, 1.2f, 1.8f});
    status->SmokePoint = smokePoint;
    status->CarSmokes = {{VehicleStatus::SmokeState::Low, Smoke[0]},
                         {VehicleStatus::SmokeState::Medium, Smoke[1]},
                         {VehicleStatus::SmokeState::Critical, Smoke[2]}};

    auto* water = SceneObject::Create("WaterSensor", &o);
    auto* trigger = water->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.3f);
    // As a trigger the sphere reports overlaps but pushes nothing, so it doesn't disturb the way
    // the car rests or drives.
    trigger->SetTrigger(true);
    water->AddComponent<WaterSensor>();

    auto* wheels = SceneObject::Create("Wheels", &o);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            auto* w = SceneObject::Create("Wheel", wheels);
            w->transform().SetLocalPosition({x, 0.4f, z});
            w->AddComponent<sky::WheelCollider>()->SetRadius(0.35f);
        }
    // Switching off the parent takes all four wheel colliders out together. The parked car then
    // rests on the substrate box, which reaches down to the car's origin.
    wheels->SetActive(false);
    auto* substrate = SceneObject::Create("Substrate", &o);
    auto* low = substrate->AddComponent<sky::BoxCollider>();
    low->SetSize({1.8f, 0.3f, 3.6f});
    low->SetCenter({0.0f, 0.15f, 0.0f});

    auto* com = SceneObject::Create("CenterOfMass", &o);
    com->transform().SetLocalPosition({0.0f, 0.4f, 0.2f});
    auto* right = SceneObject::Create("DoorRight", &o);
    right->transform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    auto* left = SceneObject::Create("DoorLeft", &o);
    left->transform().SetLocalPosition({-1.5f, 0.0f, 0.0f});
    auto* simple = SceneObject::Create("SimpleModel", &o);

    // Added last, when the parts its fields point to already exist.
    auto* car = o.AddComponent<Body>();
    car->VehicleControllerPrefab = Controller;
    car->VehicleSpecificPrefab = Model;
    car->SoundsPrefab = Sounds;
    car->VehicleSubstrateColider = substrate;
    car->Wheels = wheels;
    car->SimpleModel = simple;
    car->VehiclePoints.CenterOfMass = com;
    car->VehiclePoints.EnterFromPositions = {right, left};
    // The body reaches 1 m to each side and the hero's capsule has a radius of 0.3, so 2 m sets
    // him down clear of the car.
    car->ExitLeftMinDistance = 2.0f;
    car->ExitRightMinDistance = 2.0f;
    return car;
}

inline void BuildCar(SceneObject& o) {
    BuildCarBody<DrivableVehicle>(o);
}

inline void BuildController(SceneObject& o, bool slow) {
    VehicleController* c = slow ? o.AddComponent<SlowController>() : o.AddComponent<VehicleController>();
    c->EngineAudioSource = o.AddComponent<sky::AudioSource>();
}

// SetUp calls this for each test, so the same names are registered repeatedly within one process
// and RegisterTemplate has to accept that.
inline void RegisterTemplates() {
    sky::Engine::RegisterTemplate(Car, BuildCar);
    sky::Engine::RegisterTemplate(Controller, [](SceneObject& o) { BuildController(o, false); });
    sky::Engine::RegisterTemplate(SlowControllerName, [](SceneObject& o) { BuildController(o, true); });
    sky::Engine::RegisterTemplate(Model, [](SceneObject& o) {
        auto* model = o.AddComponent<CarSpecific>();
        model->Name = VehicleList::Taxi;
        model->MaxHeight = 1.6f;
        // The model's clips and the sound set's clip have different names, so a test can tell from
        // the clip which source the engine sound came from.
        model->EngineSounds = {Clip("CarEngine1"), Clip("CarEngine2")};
    });
    sky::Engine::RegisterTemplate(
        Sounds, [](SceneObject& o) { o.AddComponent<VehicleSound>()->EngineSounds = {Clip("SetEngine1")}; });
    // The three effects are built alike; tests tell them apart by the template they came from.
    for (const char* smoke : Smoke)
        sky::Engine::RegisterTemplate(smoke, [](SceneObject& o) { o.AddComponent<sky::ParticleSystem>(); });
    sky::Engine::RegisterTemplate(Wreck, [](SceneObject& o) {
        o.AddComponent<sky::RigidBody>()->SetMass(800.0f);
        o.AddComponent<sky::BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
        auto* wreck = o.AddComponent<DestroyedCar>();
        // The sign of x decides the name and the list together: the wheel at -1.1 becomes WheelL
        // in LeftWheels, the one at 1.1 WheelR in RightWheels.
        for (float x : {-1.1f, 1.1f}) {
            auto* w = SceneObject::Create(x < 0 ? "WheelL" : "WheelR", &o);
            w->transform().SetLocalPosition({x, -0.3f, 1.3f});
            w->AddComponent<sky::SphereCollider>()->SetRadius(0.35f);
            auto* rb = w->AddComponent<sky::RigidBody>();
            rb->SetMass(20.0f);
            (x < 0 ? wreck->LeftWheels : wreck->RightWheels).emplace_back(rb);
        }
    });
    sky::Engine::RegisterTemplate(Blast, [](SceneObject& o) {
        auto* blast = o.AddComponent<Explosion>();
        blast->AffectedLayerMask = sky::Physics::kAllLayers;
        blast->ExplosionRange = 10.0f;
        blast->MaxDamage = 100.0f;
    });
    sky::Engine::RegisterTemplate(PointSound, [](SceneObject& o) { o.AddComponent<sky::AudioSource>(); });
}

class VehicleScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences live in memory during a test, so nothing is read from or written to the real
        // store.
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        // The entity manager is a singleton, so records of kills could otherwise carry over from
        // an earlier test.
        EntityManager::Instance().Clear();
        RegisterTemplates();
        pool = SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        bus = SceneObject::Create("GameEventManager")->AddComponent<GameEventManager>();
        // The bus gets the address of the fixture's member, so tests can read `busLog` directly.
        bus->activeAchievements.push_back(&busLog);
        interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        auto* ground = SceneObject::Create("Ground");
        ground->SetLayer(Layer("Terrain"));
        // A box 1 m thick centred at -0.5 has its top at height 0, so objects placed at y = 0
        // stand on the ground.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<sky::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        auto* heroObject = SceneObject::Create("Hero");
        heroObject->SetLayer(Layer("Player"));
        heroObject->SetTag("Player");
        // About 28 m from the origin, where TakeCar puts a car by default, and so beyond the 10 m
        // range of the test explosion until a test moves him.
        heroObject->transform().SetPosition({20.0f, 0.0f, 20.0f});
        auto* capsule = heroObject->AddComponent<sky::CapsuleCollider>();
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        // Half of the height of 1.8, which puts the hero's origin at his feet.
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        hero = heroObject->AddComponent<TestHero>();
        hero->Faction = Faction::Player;
        hero->Initialization(true, true);
        interactions->SetPlayer(hero);
    }
    void TearDown() override {
        log.reset();
        EntityManager::Instance().Clear();
        sky::Prefs::Use(nullptr);
    }

    // A car that went back to the pool can come out again as the same object, so pointers from an
    // earlier take may refer to the new one.
    DrivableVehicle* TakeCar(const Vector3& at = {0.0f, 0.0f, 0.0f}) {
        return pool->GetFromPool<DrivableVehicle>(Car, at, sky::Quat::Identity());
    }
    // A driver seat entity seated in the car, of `faction`.
    DriverStatus* SeatDriver(DrivableVehicle* car, Faction faction) {
        // The seat is a child of the car and has its faction and initialization before it becomes
        // the current driver. Its object name is what the bus log shows as "killed Driver".
        auto* seat = SceneObject::Create("Driver", car->sceneObject())->AddComponent<DriverStatus>();
        seat->Faction = faction;
        seat->Init(nullptr, true);
        car->CurrentDriver = seat;
        return seat;
    }
    // Each frame lasts one fixed step, so n counts physics steps as well as frames.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(engine.settings().fixedDeltaTime);
    }
    // Adding 0.5 rounds to the nearest step. With a step of 0.02, 0.9 s could divide to 44.99999,
    // and plain truncation would run 44 steps instead of 45.
    void Seconds(float s) { Steps(static_cast<int>(s / engine.settings().fixedDeltaTime + 0.5f)); }
    // A point-sound manager whose rows play one clip per kind, named after the kind.
    PointSoundManager* AddPointSounds() {
        auto* sounds = SceneObject::Create("PointSoundManager")->AddComponent<PointSoundManager>();
        sounds->pointSound = PointSound;
        for (TypeOfSound t : {TypeOfSound::Explosion, TypeOfSound::CarHit, TypeOfSound::CarHitHuman,
                              TypeOfSound::CarHitCar, TypeOfSound::StrongCarHit}) {
            PointSoundManager::AudioClipConfig row;
            row.type = t;
            // The clip is named after its kind, so PlayedSounds returns names that can be compared
            // with the kinds directly.
            row.clip = Clip(sky::EnumName(t));
            sounds->AudioClips.push_back(row);
        }
        return sounds;
    }
    // Names of the clips the point sounds started, in taking order.
    std::vector<std::string> PlayedSounds() const {
        // Only objects whose name begins with the point-sound template count, which leaves out
        // engine sources, and a source without a clip is skipped.
        std::vector<std::string> names;
        for (auto* source : sky::FindObjectsOfType<sky::AudioSource>())
            if (source->sceneObject()->name().starts_with(PointSound) && source->clip)
                names.push_back(source->clip->name());
        return names;
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // plain pointers below don't own the scene objects they refer to.
    sky::Engine engine;
    // Capturing starts with the fixture itself, so messages from SetUp are in it too; a test that
    // counts errors of its own clears it first.
    std::unique_ptr<sky::LogCapture> log = std::make_unique<sky::LogCapture>();
    PoolManager* pool = nullptr;
    GameEventManager* bus = nullptr;
    BusLog busLog;
    PlayerInteractionsManager* interactions = nullptr;
    TestHero* hero = nullptr;
};

// The scene with one car taken from the pool.
class CarScene : public VehicleScene {
protected:
    void SetUp() override {
        VehicleScene::SetUp();
        car = TakeCar();
        // A failed assertion here ends SetUp and the test body is not run, so `status` is never
        // fetched through a null car.
        ASSERT_NE(car, nullptr);
        status = car->GetVehicleStatus();
    }
    DrivableVehicle* car = nullptr;
    VehicleStatus* status = nullptr;
};

} // namespace vehicletest

#include "content/vehicles/Vehicles.h"

#include "character/WaterSensor.h"
#include "combat/Explosion.h"
#include "content/Content.h"
#include "foundation/ObjectRespawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <string>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

namespace T = VehicleTemplates;

int Layer(const char* name) {
    return sky::LayerMask::NameToLayer(name);
}

std::shared_ptr<sky::AudioClip> EngineClip() {
    static auto clip = sky::AudioClip::Create("Engine_Sedan", 4.0f);
    return clip;
}

// A 1.9 x 1.4 x 4.4 m, 1200 kg car. While it stands parked a low box carries it instead of the wheels.
void BuildSedan(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    auto* rb = o.AddComponent<sky::RigidBody>();
    rb->SetMass(1200.0f);
    rb->SetAngularDrag(0.5f);

    auto* body = SceneObject::Create("Body", &o);
    body->SetLayer(Layer("BigDynamic"));
    auto* box = body->AddComponent<sky::BoxCollider>();
    box->SetSize({1.9f, 1.1f, 4.4f});
    box->SetCenter({0.0f, 0.95f, 0.0f});
    body->AddComponent<VehicleSource>();
    auto* status = body->AddComponent<VehicleStatus>();
    status->HitEffect = HitEffectType::Sparks;
    status->Health->Setup(300.0f, 300.0f);
    status->DestroyReplace = T::SedanWreck;
    status->DestroyOffset = {0.0f, 0.3f, 0.0f};
    status->Explosion = T::Explosion;
    auto* smokePoint = SceneObject::Create("SmokePoint", body);
    smokePoint->transform().SetLocalPosition({0.0f, 1.3f, 1.8f}); // the bonnet
    status->SmokePoint = smokePoint;
    status->CarSmokes = {{VehicleStatus::SmokeState::Low, T::Smoke[0]},
                         {VehicleStatus::SmokeState::Medium, T::Smoke[1]},
                         {VehicleStatus::SmokeState::Critical, T::Smoke[2]}};

    auto* water = SceneObject::Create("WaterSensor", &o);
    water->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* trigger = water->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
    water->AddComponent<WaterSensor>();

    auto* wheels = SceneObject::Create("Wheels", &o);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.35f, 1.35f}) {
            auto* w =
                SceneObject::Create(std::string("Wheel") + (z > 0 ? "F" : "R") + (x < 0 ? "L" : "R"), wheels);
            w->transform().SetLocalPosition({x, 0.65f, z});
            auto* wheel = w->AddComponent<sky::WheelCollider>();
            wheel->SetRadius(0.34f);
            wheel->suspensionDistance = 0.25f;
        }
    wheels->SetActive(false);
    auto* substrate = SceneObject::Create("Substrate", &o);
    substrate->SetLayer(Layer("BigDynamic"));
    auto* low = substrate->AddComponent<sky::BoxCollider>();
    low->SetSize({1.7f, 0.4f, 3.8f});
    low->SetCenter({0.0f, 0.2f, 0.0f});

    auto* model = SceneObject::Create("Model", &o);
    auto* paint = model->AddComponent<sky::MeshRenderer>();
    auto* simple = SceneObject::Create("SimpleModel", &o);
    simple->AddComponent<sky::MeshRenderer>();

    auto point = [&](const char* name, const Vector3& at) {
        auto* p = SceneObject::Create(name, &o);
        p->transform().SetLocalPosition(at);
        return p;
    };
    auto* car = o.AddComponent<DrivableVehicle>();
    car->VehicleControllerPrefab = T::SedanController;
    car->VehicleSpecificPrefab = T::SedanModel;
    car->SoundsPrefab = T::SedanSounds;
    car->VehicleSubstrateColider = substrate;
    car->Wheels = wheels;
    car->SimpleModel = simple;
    car->m_Renderers = {paint};
    car->m_Colors = {{0.75f, 0.1f, 0.1f, 1.0f},
                     {0.1f, 0.25f, 0.7f, 1.0f},
                     {0.85f, 0.85f, 0.8f, 1.0f},
                     {0.15f, 0.15f, 0.15f, 1.0f}};
    car->Tuning = true;
    car->MaxSpeed = 140.0f;
    car->VehiclePoints.CenterOfMass = point("CenterOfMass", {0.0f, 0.45f, 0.1f});
    car->VehiclePoints.DriverPosition = point("DriverPosition", {-0.4f, 0.8f, 0.1f});
    car->VehiclePoints.TrafficDriverPosition = point("TrafficDriverPosition", {-0.4f, 0.8f, 0.1f});
    car->VehiclePoints.EnterFromPositions = {point("DoorRight", {1.4f, 0.0f, 0.2f}),
                                             point("DoorLeft", {-1.4f, 0.0f, 0.2f})};
    car->VehiclePoints.JumpOutPosition = point("JumpOut", {-1.6f, 0.3f, 0.2f});
    car->ExitLeftMinDistance = 1.6f;
    car->ExitRightMinDistance = 1.6f;
}

void BuildWreck(SceneObject& o) {
    o.SetLayer(Layer("BigDynamic"));
    o.AddComponent<sky::RigidBody>()->SetMass(900.0f);
    auto* hull = o.AddComponent<sky::BoxCollider>();
    hull->SetSize({1.8f, 0.9f, 4.2f});
    hull->SetCenter({0.0f, 0.6f, 0.0f});
    auto* wreck = o.AddComponent<DestroyedCar>();
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f}) {
            auto* w = SceneObject::Create(x < 0 ? "WheelL" : "WheelR", &o);
            w->SetLayer(Layer("SmallDynamic"));
            w->transform().SetLocalPosition({x, 0.34f, z});
            w->AddComponent<sky::SphereCollider>()->SetRadius(0.34f);
            auto* rb = w->AddComponent<sky::RigidBody>();
            rb->SetMass(20.0f);
            (x < 0 ? wreck->LeftWheels : wreck->RightWheels).emplace_back(rb);
        }
}

void BuildSmoke(SceneObject& o, float rate, const sky::Color& color) {
    auto* smoke = o.AddComponent<sky::ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->rateOverTime = rate;
    smoke->startLifetime = 2.0f;
    smoke->startSpeed = 1.5f;
    smoke->startSize = 0.8f;
    smoke->startColor = color;
    smoke->simulationSpace = sky::ParticleSystemSimulationSpace::World;
}

} // namespace

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(T::Sedan, BuildSedan);
    sky::Engine::RegisterTemplate(T::SedanController, [](SceneObject& o) {
        auto* controller = o.AddComponent<VehicleController>();
        auto* engine = o.AddComponent<sky::AudioSource>();
        engine->loop = true;
        controller->EngineAudioSource = engine;
    });
    sky::Engine::RegisterTemplate(T::SedanModel, [](SceneObject& o) {
        auto* model = o.AddComponent<CarSpecific>();
        model->Name = VehicleList::Universal;
        model->MaxLength = 4.4f;
        model->MaxHeight = 1.4f;
        model->MaxWidth = 1.9f;
        model->EngineSounds = {EngineClip()};
    });
    sky::Engine::RegisterTemplate(T::SedanSounds, [](SceneObject& o) {
        o.AddComponent<VehicleSound>()->EngineSounds = {EngineClip()};
    });
    sky::Engine::RegisterTemplate(T::SedanWreck, BuildWreck);
    sky::Engine::RegisterTemplate(T::Explosion, [](SceneObject& o) {
        auto* blast = o.AddComponent<Explosion>();
        blast->AffectedLayerMask =
            sky::LayerMask::GetMask("Default", "SmallDynamic", "BigDynamic", "Character", "Player",
                                    "SimpleStaticObject", "ComplexStaticObject");
        blast->ExplosionBlockerLayerMask =
            sky::LayerMask::GetMask("SimpleStaticObject", "ComplexStaticObject", "Terrain");
        blast->ChangeHumanOnRagdoll = true;
        blast->ExplosionRange = 10.0f;
        blast->MaxDamage = 100.0f;
        blast->MaxForce = 1000.0f;
    });
    sky::Engine::RegisterTemplate(T::Smoke[0], [](SceneObject& o) {
        BuildSmoke(o, 4.0f, {0.8f, 0.8f, 0.8f, 0.5f});
    });
    sky::Engine::RegisterTemplate(T::Smoke[1], [](SceneObject& o) {
        BuildSmoke(o, 10.0f, {0.4f, 0.4f, 0.4f, 0.7f});
    });
    sky::Engine::RegisterTemplate(T::Smoke[2], [](SceneObject& o) {
        BuildSmoke(o, 20.0f, {0.1f, 0.1f, 0.1f, 0.9f});
    });
}

namespace {
// Curb spots on the streets (streets run along the sector borders, 20 m wide), heading in degrees.
struct Spot {
    Vector3 at;
    float heading;
};
constexpr Spot kParkedSpots[] = {
    {{7.5f, 0.0f, 30.0f}, 0.0f},     {{-7.5f, 0.0f, -40.0f}, 180.0f},   {{35.0f, 0.0f, 7.5f}, 90.0f},
    {{-60.0f, 0.0f, -7.5f}, 270.0f}, {{107.5f, 0.0f, 60.0f}, 0.0f},     {{-92.5f, 0.0f, 150.0f}, 180.0f},
    {{307.5f, 0.0f, 250.0f}, 0.0f},  {{-250.0f, 0.0f, -292.5f}, 90.0f},
};
} // namespace

void AddParkedVehicles(SceneObject* city) {
    SceneObject* parked = SceneObject::Create("ParkedVehicles", city);
    int k = 0;
    for (const Spot& spot : kParkedSpots) {
        SceneObject* o = SceneObject::Create("ParkedCar_" + std::to_string(k++), parked);
        o->SetActive(false); // the stash switches it on with its sector
        o->transform().SetPosition(spot.at);
        o->transform().SetRotation(sky::Quat::Euler({0.0f, spot.heading, 0.0f}));
        auto* r = o->AddComponent<ObjectRespawner>();
        r->ObjectPrefab = T::Sedan;
        r->ObjectType = RespawnedObjectType::Entity;
    }
}

int ParkedVehicleSpots() {
    return static_cast<int>(std::size(kParkedSpots));
}

} // namespace content

/*
 * Builds a drivable car out of templates that find one another by name: the body names its
 * controller, model and sound set, and the controller names its sparks. CarTestScene registers
 * them once the base scene is up, gives the hero his driving stats and takes one car from the
 * pool; DriveCar then seats the hero and hands back the controller with its driving state opened.
 * Registration is a free function, so another scene can have the same templates without taking a
 * car.
 */
#pragma once
// A car body with steering wheels and wheel models, the car controller with its engine and brake sources,
// model data with doors, tail-lights and gear clips, its sound set and a spark effect, in the small
// vehicle scene.

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/graphics/Renderer.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/SimpleWheelController.h"
#include "vehicles/SteeringWheels.h"

#include "VehicleFixture.h"

namespace vehicletest {

inline constexpr const char* DrivenCar = "Test.DrivenCar";
inline constexpr const char* CarControllerName = "Test.CarController";
inline constexpr const char* CarModel = "Test.CarModel";
inline constexpr const char* CarSounds = "Test.CarSounds";
inline constexpr const char* Sparks = "Test.Sparks";

// Opens the car's protected driving state to the tests.
struct TestCarController : CarController {
    using CarController::averageSpeed;
    using CarController::currGear;
    using CarController::gearEffect;
    using CarController::reducePitch;
    using CarController::shiftGearTimer;
    using CarController::speedToNextGear;
};

// The controller is built on the first call and shared by later ones, so it must hold nothing that
// belongs to one car. Left and Right both play the one Swing clip, and each is entered by its own
// trigger.
inline std::shared_ptr<sky::AnimatorController> DoorAnimator() {
    static auto controller = [] {
        auto swing = sky::AnimationClip::Create("Swing", 3.0f);
        // The door is fully open, turned by 70 degrees, at 1 s, while the clip itself is 3 s long.
        swing->AddBoneKey("DoorLeft", 0.0f, sky::Quat::Identity())
            .AddBoneKey("DoorLeft", 1.0f, sky::Quat::Euler({0.0f, -70.0f, 0.0f}));
        return sky::AnimatorControllerBuilder("TestDoors")
            .Bool("EnterInCar")
            .Trigger("LeftOpen")
            .Trigger("RightOpen")
            .Layer("Base")
            .State("Closed")
            .State("Left", swing)
            .State("Right", swing)
            .AnyState("Left")
            .If("LeftOpen")
            .AnyState("Right")
            .If("RightOpen")
            .Build();
    }();
    return controller;
}

inline void BuildDrivenCar(SceneObject& o) {
    auto* car = BuildCarBody<DrivableCar>(o);
    car->VehicleControllerPrefab = CarControllerName;
    car->VehicleSpecificPrefab = CarModel;
    car->SoundsPrefab = CarSounds;
    // The gear cases rest on this speed: (100 - 30) / 5 gives a gear span of 14 km/h.
    car->MaxSpeed = 100.0f;
    car->Tuning = true;
    car->m_Colors = {{0.2f, 0.4f, 0.6f, 1.0f}};
    auto* steering = o.AddComponent<SteeringWheels>();
    for (auto* wheel : car->Wheels->GetComponentsInChildren<sky::WheelCollider>(true)) {
        SceneObject::Create("Model", wheel->sceneObject());
        wheel->sceneObject()->AddComponent<SimpleWheelController>();
        // Wheels ahead of the body's origin steer; the tests expect two of the four to pass.
        if (wheel->transform().localPosition().z > 0) steering->Wheels.emplace_back(wheel);
    }
}

inline void RegisterCarTemplates() {
    sky::Engine::RegisterTemplate(DrivenCar, BuildDrivenCar);
    sky::Engine::RegisterTemplate(CarControllerName, [](SceneObject& o) {
        auto* c = o.AddComponent<TestCarController>();
        c->EngineAudioSource = o.AddComponent<sky::AudioSource>();
        c->BrakeAudioSource = o.AddComponent<sky::AudioSource>();
        c->ScratchParticles = Sparks;
        c->standartFrictionMaterial.name = "Standart";
    });
    sky::Engine::RegisterTemplate(CarModel, [](SceneObject& o) {
        auto* model = o.AddComponent<CarSpecific>();
        model->Name = VehicleList::Taxi;
        auto* body = SceneObject::Create("Body", &o);
        model->CarAnimator = body->AddComponent<sky::Animator>(DoorAnimator());
        // The clip's bone key refers to this child by name, so the two strings must match.
        SceneObject::Create("DoorLeft", body);
        model->m_Renderers = {body->AddComponent<sky::MeshRenderer>()};
        for (const char* name : {"TailL", "TailR"}) {
            auto* light = SceneObject::Create(name, &o);
            // Dark at the start, so a lamp found lit in a test was lit by the braking.
            light->SetActive(false);
            model->Taillights.emplace_back(light);
        }
        // Three clips make index 2 the last, which lets a test ask for one past the end.
        for (int g = 0; g < 3; ++g)
            model->EngineSounds.push_back(Clip("Gear" + std::to_string(g)));
        model->GearShiftSound = Clip("Shift");
        model->BrakeSound = Clip("Brake");
        model->PitchOffset = 0.1f;
    });
    sky::Engine::RegisterTemplate(CarSounds, [](SceneObject& o) {
        o.AddComponent<VehicleSound>()->EngineSounds = {Clip("SetEngine")};
    });
    sky::Engine::RegisterTemplate(Sparks, [](SceneObject& o) { o.AddComponent<sky::ParticleSystem>(); });
}

class CarTestScene : public VehicleScene {
protected:
    void SetUp() override {
        VehicleScene::SetUp();
        RegisterCarTemplates();
        // The hero's driving stats at no upgrade.
        hero->stats.upgradeValues = std::make_shared<UpgradeList>();
        for (StatsList stat : {StatsList::DrivingMaxSpeed, StatsList::CarAcceleration}) {
            StatsMas row;
            row.stat = stat;
            row.values = {1.0f};
            hero->stats.upgradeValues->Add(row);
        }
        car = pool->GetFromPool<DrivableCar>(DrivenCar, Vector3(0.0f), sky::Quat::Identity());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the car
        // without checking it.
        ASSERT_NE(car, nullptr);
    }
    TestCarController* DriveCar() {
        car->Drive(hero);
        return dynamic_cast<TestCarController*>(car->Controller());
    }
    // Reads the overrides set on this one renderer, not the colour of its material.
    static sky::Color Tint(const sky::Renderer* r) {
        sky::MaterialOverrides block;
        r->GetPropertyBlock(block);
        return block.GetColor("_ColorTint");
    }
    DrivableCar* car = nullptr;
};

} // namespace vehicletest

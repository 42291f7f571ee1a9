#pragma once
// The small vehicle scene with the game's helicopter content, a camera behind the hero looking north, the
// aiming service, the helicopter's control panel with its reload image, and helpers that put a helicopter
// in the air with its entry over.

#include "character/TargetManager.h"
#include "content/Content.h"
#include "content/vehicles/Vehicles.h"
#include "controls/ControlPanel.h"
#include "platform/graphics/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Graphic.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterGunController.h"

#include "VehicleFixture.h"

namespace vehicletest {

class HelicopterScene : public VehicleScene {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }

    void SetUp() override {
        VehicleScene::SetUp();
        auto* view = SceneObject::Create("Camera");
        view->SetTag("MainCamera");
        view->transform().SetPosition({0.0f, 45.0f, -15.0f});
        camera = view->AddComponent<sky::Camera>();
        auto* managers = SceneObject::Create("Aiming");
        aiming = managers->AddComponent<TargetManager>();
        aiming->Camera = camera;
        aiming->ShootingLayerMask = sky::LayerMask::GetMask("Default", "Terrain", "Character", "BigDynamic");
        auto* panel = SceneObject::Create("Copter");
        panel->AddComponent<HelicopterControlPanel>()->ReloadIndicator =
            SceneObject::Create("ReloadIndicator", panel)->AddComponent<sky::Image>();
        indicator = HelicopterControlPanel::Instance().ReloadIndicator.Get();
        indicator->SetFillAmount(0.5f);
        log->Clear(); // what the stand-in hero says as he is made
    }

    DrivableHelicopter* TakeHelicopter(const Vector3& at) {
        auto* copter = pool->GetFromPool<DrivableHelicopter>(content::VehicleTemplates::Helicopter, at,
                                                             sky::Quat::Identity());
        if (copter) {
            // Held where it is put until its controller flies it.
            copter->MainRigidbody()->SetUseGravity(false);
            copter->MainRigidbody()->SetVelocity(Vector3(0.0f));
        }
        return copter;
    }
    // A helicopter at `at`, driven by the hero with its blades at full speed and its entry over.
    HelicopterController* FlyAt(const Vector3& at) {
        copter = TakeHelicopter(at);
        if (!copter) return nullptr;
        copter->Drive(hero);
        copter->SetBladesRotateSpeed(copter->MaxBladeRotateSpeed());
        Seconds(HelicopterController::EnterInAnimationLength + 0.04f);
        return copter->FlightController();
    }
    int Errors() const { return log->Count(sky::LogLevel::Error) + log->Count(sky::LogLevel::Exception); }
    static void Hold(const char* button, bool held) {
        if (held)
            sky::VirtualInput::SetButtonDown(button);
        else
            sky::VirtualInput::SetButtonUp(button);
    }

    sky::Camera* camera = nullptr;
    TargetManager* aiming = nullptr;
    sky::Image* indicator = nullptr;
    DrivableHelicopter* copter = nullptr;
};

} // namespace vehicletest

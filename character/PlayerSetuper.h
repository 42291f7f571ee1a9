#pragma once
// How a hero body is described and set up. Each body carries a PlayerSetuperHelper (its parts, the camera
// it wants, its abilities) and a PlayerInitializer (its set-up, in order); PlayerSetuper rebinds the
// camera and the on-screen controls to a body.

#include "camera/ModeType.h"
#include "controls/ControlsType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class AnimationController;
class Player;
class PlayerInitializer;
class SurfaceSensor;
class WeaponController;

class PlayerSetuperHelper : public sky::Component {
public:
    sky::Ref<Player> PlayerScript;
    sky::Ref<::WeaponController> WeaponController;
    sky::Ref<::AnimationController> AnimationController;
    sky::Ref<PlayerInitializer> Initializer;
    Modes::Type CameraModeType = Modes::Type::ThirdPerson; // the camera mode the body wants
    std::string CollisionConfigName = "Default";           // camera collision configuration
    bool Rope = false;
    bool SuperFly = false;
    bool SuperKick = false;
    // The panels on which the body offers a transformation button; empty for a body that cannot transform.
    std::vector<ControlsType> TransformationControlsPanels;

    // The parts found on this object when not authored.
    void Awake() override;
};

class PlayerInitializer : public sky::Component {
public:
    sky::Ref<AnimationController> PlayerAm;
    sky::Ref<WeaponController> PlayerWc;
    sky::Ref<Player> PlayerStatus;
    sky::Ref<SurfaceSensor> WaterSensor;

    // Sets up the motor, the weapon controller, the hero and the surface sensor, in this order.
    void Initialaize();
};

class PlayerSetuper {
public:
    static constexpr const char* MainPanel = "Canvas/Game/Main/";
    static constexpr const char* CharacterControls = "Canvas/Game/Controls/Character/";
    static constexpr ControlsType allControlsPanels[] = {
        ControlsType::Moto, ControlsType::Car, ControlsType::Copter, ControlsType::Mech, ControlsType::Tank};

    // The camera follows the body's hero.
    static void SetUpManagers(PlayerSetuperHelper& playerSetupHelperInstance,
                              sky::SceneObject* UIGO = nullptr);
    // Lends the default body's on-screen controls to the body and shows the buttons its abilities need.
    static void SetUpUI(PlayerSetuperHelper& playerSetupHelperInstance, PlayerSetuperHelper& defaultHelper,
                        sky::SceneObject* UIGO = nullptr);

private:
    static sky::SceneObject* InterfaceRoot(sky::SceneObject* UIGO);
    static sky::SceneObject* UnderInterface(sky::SceneObject* UIGO, const std::string& path);
};

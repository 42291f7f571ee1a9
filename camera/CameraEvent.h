#pragma once
// A trigger volume that changes the camera while a body marked with CameraTrigger is inside it: plays an
// effect, writes a configuration parameter (optionally eased), switches the configuration mode, or sends
// messages to an object; it puts things back on exit or after a timeout.

#include "camera/CameraEffect.h"
#include "camera/ConfigParam.h"
#include "camera/ModeType.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <string>
#include <variant>
#include <vector>

class Config;

class CameraEvent : public sky::Component {
public:
    enum class EventType { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };
    // A configuration value of one of the kinds a volume can write.
    using Value = std::variant<bool, float, sky::Vector2, sky::Vector3, std::string>;

    // An eased write of a range or vector parameter.
    struct Tween {
        sky::Ref<Config> config;
        std::string mode, key;
        ConfigValue kind = ConfigValue::Range;
        sky::Vector3 from{0.0f}, to{0.0f}; // floats use x, 2D vectors x and y
        float duration = 0.0f;
        float countdown = 0.0f;
    };

    std::vector<Tween> tweens;
    EventType Type = EventType::Effect;
    Modes::Type CameraMode = Modes::Type::ThirdPerson;
    std::string StringParam0;
    std::string StringParam1;
    ConfigValue ConfigParamValueType = ConfigValue::Range;
    bool ConfigParamBool = false;
    std::string ConfigParamString;
    float ConfigParamFloat = 0.0f;
    sky::Vector2 ConfigParamVector2{0.0f};
    sky::Vector3 ConfigParamVector3{0.0f};
    CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
    sky::Ref<sky::SceneObject> CustomObject;
    bool RestoreOnExit = false;
    bool SmoothFloatParams = false;
    float SmoothTimeout = 1.0f;
    bool LookAtFrom = false;
    bool LookAtTo = false;
    sky::Ref<sky::SceneObject> LookAtFromObject;
    sky::Ref<sky::SceneObject> LookAtToObject;
    bool RestoreOnTimeout = false;
    float RestoreTimeout = 1.0f;
    bool RestoreConfiguration = false;
    std::string RestoreConfigurationName;

    sky::Ref<sky::Collider> cameraTrigger; // the tracked collider
    std::string oldParam0;                 // configuration mode name (ConfigParam, ConfigMode)
    std::string oldParam1;                 // parameter key (ConfigParam)
    Value oldParam2;                       // parameter value (ConfigParam)
    float restorationTimeout = 0.0f;
    bool paramChanged = false;

    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;
    void Update() override;

private:
    void Apply();
    void Restore();
    // The tracked collider left (or is gone): forget it, and restore when the volume restores on exit.
    void Leave();
    bool Tracking() const;
    // The configuration of the director's current mode, or null.
    static Config* CurrentConfig();
    void Write(Config& config, const std::string& mode, const std::string& key, const Value& value);
    void RunTweens(float dt);

    sky::Ref<Config> rememberedConfig; // the configuration the volume changed
    Modes::Type oldModeType = Modes::Type::ThirdPerson;
    bool lookAtRemembered = false;
};

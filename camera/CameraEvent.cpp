/*
 * Changes the camera setup when a marked body enters a trigger volume and can undo the change when
 * the body leaves or a timer runs out. Apply acts by event type and remembers the former state,
 * which Restore reads back under the same type. Parameter changes from both go through Write,
 * which sets the value at once or queues a tween. Update advances the tweens, notices bodies that
 * vanished and counts the timer down.
 */
#include "camera/CameraEvent.h"

#include "camera/CameraManager.h"
#include "camera/CameraTrigger.h"
#include "camera/Config.h"
#include "camera/EffectManager.h"
#include "camera/Interpolation.h"
#include "platform/core/Time.h"

#include <algorithm>

using CharacterUtils::Interpolation;

namespace {

// Only numeric kinds have values in between; flags, strings and selections switch at once.
bool Eases(ConfigValue kind) {
    return kind == ConfigValue::Range || kind == ConfigValue::Vector2 || kind == ConfigValue::Vector3;
}

// The stored value of one mode's parameter, read as the given kind.
CameraEvent::Value Read(const Config& config, ConfigValue kind, const std::string& mode,
                        const std::string& key) {
    switch (kind) {
    case ConfigValue::Bool:
        return config.GetBool(mode, key);
    case ConfigValue::Range:
        return config.GetFloat(mode, key);
    case ConfigValue::Vector3:
        return config.GetVector3(mode, key);
    case ConfigValue::Vector2:
        return config.GetVector2(mode, key);
    case ConfigValue::String:
        return config.GetString(mode, key);
    case ConfigValue::Selection:
        return config.GetSelection(mode, key);
    }
    return false;
}

// Packs the numeric kinds into one vector so a single tween type serves them all: 2.5 becomes
// (2.5, 0, 0). A flag or string yields zero.
sky::Vector3 AsVector(const CameraEvent::Value& value) {
    if (auto* f = std::get_if<float>(&value)) return {*f, 0.0f, 0.0f};
    if (auto* v2 = std::get_if<sky::Vector2>(&value)) return {v2->x, v2->y, 0.0f};
    if (auto* v3 = std::get_if<sky::Vector3>(&value)) return *v3;
    return sky::Vector3(0.0f);
}

// Undoes the packing of AsVector for the given kind. Flags and strings are written only if the
// value holds that type; otherwise the stored setting stays.
void WriteNow(Config& config, ConfigValue kind, const std::string& mode, const std::string& key,
              const CameraEvent::Value& value) {
    switch (kind) {
    case ConfigValue::Bool:
        if (auto* b = std::get_if<bool>(&value)) config.SetBool(mode, key, *b);
        break;
    case ConfigValue::Range:
        config.SetFloat(mode, key, AsVector(value).x);
        break;
    case ConfigValue::Vector3:
        config.SetVector3(mode, key, AsVector(value));
        break;
    case ConfigValue::Vector2: {
        sky::Vector3 v = AsVector(value);
        config.SetVector2(mode, key, {v.x, v.y});
        break;
    }
    case ConfigValue::String:
        if (auto* s = std::get_if<std::string>(&value)) config.SetString(mode, key, *s);
        break;
    case ConfigValue::Selection:
        if (auto* s = std::get_if<std::string>(&value)) config.SetSelection(mode, key, *s);
        break;
    }
}

} // namespace

// Null when there is no director, no current mode or no configuration on it, so callers must
// check.
Config* CameraEvent::CurrentConfig() {
    auto* director = CameraManager::Instance();
    auto* mode = director ? director->GetCurrentCameraMode() : nullptr;
    return mode ? mode->Configuration() : nullptr;
}

void CameraEvent::OnTriggerEnter(sky::Collider* other) {
    const bool marked = other && other->GetComponent<CameraTrigger>();
    // The first marked body keeps the volume. A second Apply would record the already changed
    // setting as the old one, and Restore could not get back.
    if (marked && Tracking()) return; // another marked body is already inside
    if (marked) {
        cameraTrigger = other;
        Apply();
    }
    if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
}

void CameraEvent::OnTriggerExit(sky::Collider* other) {
    if (other && cameraTrigger == other) Leave();
}

// With RestoreOnExit the change is undone now, even if a timer is set too. With only the timer,
// the body stays tracked so that Update goes on counting and restores later. With neither, the
// body is forgotten and the change stays.
void CameraEvent::Leave() {
    if (RestoreOnExit) {
        cameraTrigger = nullptr;
        Restore();
    } else if (!RestoreOnTimeout) {
        cameraTrigger = nullptr;
    }
}

bool CameraEvent::Tracking() const {
    // A tracked body destroyed inside the volume still holds it until the restore timer runs out.
    return cameraTrigger || cameraTrigger.IsDestroyedTarget();
}

void CameraEvent::Update() {
    const float dt = sky::Time::deltaTime();
    // Runs before the checks below, so a tween queued by a Restore in this update starts moving in
    // the next one.
    RunTweens(dt);

    // No exit report comes for a body that was destroyed or switched off inside the volume.
    if (cameraTrigger.IsDestroyedTarget() || (cameraTrigger && !cameraTrigger->isActiveAndEnabled())) Leave();

    // If Leave has just restored, tracking is already cleared and the timer can't restore a second
    // time.
    if (Tracking() && RestoreOnTimeout) {
        restorationTimeout -= dt;
        if (restorationTimeout < 0.0f) {
            cameraTrigger = nullptr;
            Restore();
        }
    }
}

void CameraEvent::Apply() {
    switch (Type) {
    case EventType::Effect:
        if (auto* manager = EffectManager::Instance())
            if (auto* effect = manager->Create(CameraEffect)) effect->Play();
        break;
    case EventType::ConfigParam: {
        Config* config = CurrentConfig();
        if (!config || StringParam0.empty()) break;
        // Restore writes to this configuration and the mode stored below, even if the camera has
        // moved on to others by then.
        rememberedConfig = config;
        oldParam0 = config->GetCurrentMode();
        oldParam1 = StringParam0;
        // Must be read before Write changes it, in the same kind that Restore will write back.
        oldParam2 = Read(*config, ConfigParamValueType, oldParam0, oldParam1);
        Value configured;
        switch (ConfigParamValueType) {
        case ConfigValue::Bool:
            configured = ConfigParamBool;
            break;
        case ConfigValue::Range:
            configured = ConfigParamFloat;
            break;
        case ConfigValue::Vector3:
            configured = ConfigParamVector3;
            break;
        case ConfigValue::Vector2:
            configured = ConfigParamVector2;
            break;
        case ConfigValue::String:
        case ConfigValue::Selection:
            configured = ConfigParamString;
            break;
        }
        Write(*config, oldParam0, oldParam1, configured);
        break;
    }
    case EventType::ConfigMode: {
        Config* config = CurrentConfig();
        // Cleared first, so a result from an earlier entry can't make Restore switch modes. It
        // also stays false when the wanted mode is already active.
        paramChanged = false;
        if (!config) break;
        rememberedConfig = config;
        oldParam0 = config->GetCurrentMode();
        if (!StringParam0.empty() && StringParam0 != oldParam0)
            paramChanged = config->SetCameraMode(StringParam0);
        break;
    }
    case EventType::LookAt: {
        auto* director = CameraManager::Instance();
        auto* mode = director ? director->GetCurrentCameraMode() : nullptr;
        if (mode && LookAtFrom && LookAtFromObject && (!LookAtTo || LookAtToObject)) {
            oldModeType = mode->Type();
            lookAtRemembered = true;
        }
        break;
    }
    case EventType::CustomMessage:
        // The first string is sent on entry, and Restore sends the second.
        if (CustomObject && !StringParam0.empty()) CustomObject->SendMessage(StringParam0);
        break;
    }
}

void CameraEvent::Restore() {
    switch (Type) {
    // Nothing is undone: a started effect runs by its own clock.
    case EventType::Effect:
        break;
    case EventType::ConfigParam:
        // Goes through Write as well, so the old value eases back under the same smoothing
        // settings. An empty key means no parameter was ever remembered.
        if (Config* config = rememberedConfig.Get(); config && !oldParam1.empty())
            Write(*config, oldParam0, oldParam1, oldParam2);
        break;
    case EventType::ConfigMode:
        if (Config* config = rememberedConfig.Get();
            config && paramChanged && oldParam0 != config->GetCurrentMode())
            config->SetCameraMode(oldParam0);
        // A repeated Restore then leaves the mode alone.
        paramChanged = false;
        break;
    case EventType::LookAt:
        if (lookAtRemembered && RestoreConfiguration && !RestoreConfigurationName.empty())
            if (auto* director = CameraManager::Instance())
                director->SetDefaultConfiguration(oldModeType, RestoreConfigurationName);
        break;
    case EventType::CustomMessage:
        if (CustomObject && !StringParam1.empty()) CustomObject->SendMessage(StringParam1);
        break;
    }
}

// Drops an older tween on the parameter even when the new value is set at once; otherwise that
// tween would overwrite it in the next update.
void CameraEvent::Write(Config& config, const std::string& mode, const std::string& key, const Value& value) {
    const ConfigValue kind = ConfigParamValueType;
    // A newer write of the same parameter replaces a tween still running on it.
    std::erase_if(tweens,
                  [&](const Tween& t) { return t.config == &config && t.mode == mode && t.key == key; });
    if (!SmoothFloatParams || !Eases(kind) || SmoothTimeout <= 0.0f) {
        WriteNow(config, kind, mode, key, value);
        return;
    }
    Tween tween;
    tween.config = &config;
    tween.mode = mode;
    tween.key = key;
    tween.kind = kind;
    // Starts from the stored value. If a tween was replaced halfway, that is its last written
    // point, so the motion goes on without a jump.
    tween.from = AsVector(Read(config, kind, mode, key));
    tween.to = AsVector(value);
    // Equal at the start, so progress begins at 0. The check above guarantees a duration over zero
    // for the division in RunTweens.
    tween.duration = tween.countdown = SmoothTimeout;
    tweens.push_back(std::move(tween));
}

// Progress is the share of time used: duration 2 with countdown 0.5 gives 0.75. A countdown that
// overshoots to -0.1 gives 1.05, which is cut to 1.
void CameraEvent::RunTweens(float dt) {
    for (Tween& tween : tweens) {
        tween.countdown -= dt;
        Config* config = tween.config.Get();
        if (!config) continue;
        // Clamped so that the last write lands exactly on the end value.
        const float t = sky::Mathf::Clamp01(1.0f - tween.countdown / tween.duration);
        WriteNow(*config, tween.kind, tween.mode, tween.key, Interpolation::LerpS(tween.from, tween.to, t));
    }
    // Erased only after the loop, so a tween running out in this frame still makes its final
    // write. Tweens whose configuration is gone are dropped here too.
    std::erase_if(tweens, [](const Tween& t) { return t.countdown < 0.0f || !t.config; });
}

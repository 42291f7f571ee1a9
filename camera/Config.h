#pragma once
// Tuning store of a camera mode: named parameters grouped in named configuration modes. Switching mode
// blends every parameter from the values in use to the new mode's values over the mode's transition time.
// Defaults come from code (each concrete configuration's LoadDefault); the text asset "Config/" + class
// name overrides and extends them.

#include "camera/ConfigParam.h"
#include "camera/OrderedMap.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using ParamMap = OrderedMap<std::unique_ptr<Param>>;

class Config : public sky::Component {
public:
    using ConfigValue = ::ConfigValue;
    using OnTransitMode = std::function<void(const std::string& mode, float t)>;
    using OnTransitionStart = std::function<void(const std::string& oldMode, const std::string& newMode)>;

    static constexpr float DefaultTransitionTime = 0.25f;
    // Folder of tuning files saved on a desktop (tried before the built-in text); empty: none.
    static std::string ResourceDir;
    static constexpr const char* ResourceDirRel = "Config/";

    OrderedMap<ParamMap> Params;
    OrderedMap<float> Transitions;
    std::optional<std::string> ResourceAsset;
    OnTransitMode TransitCallback;
    OnTransitionStart TransitionStartCallback;

    // The class name that names this configuration's tuning text.
    virtual std::string ClassName() const { return "Config"; }
    // Builds the code defaults, applies the tuning text and selects "Default".
    virtual void LoadDefault();

    // Values in use (blended).
    float GetFloat(std::string_view key) const;
    sky::Vector3 GetVector3(std::string_view key) const;
    sky::Vector2 GetVector2(std::string_view key) const;
    // Stored values of a mode; −1, zero, false or an empty text when the mode or key is missing.
    float GetFloat(std::string_view mode, std::string_view key) const;
    float GetFloatMin(std::string_view mode, std::string_view key) const;
    float GetFloatMax(std::string_view mode, std::string_view key) const;
    sky::Vector3 GetVector3(std::string_view mode, std::string_view key) const;
    sky::Vector2 GetVector2(std::string_view mode, std::string_view key) const;
    bool GetBool(std::string_view mode, std::string_view key) const;
    const std::string& GetString(std::string_view mode, std::string_view key) const;
    const std::string& GetSelection(std::string_view mode, std::string_view key) const;
    // Stored values of the current mode.
    float GetFloatMin(std::string_view key) const;
    float GetFloatMax(std::string_view key) const;
    sky::Vector3 GetVector3Direct(std::string_view key) const;
    bool GetBool(std::string_view key) const { return GetBool(currentMode, key); }
    const std::string& GetString(std::string_view key) const { return GetString(currentMode, key); }
    const std::string& GetSelection(std::string_view key) const { return GetSelection(currentMode, key); }

    // Whether the current mode's stored values hold the key (of any kind).
    bool IsBool(std::string_view key) const;
    // Whether the values in use hold the key (of any kind).
    bool IsFloat(std::string_view key) const { return currParams.Contains(key); }
    bool IsVector3(std::string_view key) const { return currParams.Contains(key); }

    const std::string& GetCurrentMode() const { return currentMode; }
    // Fraction 0..1 of the named mode's transition that has passed since the last switch.
    float GetTransitionTime(const std::string& mode) const;

    // Writes one mode's stored value; nothing happens when the mode or key is missing or of another kind.
    void SetBool(const std::string& mode, const std::string& key, bool value);
    void SetFloat(const std::string& mode, const std::string& key, float value);
    void SetVector3(const std::string& mode, const std::string& key, const sky::Vector3& value);
    void SetVector2(const std::string& mode, const std::string& key, const sky::Vector2& value);
    void SetString(const std::string& mode, const std::string& key, const std::string& value);
    void SetSelection(const std::string& mode, const std::string& key, int index);
    void SetSelection(const std::string& mode, const std::string& key, const std::string& option);

    // Starts the blend to `mode`; false, with nothing changed, for an undefined or the current mode.
    bool SetCameraMode(const std::string& mode);
    // One blend step; the owning camera mode runs it once per frame.
    using sky::Component::Update;
    void Update(float deltaTime);

    // Applies the tuning text of the file, or the built-in text when the file has none. A text that does
    // not read as a tuning text is logged and changes nothing. True when a text was applied.
    bool Deserialize(const std::string& file);
    bool DeserializeText(const std::string& text);
    // The tuning text of the stored values (the format Deserialize reads).
    std::string SerializeText() const;
    // Writes that text to the file; false when it could not be written.
    bool Serialize(const std::string& file) const;
    std::string DefaultConfigPath() const;
    void RefreshResourceAsset();

    void EnableLiveGUI(bool status) { enableLiveGUI = status; }
    bool LiveGUIEnabled() const { return enableLiveGUI; }

protected:
    // Adds a mode built in code; the concrete configurations call it from LoadDefault.
    ParamMap& AddDefaultMode(const std::string& name);
    // Code defaults: every mode gets the default transition time, then the tuning text is applied.
    void ApplyDefaultTransitionsAndText();

private:
    template <class T> const T* InUse(std::string_view key) const;
    template <class T> const T* Stored(std::string_view mode, std::string_view key) const;
    template <class T> T* StoredForWrite(std::string_view mode, std::string_view key);
    // Gives every mode a transition time and every key of the first mode, and makes sure "Default"
    // exists, so that a switch and the blend always find what they read.
    void Repair();
    void LogError(const std::string& text) const;

    std::string currentMode;
    float transitionTime = 0.0f;
    ParamMap currParams;
    ParamMap oldParams;
    bool enableLiveGUI = false;
    bool resourceLoaded = false;
};

/*
 * Keeps the tuning values of each mode and serves a blended working copy of them. Params holds the
 * stored values, currParams the values in use and oldParams the values a blend starts from.
 * Loading runs from code defaults through the tuning text to Repair and a fresh working copy.
 * After that SetCameraMode records a starting point and Update moves currParams towards the
 * current mode. Without a mode name, GetFloat, GetVector2 and GetVector3 read the blend; the other
 * getters read stored values.
 */
#include "camera/Config.h"

#include "camera/ConfigText.h"
#include "camera/IO.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <stdexcept>

// Shared by all configurations. It is joined to the class name as it stands, so it must end in a
// separator, and LoadDefault only sees it when it is set beforehand.
std::string Config::ResourceDir;

namespace {

const std::string kDefault = "Default";

// Keys already in `to` keep their parameter object, whose Set ignores another kind; missing keys
// get a clone, and surplus keys stay.
void CopyParams(const ParamMap& from, ParamMap& to) {
    for (auto& [key, param] : from) {
        if (auto* existing = to.Find(key))
            (*existing)->Set(*param);
        else
            to.Set(key, param->Clone());
    }
}

// The map owns its parameters through unique_ptr, so a copy has to clone each one. A clone also
// brings the options of a Selection, which Set would not.
ParamMap CloneParams(const ParamMap& from) {
    ParamMap out;
    CopyParams(from, out);
    return out;
}

OrderedMap<ParamMap> CloneModes(const OrderedMap<ParamMap>& from) {
    OrderedMap<ParamMap> out;
    for (auto& [name, params] : from)
        out.Set(name, CloneParams(params));
    return out;
}

} // namespace

void Config::LogError(const std::string& text) const {
    sky::Log::Error(fmt::format("Config {0}: {1}", ClassName(), text));
}

// Reading

template <class T> const T* Config::InUse(std::string_view key) const {
    // Reads the blended copy and throws for a missing key or another kind, so the callers can
    // dereference the result unchecked.
    auto* p = currParams.Find(key);
    auto* typed = p ? dynamic_cast<const T*>(p->get()) : nullptr;
    if (!typed)
        throw std::out_of_range(fmt::format("Config {0}: no parameter '{1}' of that kind", ClassName(), key));
    return typed;
}

template <class T> const T* Config::Stored(std::string_view mode, std::string_view key) const {
    // A missing mode, a missing key and another kind all end as null, which the callers turn into
    // a fallback or an exception.
    auto* params = Params.Find(mode);
    auto* p = params ? params->Find(key) : nullptr;
    return p ? dynamic_cast<const T*>(p->get()) : nullptr;
}

template <class T> T* Config::StoredForWrite(std::string_view mode, std::string_view key) {
    auto* params = Params.Find(mode);
    auto* p = params ? params->Find(key) : nullptr;
    return p ? dynamic_cast<T*>(p->get()) : nullptr;
}

float Config::GetFloat(std::string_view key) const {
    return InUse<RangeParam>(key)->value;
}
sky::Vector3 Config::GetVector3(std::string_view key) const {
    return InUse<Vector3Param>(key)->value;
}
sky::Vector2 Config::GetVector2(std::string_view key) const {
    return InUse<Vector2Param>(key)->value;
}

float Config::GetFloat(std::string_view mode, std::string_view key) const {
    auto* p = Stored<RangeParam>(mode, key);
    return p ? p->value : -1.0f;
}
float Config::GetFloatMin(std::string_view mode, std::string_view key) const {
    auto* p = Stored<RangeParam>(mode, key);
    return p ? p->min : -1.0f;
}
float Config::GetFloatMax(std::string_view mode, std::string_view key) const {
    auto* p = Stored<RangeParam>(mode, key);
    return p ? p->max : -1.0f;
}
sky::Vector3 Config::GetVector3(std::string_view mode, std::string_view key) const {
    auto* p = Stored<Vector3Param>(mode, key);
    return p ? p->value : sky::Vector3(0.0f);
}
sky::Vector2 Config::GetVector2(std::string_view mode, std::string_view key) const {
    auto* p = Stored<Vector2Param>(mode, key);
    return p ? p->value : sky::Vector2(0.0f);
}
bool Config::GetBool(std::string_view mode, std::string_view key) const {
    auto* p = Stored<BoolParam>(mode, key);
    return p && p->value;
}
namespace {
// Returned by reference, so it has to outlive the getter's call.
const std::string kNoText;
}
const std::string& Config::GetString(std::string_view mode, std::string_view key) const {
    auto* p = Stored<StringParam>(mode, key);
    return p ? p->value : kNoText;
}
const std::string& Config::GetSelection(std::string_view mode, std::string_view key) const {
    auto* p = Stored<SelectionParam>(mode, key);
    return p ? p->Selected() : kNoText;
}

namespace {
template <class T> const T& Require(const T* p, const std::string& owner, std::string_view key) {
    if (!p) throw std::out_of_range(fmt::format("Config {0}: no parameter '{1}' of that kind", owner, key));
    return *p;
}
} // namespace

float Config::GetFloatMin(std::string_view key) const {
    return Require(Stored<RangeParam>(currentMode, key), ClassName(), key).min;
}
float Config::GetFloatMax(std::string_view key) const {
    return Require(Stored<RangeParam>(currentMode, key), ClassName(), key).max;
}
sky::Vector3 Config::GetVector3Direct(std::string_view key) const {
    return Require(Stored<Vector3Param>(currentMode, key), ClassName(), key).value;
}

bool Config::IsBool(std::string_view key) const {
    auto* params = Params.Find(currentMode);
    return params && params->Contains(key);
}

float Config::GetTransitionTime(const std::string& mode) const {
    auto* time = Transitions.Find(mode);
    // A zero or negative time means an instant switch (dividing by it would poison the blend).
    if (!time || !(*time > 0.0f)) return 1.0f;
    // With a time of 0.25, 0.1 seconds after the switch gives 0.4, and 0.3 seconds gives 1.2,
    // capped to 1.
    return std::min(transitionTime / *time, 1.0f);
}

// Writing

void Config::SetBool(const std::string& mode, const std::string& key, bool value) {
    if (auto* p = StoredForWrite<BoolParam>(mode, key)) p->value = value;
}
void Config::SetFloat(const std::string& mode, const std::string& key, float value) {
    // The value is stored as given, without clamping to the parameter's min and max.
    if (auto* p = StoredForWrite<RangeParam>(mode, key)) p->value = value;
}
void Config::SetVector3(const std::string& mode, const std::string& key, const sky::Vector3& value) {
    if (auto* p = StoredForWrite<Vector3Param>(mode, key)) p->value = value;
}
void Config::SetVector2(const std::string& mode, const std::string& key, const sky::Vector2& value) {
    if (auto* p = StoredForWrite<Vector2Param>(mode, key)) p->value = value;
}
void Config::SetString(const std::string& mode, const std::string& key, const std::string& value) {
    if (auto* p = StoredForWrite<StringParam>(mode, key)) p->value = value;
}
void Config::SetSelection(const std::string& mode, const std::string& key, int index) {
    auto* p = StoredForWrite<SelectionParam>(mode, key);
    if (p && index >= 0 && index < static_cast<int>(p->value.size())) p->index = index;
}
void Config::SetSelection(const std::string& mode, const std::string& key, const std::string& option) {
    auto* p = StoredForWrite<SelectionParam>(mode, key);
    if (!p) return;
    int index = p->Find(option);
    if (index >= 0) p->index = index;
}

// Modes and the blend

bool Config::SetCameraMode(const std::string& mode) {
    if (!Params.Contains(mode) || mode == currentMode) return false;
    // Called before anything changes, so GetCurrentMode inside the callback still returns the old
    // mode.
    if (TransitionStartCallback) TransitionStartCallback(currentMode, mode);
    currentMode = mode;
    transitionTime = 0.0f;
    // The blend starts from the values in use, not from the old mode's stored ones: a value caught
    // at 0.7 on its way to 1 starts the next blend at 0.7, without a jump.
    CopyParams(currParams, oldParams);
    return true;
}

void Config::Update(float deltaTime) {
    transitionTime += deltaTime;
    auto* target = Params.Find(currentMode);
    if (!target || Params.empty()) return;
    float t = GetTransitionTime(currentMode);
    // Only steps strictly between 0 and 1 are reported. With a time of 0.25 and steps of 0.1, t
    // runs 0.4, 0.8, 1, so the callback runs twice and the end is not announced. The values in use
    // are still those of the previous step.
    if (t > 0.0f && t < 1.0f && TransitCallback) TransitCallback(currentMode, t);
    // The first mode supplies the key list, which Repair has given to every mode; a key found only
    // in a later mode is not blended.
    for (auto& [key, reference] : Params.front().second) {
        auto* curr = currParams.Find(key);
        auto* old = oldParams.Find(key);
        auto* to = target->Find(key);
        // This goes on at t = 1 after the transition, which is how later writes to the current
        // mode reach the values in use.
        if (curr && old && to) (*curr)->Interpolate(**old, **to, t);
    }
}

// Loading

ParamMap& Config::AddDefaultMode(const std::string& name) {
    return Params.Set(name, ParamMap{});
}

void Config::ApplyDefaultTransitionsAndText() {
    // Modes that only the text defines are not here yet; they bring their own time or get one in
    // Repair.
    for (auto& [name, params] : Params)
        Transitions.Set(name, DefaultTransitionTime);
    Deserialize(DefaultConfigPath());
}

void Config::Repair() {
    if (!Params.Contains(kDefault)) {
        LogError("no \"Default\" mode; making one");
        ParamMap made = Params.empty() ? ParamMap{} : CloneParams(Params.front().second);
        Params.Set(kDefault, std::move(made));
    }
    // Taken after "Default" is in place, because from here on Params gains no more modes and the
    // references stay valid.
    const ParamMap& reference = Params.front().second;
    const std::string& referenceName = Params.front().first;
    for (auto& [name, params] : Params) {
        if (&params == &reference) continue;
        // Filling goes one way: if the first mode has A and B and another has B and C, the other
        // gains A but the first does not gain C.
        for (auto& [key, param] : reference) {
            if (params.Contains(key)) continue;
            LogError(
                fmt::format("mode '{0}' lacks '{1}'; taking the value of '{2}'", name, key, referenceName));
            params.Set(key, param->Clone());
        }
    }
    for (auto& [name, params] : Params) {
        if (Transitions.Contains(name)) continue;
        LogError(fmt::format("mode '{0}' has no transition time; using {1}", name, DefaultTransitionTime));
        Transitions.Set(name, DefaultTransitionTime);
    }
}

void Config::LoadDefault() {
    // Has to come first, since the lookup of "Default" below is dereferenced without a check.
    Repair();
    currentMode = kDefault;
    transitionTime = 0.0f;
    currParams = CloneParams(*Params.Find(kDefault));
    // Both ends of the blend start out equal, yet TransitCallback still runs until the transition
    // time of "Default" has passed.
    oldParams = CloneParams(currParams);
}

std::string Config::DefaultConfigPath() const {
    return ResourceDir.empty() ? std::string() : ResourceDir + ClassName() + ".json";
}

void Config::RefreshResourceAsset() {
    ResourceAsset = sky::Assets::LoadText(ResourceDirRel + ClassName());
    // Set even when no text was found, so that Deserialize does not look for a missing asset
    // again; calling this method reloads it.
    resourceLoaded = true;
}

bool Config::Deserialize(const std::string& file) {
    std::optional<std::string> text;
    if (!file.empty()) text = CharacterUtils::IO::ReadTextFile(file);
    // Only a missing or empty file falls back to the built-in text; one with unreadable content is
    // refused by DeserializeText instead.
    if (!text || text->empty()) {
        if (!resourceLoaded) RefreshResourceAsset();
        text = ResourceAsset;
    }
    if (!text || text->empty()) return false;
    return DeserializeText(*text);
}

bool Config::DeserializeText(const std::string& text) {
    ConfigTextDocument doc;
    std::string error;
    switch (ConfigText::Read(text, doc, error)) {
    case ConfigText::ReadResult::NotAMap:
        return false;
    case ConfigText::ReadResult::Unreadable:
        LogError("the tuning text is not readable (" + error + "); it is ignored");
        return false;
    case ConfigText::ReadResult::Ok:
        break;
    }

    // Applied to copies first: a text with one bad entry changes nothing.
    auto params = CloneModes(Params);
    auto transitions = Transitions;
    for (auto& [mode, seconds] : doc.transitions) {
        if (!seconds) {
            LogError(fmt::format("the transition time of '{0}' is not a number; the tuning text is ignored",
                                 mode));
            return false;
        }
        transitions.Set(mode, *seconds);
    }
    for (auto& mode : doc.modes) {
        for (auto& [key, array] : mode.params) {
            auto where = fmt::format("'{0}' of mode '{1}'", key, mode.name);
            if (!array || array->empty() || !std::holds_alternative<std::string>(array->front())) {
                LogError(where + " is not a parameter array; the tuning text is ignored");
                return false;
            }
            const auto& kindName = std::get<std::string>(array->front());
            auto kind = sky::EnumParse<ConfigValue>(kindName);
            if (!kind) {
                LogError(fmt::format("{0} has the unknown kind '{1}'; the tuning text is ignored", where,
                                     kindName));
                return false;
            }
            auto param = Param::Make(*kind);
            if (!param->Deserialize(*array)) {
                LogError(where + " does not read as a " + kindName + "; the tuning text is ignored");
                return false;
            }
            // A key must keep one kind in every mode, or the blend could not carry it.
            const ParamMap* own = params.Find(mode.name);
            // The mode's own entry decides the kind, else the first mode's; a key that neither has
            // may be of any kind. If the first mode holds a key as Range, a new mode giving it as
            // Bool is refused.
            const std::unique_ptr<Param>* existing = own ? own->Find(key) : nullptr;
            if (!existing && !params.empty()) existing = params.front().second.Find(key);
            if (existing && (*existing)->Type() != *kind) {
                LogError(where + " changes the kind of the parameter; the tuning text is ignored");
                return false;
            }
            ParamMap* target = params.Find(mode.name);
            if (!target) target = &params.Set(mode.name, ParamMap{});
            // The whole parameter is replaced, so a Range entry has to bring its limits and a
            // Selection its options.
            target->Set(key, std::move(param));
        }
    }
    // Reached only when every entry was accepted. Modes are added or changed but not removed, and
    // the values in use wait for Update or LoadDefault.
    Params = std::move(params);
    Transitions = std::move(transitions);
    return true;
}

std::string Config::SerializeText() const {
    ConfigTextDocument doc;
    for (auto& [name, params] : Params) {
        ConfigTextMode mode{name, {}};
        for (auto& [key, param] : params)
            mode.params.emplace_back(key, param->Serialize());
        doc.modes.push_back(std::move(mode));
    }
    // A single mode has nothing to switch to, so its time is left out; reading the text back keeps
    // the time already stored.
    if (Params.size() > 1) {
        doc.hasTransitions = true;
        for (auto& [name, seconds] : Transitions)
            doc.transitions.emplace_back(name, seconds);
    }
    return ConfigText::Write(doc);
}

bool Config::Serialize(const std::string& file) const {
    std::string text = SerializeText();
    // An empty text counts as failure, and the file is left as it is.
    if (text.empty()) return false;
    return CharacterUtils::IO::WriteTextFile(file, text);
}

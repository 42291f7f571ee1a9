/*
 * Turns a chain of builder calls into an immutable controller definition and looks up states,
 * parameters and replacement clips in it. While the chain runs, transitions and parameter
 * references are kept as plain names, and m_last records which kind of element the next setting
 * may touch. Build then resolves the names to indices, checks them, and moves the layers into a
 * Definition held through a pointer to const. Override controllers share that Definition and add
 * only a map of clips by name, which Resolve searches through the chain of bases.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

namespace sky {

int AnimatorHash(const std::string& name) {
    // FNV-1a: stable across runs and platforms, so ids may be computed once and kept.
    uint32_t h = 2166136261u;
    // Reading the bytes as unsigned char keeps ids equal on platforms where plain char is signed;
    // otherwise bytes above 127 would be sign-extended before the xor.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Half of the 32-bit range comes out negative, so a negative id is valid and must not be taken
    // for "none".
    return static_cast<int>(h);
}

// The first match wins and only hashes are compared, so a caller that needs an exact name must
// compare it afterwards, as Build does.
int AnimLayerDef::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- controller

int AnimatorController::FindParameter(int hash) const {
    auto it = m_def->parameterIndex.find(hash);
    return it == m_def->parameterIndex.end() ? -1 : it->second;
}

// The base may itself be an override. It is kept alive by m_base and not copied, so clips replaced
// on it later also show through here.
std::shared_ptr<AnimatorController>
AnimatorController::CreateOverride(std::shared_ptr<const AnimatorController> base, std::string name) {
    if (!base) throw std::invalid_argument("An override needs a controller to override");
    auto c = std::make_shared<AnimatorController>();
    c->m_name = std::move(name);
    c->m_def = base->m_def;
    c->m_base = std::move(base);
    return c;
}

// Null clips are never stored, so a null from GetOverrideClip means there is no entry for that
// name.
void AnimatorController::SetOverrideClip(const std::string& originalName,
                                         std::shared_ptr<const AnimationClip> clip) {
    if (!m_base) throw std::logic_error("Controller '" + m_name + "' is not an override");
    if (clip)
        m_overrides[originalName] = std::move(clip);
    else
        m_overrides.erase(originalName);
}

// Looks only at this controller's own entries; replacements made by a base are found through
// Resolve.
std::shared_ptr<const AnimationClip>
AnimatorController::GetOverrideClip(const std::string& originalName) const {
    auto it = m_overrides.find(originalName);
    return it == m_overrides.end() ? nullptr : it->second;
}

// Each level looks up the name of the clip passed in, not the name of what its base put in place.
// If the base maps "run" to a clip named "sprint", an entry for "run" here wins over it, while an
// entry for "sprint" does not affect "run". Without an entry here the base's answer stands.
std::shared_ptr<const AnimationClip>
AnimatorController::Resolve(const std::shared_ptr<const AnimationClip>& clip) const {
    if (!clip || !m_base) return clip;
    auto original = m_base->Resolve(clip);
    auto it = m_overrides.find(clip->name);
    return it == m_overrides.end() ? original : it->second;
}

// ---------------------------------------------------------------- builder

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : m_name(std::move(name)) {}

// Never returns, and callers rely on that: they use iterators and indices right after a failed
// check without another branch.
void AnimatorControllerBuilder::Fail(const std::string& what) const {
    throw std::invalid_argument("Animator controller '" + m_name + "': " + what);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Param(const std::string& name, AnimParamType type,
                                                            float f, int i, bool b) {
    if (name.empty()) Fail("a parameter needs a name");
    // Two names with one hash must be refused because parameterIndex is keyed by hash, and the
    // later parameter would replace the earlier one. The name is compared first so that a plain
    // duplicate gets the clearer message.
    int hash = AnimatorHash(name);
    for (auto& p : m_parameters) {
        if (p.name == name) Fail("parameter '" + name + "' is declared twice");
        if (p.hash == hash) Fail("parameters '" + p.name + "' and '" + name + "' have the same id");
    }
    m_parameters.push_back(AnimParameter{name, hash, type, f, i, b});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(const std::string& name, float defaultValue) {
    return Param(name, AnimParamType::Float, defaultValue, 0, false);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(const std::string& name, int defaultValue) {
    return Param(name, AnimParamType::Int, 0, defaultValue, false);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(const std::string& name, bool defaultValue) {
    return Param(name, AnimParamType::Bool, 0, 0, defaultValue);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(const std::string& name) {
    return Param(name, AnimParamType::Trigger, 0, 0, false);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(const std::string& name, float weight) {
    for (auto& l : m_layers)
        if (l.def.name == name) Fail("layer '" + name + "' is declared twice");
    PendingLayer l;
    l.def.name = name;
    // The weight given for the first layer is ignored; later ones are clamped, so 1.5 becomes 1.
    l.def.defaultWeight = m_layers.empty() ? 1.0f : Mathf::Clamp01(weight);
    m_layers.push_back(std::move(l));
    // Without this reset, a Tag or Speed right after Layer would reach for the last state of a
    // layer that has none yet.
    m_last = Last::None;
    return *this;
}

AnimatorControllerBuilder::PendingLayer& AnimatorControllerBuilder::CurrentLayer(const char* call) {
    if (m_layers.empty()) Fail(std::string(call) + " before any Layer");
    return m_layers.back();
}

// State sets m_last only after adding its state and Layer resets it, so during the chain the last
// layer has a state to return. A Transition in between also ends access to the state.
AnimStateDef& AnimatorControllerBuilder::CurrentState(const char* call) {
    if (m_last != Last::State) Fail(std::string(call) + " must follow a State");
    return m_layers.back().def.states.back();
}

AnimatorControllerBuilder::PendingTransition& AnimatorControllerBuilder::CurrentTransition(const char* call) {
    if (m_last != Last::Transition) Fail(std::string(call) + " must follow a Transition or AnyState");
    return m_transitions.back();
}

// Needs only a layer, so it may also come after the layer's states or transitions.
AnimatorControllerBuilder& AnimatorControllerBuilder::IKPass(bool on) {
    CurrentLayer("IKPass").def.ikPass = on;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(const std::string& name,
                                                            std::shared_ptr<const AnimationClip> clip) {
    auto& layer = CurrentLayer("State");
    if (name.empty()) Fail("a state needs a name");
    for (auto& s : layer.def.states)
        if (s.name == name) Fail("state '" + name + "' is declared twice in layer '" + layer.def.name + "'");
    AnimStateDef s;
    s.name = name;
    s.nameHash = AnimatorHash(name);
    // In layer "Base" the state "Grounded" gets the hash of "Base.Grounded" here, which tells
    // apart states of the same name in different layers.
    s.fullPathHash = AnimatorHash(layer.def.name + "." + name);
    s.clip = std::move(clip);
    layer.def.states.push_back(std::move(s));
    // Both name lists must stay parallel to states, because Build reads them by state index. An
    // empty entry means no parameter.
    layer.blendParameters.emplace_back();
    layer.speedParameters.emplace_back();
    m_last = Last::State;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::BlendState(const std::string& name,
                                                                 const std::string& floatParameter,
                                                                 std::vector<BlendChild> children) {
    // Runs first to check the name, add the state with no single clip and make it the target of
    // following settings.
    State(name);
    if (children.empty()) Fail("blend state '" + name + "' has no clips");
    for (auto& c : children)
        if (!c.clip) Fail("blend state '" + name + "' has an empty clip");
    // Children may be given in any order: thresholds 1, 0, 0.5 are stored as 0, 0.5, 1. Equal
    // thresholds keep the order they were given in.
    std::stable_sort(children.begin(), children.end(),
                     [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    m_layers.back().def.states.back().blend = std::move(children);
    // Only the name is kept, so the parameter may be declared later in the chain; Build finds its
    // index.
    m_layers.back().blendParameters.back() = floatParameter;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Tag(const std::string& tag) {
    auto& s = CurrentState("Tag");
    s.tag = tag;
    // An untagged state keeps 0, the field's default, instead of a hash of the empty text.
    s.tagHash = tag.empty() ? 0 : AnimatorHash(tag);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Speed(float speed) {
    CurrentState("Speed").speed = speed;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::SpeedParameter(const std::string& floatParameter) {
    // Called only for its check; the name goes into the layer's parallel list, not into the state.
    CurrentState("SpeedParameter");
    m_layers.back().speedParameters.back() = floatParameter;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Default() {
    CurrentState("Default");
    auto& layer = m_layers.back().def;
    // The last state has index size minus 1, so the third state gives 2. A later Default in the
    // same layer replaces this one.
    layer.defaultState = static_cast<int>(layer.states.size()) - 1;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddScript(StateScriptFactory factory) {
    // The error says "Script" because the Script template is the usual way in here.
    auto& s = CurrentState("Script");
    if (!factory) Fail("state '" + s.name + "' gets an empty script");
    // The factory is stored and not run, so building a controller creates no script objects.
    s.scripts.push_back(std::move(factory));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(const std::string& from,
                                                                 const std::string& to) {
    CurrentLayer("Transition");
    // An empty source is how PendingTransition marks a transition from any state, so it can't be
    // accepted as a name here.
    if (from.empty()) Fail("a transition needs a source state (AnyState for transitions from any state)");
    // The layer is kept as an index because m_layers may reallocate when another Layer is added.
    m_transitions.push_back(PendingTransition{static_cast<int>(m_layers.size()) - 1, from, to, {}, {}});
    m_last = Last::Transition;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AnyState(const std::string& to) {
    CurrentLayer("AnyState");
    m_transitions.push_back(PendingTransition{static_cast<int>(m_layers.size()) - 1, "", to, {}, {}});
    m_last = Last::Transition;
    return *this;
}

// The parameter's existence and type are checked in Build, so conditions may name parameters
// declared further on.
AnimatorControllerBuilder& AnimatorControllerBuilder::Condition(const std::string& parameter,
                                                                ConditionMode mode, float threshold) {
    CurrentTransition("a condition").conditions.push_back(PendingCondition{parameter, mode, threshold});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::If(const std::string& p) {
    return Condition(p, ConditionMode::If, 0);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::IfNot(const std::string& p) {
    return Condition(p, ConditionMode::IfNot, 0);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Greater(const std::string& p, float threshold) {
    return Condition(p, ConditionMode::Greater, threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Less(const std::string& p, float threshold) {
    return Condition(p, ConditionMode::Less, threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Equals(const std::string& p, int value) {
    // Whole numbers share the float threshold field, which holds them exactly up to 16777216.
    return Condition(p, ConditionMode::Equals, static_cast<float>(value));
}
AnimatorControllerBuilder& AnimatorControllerBuilder::NotEqual(const std::string& p, int value) {
    return Condition(p, ConditionMode::NotEqual, static_cast<float>(value));
}

// A negative value is an error here, while Duration and Offset raise theirs to 0. Values above 1
// are accepted.
AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    auto& t = CurrentTransition("ExitTime");
    if (t.from.empty()) Fail("a transition from any state has no exit time");
    if (normalizedTime < 0) Fail("exit time " + std::to_string(normalizedTime) + " is negative");
    t.timing.hasExitTime = true;
    t.timing.exitTime = normalizedTime;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Duration(float seconds) {
    CurrentTransition("Duration").timing.duration = std::max(0.0f, seconds);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Offset(float normalizedTime) {
    CurrentTransition("Offset").timing.offset = std::max(0.0f, normalizedTime);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::CanTransitionToSelf(bool on) {
    CurrentTransition("CanTransitionToSelf").timing.canTransitionToSelf = on;
    return *this;
}

// Triggers can only be tested as set, bools as set or not set, floats by greater or less, and ints
// by those two plus equality and inequality.
static bool ConditionFits(AnimParamType type, ConditionMode mode) {
    switch (type) {
    case AnimParamType::Trigger:
        return mode == ConditionMode::If;
    case AnimParamType::Bool:
        return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimParamType::Float:
        return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimParamType::Int:
        return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    }
    return false;
}

std::shared_ptr<AnimatorController> AnimatorControllerBuilder::Build() {
    // Must come before the layer check: a successful Build leaves m_layers empty, and a second
    // call would otherwise complain of a missing layer.
    if (m_built) Fail("Build may be called once");
    if (m_layers.empty()) Fail("it has no layer");
    auto def = std::make_shared<AnimatorController::Definition>();
    def->parameters = m_parameters;
    for (size_t i = 0; i < m_parameters.size(); ++i)
        def->parameterIndex[m_parameters[i].hash] = static_cast<int>(i);

    // Turns a parameter name into its index, refusing unknown names and other types; `what` begins
    // the error message.
    auto floatParam = [&](const std::string& name, const std::string& what) {
        auto it = def->parameterIndex.find(AnimatorHash(name));
        if (it == def->parameterIndex.end() || m_parameters[it->second].type != AnimParamType::Float)
            Fail(what + " names '" + name + "', which is not a float parameter");
        return it->second;
    };

    for (auto& pl : m_layers) {
        if (pl.def.states.empty()) Fail("layer '" + pl.def.name + "' has no state");
        for (size_t s = 0; s < pl.def.states.size(); ++s) {
            auto& st = pl.def.states[s];
            if (!pl.blendParameters[s].empty())
                st.blendParameter = floatParam(pl.blendParameters[s], "blend state '" + st.name + "'");
            if (!pl.speedParameters[s].empty())
                st.speedParameter = floatParam(pl.speedParameters[s], "the speed of state '" + st.name + "'");
        }
    }

    // Runs once all layers are declared, which is what lets a transition name a state that comes
    // later. Both ends are sought in the transition's own layer only.
    for (auto& pt : m_transitions) {
        auto& layer = m_layers[pt.layer].def;
        std::string label =
            (pt.from.empty() ? std::string("any state") : "'" + pt.from + "'") + " -> '" + pt.to + "'";
        AnimTransition t = pt.timing;
        t.destination = layer.FindState(AnimatorHash(pt.to));
        // FindState also matches full paths, so "Base.Grounded" would be found; comparing the name
        // admits only the short form and also rejects a mere hash match.
        if (t.destination < 0 || layer.states[t.destination].name != pt.to)
            Fail("transition " + label + " leads to no state of layer '" + layer.name + "'");
        for (auto& pc : pt.conditions) {
            auto it = def->parameterIndex.find(AnimatorHash(pc.parameter));
            if (it == def->parameterIndex.end())
                Fail("transition " + label + " tests unknown parameter '" + pc.parameter + "'");
            if (!ConditionFits(m_parameters[it->second].type, pc.mode))
                Fail("transition " + label + " tests parameter '" + pc.parameter +
                     "' with a test that does not fit its type");
            t.conditions.push_back(AnimCondition{it->second, pc.mode, pc.threshold});
        }
        // Since ExitTime refuses transitions from any state, those always need at least one
        // condition.
        if (t.conditions.empty() && !t.hasExitTime)
            Fail("transition " + label + " has neither a condition nor an exit time");
        if (pt.from.empty()) {
            layer.anyStateTransitions.push_back(std::move(t));
        } else {
            int src = layer.FindState(AnimatorHash(pt.from));
            if (src < 0 || layer.states[src].name != pt.from)
                Fail("transition " + label + " starts from no state of layer '" + layer.name + "'");
            // Appending keeps each state's transitions in the order they were declared.
            layer.states[src].transitions.push_back(std::move(t));
        }
    }

    // The layers are moved only now because the loop above still writes transitions into them. The
    // pending name lists are left behind, their indices being already in the states.
    for (auto& pl : m_layers)
        def->layers.push_back(std::move(pl.def));
    m_layers.clear();
    m_built = true;

    auto c = std::make_shared<AnimatorController>();
    c->m_name = m_name;
    c->m_def = std::move(def);
    return c;
}

} // namespace sky

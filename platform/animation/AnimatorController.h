#pragma once
// An animator controller as data: parameters, layers of states with clips, transitions on parameter
// conditions and exit times, and scripts per state. Built once (AnimatorControllerBuilder) and shared by
// every animator that plays it; an override copy replaces clips by name without touching the original.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateScript.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sky {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParameter {
    std::string name;
    int hash = 0;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = -1; // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int destination = -1; // state index in the layer
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    float duration = 0;               // seconds of blending
    float offset = 0;                 // normalised time the destination starts at
    bool canTransitionToSelf = false; // any-state transitions only
};

struct BlendChild {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
};

using StateScriptFactory = std::function<std::unique_ptr<StateScript>()>;

struct AnimStateDef {
    std::string name;
    std::string tag;
    int nameHash = 0, fullPathHash = 0, tagHash = 0;
    std::shared_ptr<const AnimationClip> clip; // empty: a state without motion, one second per cycle
    int blendParameter = -1;                   // >= 0: a blend of `blend` along that float parameter
    std::vector<BlendChild> blend;             // sorted by threshold
    float speed = 1;
    int speedParameter = -1; // float parameter multiplying the speed
    std::vector<AnimTransition> transitions;
    std::vector<StateScriptFactory> scripts;
};

struct AnimLayerDef {
    std::string name;
    float defaultWeight = 1;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransition> anyStateTransitions; // checked before the current state's own
    int FindState(int hash) const;                   // by name or full path hash; -1 when none
};

class AnimatorController {
public:
    const std::string& name() const { return m_name; }
    const std::vector<AnimParameter>& parameters() const { return m_def->parameters; }
    const std::vector<AnimLayerDef>& layers() const { return m_def->layers; }
    int FindParameter(int hash) const;

    // A copy over `base` whose clips can be replaced by the original clip's name.
    static std::shared_ptr<AnimatorController> CreateOverride(std::shared_ptr<const AnimatorController> base,
                                                              std::string name);
    bool isOverride() const { return m_base != nullptr; }
    const std::shared_ptr<const AnimatorController>& base() const { return m_base; }
    // Throws std::logic_error on a controller that is not an override; an empty clip restores the original.
    void SetOverrideClip(const std::string& originalName, std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> GetOverrideClip(const std::string& originalName) const;
    // The clip that plays in place of `clip`.
    std::shared_ptr<const AnimationClip> Resolve(const std::shared_ptr<const AnimationClip>& clip) const;

private:
    friend class AnimatorControllerBuilder;
    struct Definition {
        std::vector<AnimParameter> parameters;
        std::unordered_map<int, int> parameterIndex;
        std::vector<AnimLayerDef> layers;
    };
    std::string m_name;
    std::shared_ptr<const Definition> m_def;
    std::shared_ptr<const AnimatorController> m_base;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> m_overrides;
};

// Builds a controller. Calls apply to the element declared last: state settings to the last State, condition
// and timing settings to the last Transition or AnyState. States may be named by transitions before they are
// declared; Build checks everything and throws std::invalid_argument naming the first mistake.
//
//   auto hero = AnimatorControllerBuilder("Hero")
//       .Float("Forward").Bool("Crouch").Trigger("Jump")
//       .Layer("Base")
//       .BlendState("Grounded", "Forward", {{0, idle}, {1, run}}).Tag("Move")
//       .State("Airborne", fall)
//       .Transition("Grounded", "Airborne").If("Jump").Duration(0.1f)
//       .Transition("Airborne", "Grounded").ExitTime(0.9f).Duration(0.2f)
//       .Build();
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name);

    AnimatorControllerBuilder& Float(const std::string& name, float defaultValue = 0);
    AnimatorControllerBuilder& Int(const std::string& name, int defaultValue = 0);
    AnimatorControllerBuilder& Bool(const std::string& name, bool defaultValue = false);
    AnimatorControllerBuilder& Trigger(const std::string& name);

    // The first layer is the base layer; its weight is always 1.
    AnimatorControllerBuilder& Layer(const std::string& name, float weight = 1);
    // Whether the layer runs an inverse-kinematics pass (the IK hooks of the object and its state scripts).
    AnimatorControllerBuilder& IKPass(bool on = true);

    AnimatorControllerBuilder& State(const std::string& name, std::shared_ptr<const AnimationClip> clip = {});
    AnimatorControllerBuilder& BlendState(const std::string& name, const std::string& floatParameter,
                                          std::vector<BlendChild> children);
    AnimatorControllerBuilder& Tag(const std::string& tag);
    AnimatorControllerBuilder& Speed(float speed);
    AnimatorControllerBuilder& SpeedParameter(const std::string& floatParameter);
    // Makes the last state the layer's default (otherwise its first state).
    AnimatorControllerBuilder& Default();
    template <class T, class... A> AnimatorControllerBuilder& Script(A... args) {
        return AddScript([=]() -> std::unique_ptr<StateScript> { return std::make_unique<T>(args...); });
    }
    AnimatorControllerBuilder& AddScript(StateScriptFactory factory);

    AnimatorControllerBuilder& Transition(const std::string& from, const std::string& to);
    AnimatorControllerBuilder& AnyState(const std::string& to);
    AnimatorControllerBuilder& If(const std::string& parameter);
    AnimatorControllerBuilder& IfNot(const std::string& parameter);
    AnimatorControllerBuilder& Greater(const std::string& parameter, float threshold);
    AnimatorControllerBuilder& Less(const std::string& parameter, float threshold);
    AnimatorControllerBuilder& Equals(const std::string& parameter, int value);
    AnimatorControllerBuilder& NotEqual(const std::string& parameter, int value);
    AnimatorControllerBuilder& ExitTime(float normalizedTime);
    AnimatorControllerBuilder& Duration(float seconds);
    AnimatorControllerBuilder& Offset(float normalizedTime);
    AnimatorControllerBuilder& CanTransitionToSelf(bool on = true);

    std::shared_ptr<AnimatorController> Build();

private:
    struct PendingCondition {
        std::string parameter;
        ConditionMode mode;
        float threshold;
    };
    struct PendingTransition {
        int layer;
        std::string from; // empty: any state
        std::string to;
        std::vector<PendingCondition> conditions;
        AnimTransition timing;
    };
    struct PendingLayer {
        AnimLayerDef def;
        std::vector<std::string> blendParameters;
        std::vector<std::string> speedParameters;
    };
    AnimatorControllerBuilder& Param(const std::string& name, AnimParamType type, float f, int i, bool b);
    AnimatorControllerBuilder& Condition(const std::string& parameter, ConditionMode mode, float threshold);
    PendingLayer& CurrentLayer(const char* call);
    AnimStateDef& CurrentState(const char* call);
    PendingTransition& CurrentTransition(const char* call);
    [[noreturn]] void Fail(const std::string& what) const;

    std::string m_name;
    std::vector<AnimParameter> m_parameters;
    std::vector<PendingLayer> m_layers;
    std::vector<PendingTransition> m_transitions;
    enum class Last { None, State, Transition } m_last = Last::None;
    bool m_built = false;
};

} // namespace sky

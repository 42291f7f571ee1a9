#pragma once
// Plays an animator controller on a scene object: parameters, the states of each layer and their
// transitions, state scripts, animation events (named handlers on the object's components), root motion,
// key poses written to bones, and look-at and hand IK targets recorded for the owner to read.
//
// The engine steps every enabled animator once per frame after the frame updates (or once per physics step,
// or with unscaled time, as `updateMode` says). Within a step: each layer advances, fires its clips' events,
// takes at most one transition and updates its state scripts; key poses are written to the bones; root
// motion is handed to a RootMotionReceiver on the object, or applied to the object's transform when there is
// none and `applyRootMotion` is on; last, layers with an IK pass run the IK hooks.

#include "platform/animation/AnimatorController.h"
#include "platform/animation/Avatar.h"
#include "platform/animation/StateScript.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sky {

class SceneObject;
class Transform;

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class IKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// A component on the animator's object that takes over root motion: called every step whatever
// applyRootMotion says, it reads deltaPosition and deltaRotation and moves the body itself; the animator
// then moves nothing.
class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    virtual void OnRootMotion(Animator& animator) = 0;
};

// A component on the animator's object called in the IK pass of each layer that has one.
class IKReceiver {
public:
    virtual ~IKReceiver() = default;
    virtual void OnIKPass(Animator& animator, int layer) = 0;
};

class Animator : public Component {
public:
    enum class UpdateMode { Frame, Physics, Unscaled };

    struct LookAt {
        Vector3 position{0.0f};
        float weight = 0, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
    };

    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller);
    ~Animator() override;

    static int StringToHash(const std::string& name) { return AnimatorHash(name); }

    float speed = 1;
    bool applyRootMotion = true;
    UpdateMode updateMode = UpdateMode::Frame;

    // Controller. Setting one (or none) rebinds: default states, default parameter values, fresh scripts.
    const std::shared_ptr<AnimatorController>& controller() const { return m_controller; }
    void SetController(std::shared_ptr<AnimatorController> controller);
    // Back to the default states and parameter values, and bones looked up again.
    void Rebind();
    // Playing a controller: it has one and is enabled on an active object.
    bool isInitialized() const { return m_bound; }
    const std::shared_ptr<const Avatar>& avatar() const { return m_avatar; }
    void SetAvatar(std::shared_ptr<const Avatar> avatar) { m_avatar = std::move(avatar); }
    bool isHuman() const { return m_avatar != nullptr; }

    // Parameters. An unknown name or id, or a value of the wrong kind, logs a warning once and is ignored.
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    // Moves the value towards `value` as a spring that settles in about `dampTime` seconds.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const; // also reads triggers
    bool GetBool(int id) const;
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    bool HasParameter(int id) const;

    // Layers
    int layerCount() const;
    int GetLayerIndex(const std::string& name) const; // -1 when none
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight); // the base layer stays at 1

    // Switches a layer to a state (layer -1: the first layer that has it) at the start of the next step.
    // Without a normalised time a state that is already playing carries on, another starts at 0.
    void Play(const std::string& state, int layer = -1, float normalizedTime = -Mathf::Infinity);
    void Play(int stateHash, int layer = -1, float normalizedTime = -Mathf::Infinity);
    // Blends into a state over `duration` seconds, starting at the next step.
    void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedOffset = 0);
    void CrossFade(int stateHash, float duration, int layer = -1, float normalizedOffset = 0);

    AnimStateInfo GetCurrentStateInfo(int layer) const;
    // The state being blended in; all zero when the layer is not in a transition.
    AnimStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimClipInfo> GetCurrentClipInfo(int layer) const;
    std::vector<AnimClipInfo> GetNextClipInfo(int layer) const;

    // Root motion of the last step, in world space.
    const Vector3& deltaPosition() const { return m_deltaPosition; }
    const Quaternion& deltaRotation() const { return m_deltaRotation; }
    Vector3 velocity() const;
    Vector3 rootPosition() const;
    Quaternion rootRotation() const;

    // IK targets, recorded for the owner; weights go back to 0 at the start of each step's IK pass.
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    const LookAt& lookAt() const { return m_lookAt; }
    void SetIKPosition(IKGoal goal, const Vector3& position);
    void SetIKRotation(IKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(IKGoal goal, float weight);
    void SetIKRotationWeight(IKGoal goal, float weight);
    Vector3 GetIKPosition(IKGoal goal) const;
    Quaternion GetIKRotation(IKGoal goal) const;
    float GetIKPositionWeight(IKGoal goal) const;
    float GetIKRotationWeight(IKGoal goal) const;
    void SetIKHintPosition(IKHint hint, const Vector3& position);
    void SetIKHintPositionWeight(IKHint hint, float weight);
    Vector3 GetIKHintPosition(IKHint hint) const;
    float GetIKHintPositionWeight(IKHint hint) const;

    // Bones: descendants of the animator's object, by name or through the avatar.
    Transform* FindBone(const std::string& name) const;
    Transform* GetBoneTransform(HumanBone bone) const;

    // One step of `deltaTime` seconds now (the engine calls this; tests and tools may too).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playback {
        int state = -1;
        float time = 0; // normalised
        float prev = 0;
        bool fresh = false;   // events at its start time are still due
        bool entered = false; // its scripts were told it was entered
    };
    struct Pending {
        bool set = false;
        int state = -1;
        float time = 0;
        bool keepIfPlaying = false;
        float duration = 0;
    };
    struct LayerRun {
        Playback current, next;
        bool inTransition = false;
        float elapsed = 0, duration = 0;
        float weight = 1;
        Pending pending;
        std::vector<std::vector<std::unique_ptr<StateScript>>> scripts; // per state
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;
    };
    struct IKTarget {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0, rotationWeight = 0;
    };
    struct PoseEntry {
        Transform* bone;
        Vector3 position;
        Quaternion rotation;
        float weight;
        bool writesPosition;
    };
    // Clips of a playing state with their blend weights (a blend mixes at most two neighbours).
    struct Mix {
        std::shared_ptr<const AnimationClip> clip[2];
        float weight[2] = {0, 0};
        int count = 0;
        float length = 1; // seconds per cycle at speed 1
        int Dominant() const { return count > 1 && weight[1] > weight[0] ? 1 : 0; }
    };
    class Guard;
    using ScriptHook = void (StateScript::*)(Animator&, const AnimStateInfo&, int);

    void Bind();
    void RetireLayers();
    void Step(float deltaTime, Guard& guard);
    bool StepLayer(int index, float dt, Guard& guard);
    bool ApplyPending(int index, Guard& guard);
    bool BeginState(int index, int state, float time, float duration, Guard& guard);
    bool FinishTransition(int index, Guard& guard);
    bool SwapIn(int index, const Playback& incoming, const Playback* out1, const Playback* out2,
                Guard& guard);
    bool CallScripts(int index, const Playback& p, ScriptHook hook, Guard& guard);
    float AdvancePlayback(int index, Playback& p, float dt);
    bool FireEvents(int index, Playback& p, Guard& guard);
    const AnimTransition* FindTransition(int index) const;
    void AccumulateRootMotion(const Playback& p, float normalizedDelta, float weight);
    void WritePose();
    void SamplePose(int index, const Playback& p, float weight);
    bool HandRootMotion(Guard& guard);
    void RunIKPass(Guard& guard);
    template <class R, class Fn> bool ForEachReceiver(Guard& guard, Fn&& fn);

    Mix MixOf(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    float TransitionWeight(const LayerRun& l) const;
    AnimStateInfo InfoOf(int layer, const Playback& p) const;
    std::vector<AnimClipInfo> ClipsOf(int layer, const Playback& p) const;
    bool ValidLayer(int layer) const;
    void QueuePlay(int hash, int layer, float time, bool keepIfPlaying, float duration,
                   const std::string& label);

    ParamValue* Param(int hash, const std::string* name, AnimParamType type, bool write) const;
    bool Matches(const AnimCondition& c) const;
    void WarnOnce(const std::string& text) const;
    std::string Label(int hash, const std::string* name) const;

    std::shared_ptr<AnimatorController> m_controller;
    std::shared_ptr<const Avatar> m_avatar;
    bool m_bound = false;
    bool m_enabledHere = false; // between OnEnable and OnDisable
    uint64_t m_generation = 0;
    int m_stepDepth = 0;
    std::vector<LayerRun> m_layers;
    std::vector<LayerRun> m_retired; // replaced while a step was calling out; freed when it ends
    mutable std::vector<ParamValue> m_params;
    mutable std::unordered_set<std::string> m_warned;

    Vector3 m_rootLocal{0.0f};
    float m_rootTurn = 0;
    Vector3 m_deltaPosition{0.0f};
    Quaternion m_deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_stepPosition{0.0f};
    Quaternion m_stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_lastDelta = 0;

    LookAt m_lookAt;
    std::array<IKTarget, 4> m_ik{};
    std::array<Vector3, 4> m_hintPosition{};
    std::array<float, 4> m_hintWeight{};

    mutable std::unordered_map<std::string, Ref<SceneObject>> m_bones;
    std::vector<PoseEntry> m_pose;
};

} // namespace sky

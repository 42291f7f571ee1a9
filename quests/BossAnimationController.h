#pragma once
// Drives a boss's animator: locomotion speed, death, and one "action" clip at a time played in the
// "Action" state through the "DummyAction" clip slot. The clip's events start, release and end the action.

#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace sky {
class Animator;
class AnimatorController;
class AnimationClip;
} // namespace sky

namespace Game::Mission::Boss {

class BossAnimationController : public sky::Component {
public:
    using DoAction = std::function<void()>;

    static constexpr const char* ActionAnimationClipName = "DummyAction";
    static constexpr const char* ActionStateName = "Action";
    static constexpr const char* LocomotionStateName = "Locomotion";
    static constexpr const char* OverrideName = "OverridedAnimator";

    sky::Ref<sky::Animator> m_MainAnimator;
    std::shared_ptr<sky::AnimatorController> animatorOverrideController;
    int moveSpeedHash = 0, dieHash = 0, actionHash = 0;
    bool m_Action = false;
    bool m_Die = false;
    float m_Speed = 0.0f;
    DoAction ActionDelegate;

    // Layer 0's current state has not played to its end (and, with a name, is that state).
    bool AnimatorIsPlaying() const;
    bool AnimatorIsPlaying(const std::string& stateName) const;
    bool ActionIsPlaying() const;
    // An action is busy while the "Action" state plays, one was requested, or its release is pending.
    bool ActionBusy() const;
    bool CanPlayAction() const { return !ActionBusy(); }
    void PlayAction(std::shared_ptr<const sky::AnimationClip> clip, DoAction actionDelegate);
    void SetDie(bool die) { m_Die = die; }

    // Animation events.
    void StartAction();
    void Action();
    void EndAction();

    void Awake() override;
    void Update() override;
};

} // namespace Game::Mission::Boss

#pragma once
// A panel opened and closed through its animator: the bool "Open" moves the animator between the states
// "Closed" and "Open", and the panel's canvas group follows the state being entered, fading in and out on
// unscaled time. A panel on its way to closed takes no pointers and is not interactable.

#include "platform/core/Component.h"

#include <memory>

namespace sky {

class Animator;
class AnimatorController;
class CanvasGroup;
class SceneObject;

class PanelAnimation : public Component {
public:
    static constexpr const char* OpenParameter = "Open";
    static constexpr const char* OpenState = "Open";
    static constexpr const char* ClosedState = "Closed";

    float fadeDuration = 0.25f; // seconds from hidden to shown

    // The two-state controller ("Closed" first) with transitions on "Open" taking `transitionSeconds`.
    static std::shared_ptr<AnimatorController> Controller(float transitionSeconds = 0.25f);
    // Gives a panel an animator playing that controller on unscaled time, a canvas group and this.
    static PanelAnimation* AddTo(SceneObject* panel);

    // Whether the animator is in, or blending into, the open state.
    bool isOpening() const;
    float visibility() const { return m_visibility; }

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    Animator* m_animator = nullptr;
    CanvasGroup* m_group = nullptr;
    float m_visibility = 0.0f;
};

} // namespace sky

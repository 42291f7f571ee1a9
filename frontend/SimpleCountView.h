#pragma once
// A badge over a menu button: polls its counter asset in real time and fades and slides in while the
// counter asks to be shown, out when it no longer does. Runs while the game is paused.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "quests/CountScriptable.h"

#include <memory>

class SimpleCountView : public sky::Component {
public:
    std::shared_ptr<CountScriptable> m_Counter;
    sky::Ref<sky::Text> m_CountLabel;
    sky::Ref<sky::CanvasGroup> m_CanvasGroup;
    sky::Ref<sky::SceneObject> m_ViewHolder;
    // Progress to alpha.
    sky::AnimationCurve m_AlphaCurve = sky::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_AnimationSpeed = 1.0f;
    float m_AnimaitonProgress = 0.0f;
    float lastUpdate = 0.0f; // unscaled seconds of the next poll
    bool visible = false;

    void OnEnable() override;
    void Update() override;

private:
    float UpdateDelay() const { return m_Counter ? m_Counter->UpdateDelay() : 0.0f; }
    void Apply(float alpha);
};

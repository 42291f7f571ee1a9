#pragma once
// Entrance of a widget: each time it is enabled it fades in and slides into place along one axis, in real
// time, optionally after a delay (rows of a list are staggered this way).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"

#include <memory>

enum class MoveAxis { X = 0, Y = 1 };

// The authored look of an entrance.
class PresentationConfig {
public:
    struct Configuration {
        sky::AnimationCurve alphaCurve; // progress to opacity
        float animationSpeed = 1.0f;    // progress per second
        MoveAxis axis = MoveAxis::X;
        float deltaPosition = 0.0f; // slide distance in interface units
    };
    Configuration configuration;

    void IncreaseAnimationProgress(float& progress, float delta) const {
        progress += configuration.animationSpeed * delta;
    }
    void DecreaseAnimationProgress(float& progress, float delta) const {
        progress -= configuration.animationSpeed * delta;
    }
    float EvaluateAnimation(float value) const { return configuration.alphaCurve.Evaluate(value); }
    float DeltaPosition() const { return configuration.deltaPosition; }
    MoveAxis Axis() const { return configuration.axis; }
};

class PresentationUIComponent : public sky::Component {
public:
    sky::Ref<sky::CanvasGroup> m_AnimationTarget; // its own when not authored
    std::shared_ptr<PresentationConfig> m_Config;
    float m_AnimationProgress = 0.0f;
    float m_Delay = 0.0f;

    // Keeps the widget transparent for `seconds` before it starts to come in.
    void SetActivationDelay(float seconds) { m_Delay = seconds; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

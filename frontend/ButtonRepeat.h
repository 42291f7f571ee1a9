#pragma once
// Repeats the click of the button on its object while it is held: the first repeat after the delay, each
// further one after the curve's interval, in real time.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

#include <optional>

namespace Game::UI {

class ButtonRepeat : public sky::Component, public sky::IPointerDownHandler, public sky::IPointerUpHandler {
public:
    float m_repeatDelay = 1.0f;
    sky::Ref<sky::Button> m_button;
    std::optional<sky::PointerEventData> m_pointerData; // the pointer holding it, if any
    float m_lastTrigger = 0.0f;                         // real time
    sky::AnimationCurve m_RepeatRetriggerIntervalCurve;
    float repeatActivetime = 0.0f;

    void Awake() override;
    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
    void OnDisable() override;
    void Update() override;

private:
    void Forget();
};

} // namespace Game::UI

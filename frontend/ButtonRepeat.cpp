/*
 * While a pointer is held, presses the button repeatedly in real time: first after m_repeatDelay,
 * then at intervals read from the curve. The stored pointer data marks the hold, and Forget ends
 * it.
 */
#include "frontend/ButtonRepeat.h"

#include "platform/core/Time.h"

namespace Game::UI {

void ButtonRepeat::Awake() {
    m_button = GetComponent<sky::Button>();
}

void ButtonRepeat::OnPointerDown(sky::PointerEventData& eventData) {
    m_pointerData = eventData;
    m_lastTrigger = sky::Time::realtimeSinceStartup();
    repeatActivetime = 0.0f;
}

void ButtonRepeat::OnPointerUp(sky::PointerEventData&) {
    Forget();
}

// A hidden button gets no release: it must not go on repeating when it shows again.
void ButtonRepeat::OnDisable() {
    Forget();
}

void ButtonRepeat::Forget() {
    m_pointerData.reset();
    m_lastTrigger = 0.0f;
    repeatActivetime = 0.0f;
}

void ButtonRepeat::Update() {
    if (!m_pointerData) return;
    const float now = sky::Time::realtimeSinceStartup();
    if (now - m_lastTrigger < m_repeatDelay) return;
    // Back-dates the trigger so the same delay test passes after the curve's interval: at 10 s,
    // delay 0.5 and interval 0.1 store 9.6, so the next press is due at 10.1.
    m_lastTrigger = now - (m_repeatDelay - m_RepeatRetriggerIntervalCurve.Evaluate(repeatActivetime));
    if (m_button) m_button->Press();
    repeatActivetime += sky::Time::unscaledDeltaTime();
}

} // namespace Game::UI

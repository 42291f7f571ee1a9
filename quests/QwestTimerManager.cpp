/*
 * Runs one countdown for one quest at a time. StartCountdown takes the time and the quest,
 * FixedUpdate counts down and redraws, and EndCountdown clears the state when time runs out or the
 * quest is cancelled. The text object is optional: without it the time still runs.
 */
#include "quests/QwestTimerManager.h"

#include "frontend/HelpfullAdsManager.h"
#include "frontend/InGameLogManager.h"
#include "platform/core/Time.h"

#include <fmt/format.h>

#include <cmath>

QwestTimerManager& QwestTimerManager::Instance() {
    return instance.Require("Qwest Timer Manager not found!");
}

void QwestTimerManager::Awake() {
    instance.Set(this); // a later countdown replaces an earlier one
    if (auto* text = TimerText.Get()) text->sceneObject()->SetActive(false);
}

void QwestTimerManager::OnDestroy() {
    instance.Unregister(this);
}

void QwestTimerManager::StartCountdown(float timerValue, Qwest* qwest) {
    currentTimerValue = timerValue;
    // Stays fixed while the current value falls or grows, as later percentage bonuses are measured
    // against it.
    maxTimerValue = timerValue;
    countdown = true;
    currentQwest = qwest;
    Redraw();
    if (auto* text = TimerText.Get()) text->sceneObject()->SetActive(true);
}

void QwestTimerManager::EndCountdown() {
    countdown = false;
    if (auto* text = TimerText.Get()) text->text.clear();
    currentQwest = nullptr;
    currentTimerValue = 0.0f;
    displayedMin = 0.0f;
    displayedSec = 0.0f;
    if (auto* text = TimerText.Get()) text->sceneObject()->SetActive(false);
}

void QwestTimerManager::AddAdditionalTime(float value) {
    currentTimerValue += value;
}

// The argument is a fraction, not a number out of 100: with a 50 s quest, 0.25 adds 12.5 s, while
// the log message drops the decimals and says 12.
void QwestTimerManager::AddAdditionalTimeOfProcentMaxTime(float procent) {
    const float added = maxTimerValue * procent;
    currentTimerValue += added;
    InGameLogManager::TryRegisterNewMessage(MessageType::AddQuestTime,
                                            std::to_string(static_cast<int>(added)));
}

// Cancelling another quest, or null, leaves the running countdown alone.
void QwestTimerManager::QwestCanceled(const Qwest* qwest) {
    if (qwest && qwest == currentQwest) EndCountdown();
}

void QwestTimerManager::FixedUpdate() {
    if (!countdown) return;
    if (currentTimerValue > 0.0f) {
        currentTimerValue -= sky::Time::deltaTime();
        if (currentTimerValue < OfferTimeBelow)
            if (auto* helps = Game::GlobalComponent::HelpfulAds::HelpfullAdsManager::Find())
                helps->OfferAssistance(Game::GlobalComponent::HelpfulAds::HelpfullAdsType::Time, nullptr);
        Redraw();
    }
    // The quest's failure at zero joins here with the quest lifecycle.
    if (currentTimerValue <= 0.0f) EndCountdown();
}

void QwestTimerManager::Redraw() {
    const float minutes = std::floor(currentTimerValue / 60.0f);
    const float seconds = std::floor(std::fmod(currentTimerValue, 60.0f));
    // The text is rebuilt only when a shown digit changes: 125.7 s and 125.2 s both give 2 and 5,
    // "02:05", so the second call stops here.
    if (minutes == displayedMin && seconds == displayedSec) return;
    if (auto* text = TimerText.Get())
        text->text = fmt::format("{:02}:{:02}", static_cast<int>(minutes), static_cast<int>(seconds));
    displayedMin = minutes;
    displayedSec = seconds;
}

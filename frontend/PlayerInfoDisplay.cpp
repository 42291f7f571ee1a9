/*
 * Keeps read-outs in step with the player's counters. On waking, a display subscribes, reads the
 * present value and draws it; later changes arrive through OnChangeValue, which stores the value
 * and calls the derived Display. Destruction removes the listener.
 */
#include "frontend/PlayerInfoDisplay.h"

#include "character/LevelManager.h"
#include "foundation/StringsUtility.h"

void PlayerInfoSubscription::Subscribe(const sky::Component* owner, PlayerInfoType type,
                                       std::function<void(int)> listener) {
    // Removing the old listener first matters because m_id holds just one; overwriting it would
    // leave the old one registered.
    Unsubscribe();
    PlayerInfoManager* counters = PlayerInfoManager::Instance();
    if (!counters) return;
    m_counters = counters;
    // Kept so that removal goes to the same counter even if the display's type is changed later.
    m_type = type;
    // A listener that outlived its owner is never called, even if the removal was missed.
    m_id = counters->AddOnValueChangedEvent(type, [life = std::weak_ptr<sky::ObjectLife>(owner->life()),
                                                   listener = std::move(listener)](int value) {
        if (sky::IsAlive(life)) listener(value);
    });
}

void PlayerInfoSubscription::Unsubscribe() {
    if (PlayerInfoManager* counters = m_counters.Get()) counters->RemoveOnValueChangedEvent(m_type, m_id);
    m_counters.Reset();
    m_id = 0;
}

void PlayerInfoDisplayBase::Awake() {
    m_subscription.Subscribe(this, GetInfoType(), [this](int value) { OnChangeValue(value); });
    // Without a manager InfoValue stays as it was, and is still drawn.
    if (PlayerInfoManager* counters = PlayerInfoManager::Instance())
        InfoValue = counters->GetInfoValue(GetInfoType());
    Display();
}

void PlayerInfoDisplayBase::OnDestroy() {
    m_subscription.Unsubscribe();
}

void PlayerInfoDisplayBase::OnChangeValue(int newValue) {
    InfoValue = newValue;
    Display();
}

void PlayerIntInfoDisplay::Display() {
    if (TextLink) TextLink->text = m_Prefix + StringsUtility::FormatNumber(InfoValue);
    PlayerInfoManager* counters = PlayerInfoManager::Instance();
    // Checked on each draw, so waking with a full counter raises it too.
    if (!OnMax.Empty() && counters && InfoValue == counters->GetMaxValue(InfoType)) OnMax.Invoke();
}

void PlayerExperienceDisplay::Display() {
    LevelManager* levels = LevelManager::Find();
    const int need = levels ? levels->ExpForNextLevel : 0;
    if (TextLink)
        TextLink->text = StringsUtility::FormatNumber(InfoValue) + "/" + StringsUtility::FormatNumber(need);
    if (SliderLink) {
        // The maximum goes first, so the value is set against the new range, such as 300 of 1200.
        SliderLink->SetMaxValue(static_cast<float>(need));
        SliderLink->SetValue(static_cast<float>(InfoValue));
    }
}

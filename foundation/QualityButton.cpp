/*
 * Ties one quality choice to the shared settings and refreshes its marker when a change is
 * announced or the button is enabled.
 */
#include "foundation/QualityButton.h"

void QualityButton::SetQualityLvl() {
    QualityManager::ChangeQuality(QualityLvl, ApplyNow);
}

void QualityButton::UpdateButtonState() {
    if (OnStateObject) OnStateObject->SetActive(QualityManager::QualityLvl() == QualityLvl);
}

void QualityButton::Awake() {
    SetHandler("SetQualityLvl", [this] { SetQualityLvl(); });
    QualityManager::updateQuality.Add(this, &QualityButton::UpdateButtonState);
}

void QualityButton::OnEnable() {
    UpdateButtonState();
}

// The event is static and can outlive this button, so the subscription must go.
void QualityButton::OnDestroy() {
    QualityManager::updateQuality.Remove(this, &QualityButton::UpdateButtonState);
}

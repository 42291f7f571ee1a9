/*
 * Applies the current upgrade points once on waking, then follows later changes through a
 * subscription that ends on destruction.
 */
#include "frontend/LevelUpedButton.h"

void LevelUpedButton::Awake() {
    Activator(PlayerInfoManager::UpgradePoints());
    m_subscription.Subscribe(this, PlayerInfoType::UpgradePoints, [this](int points) { Activator(points); });
}

void LevelUpedButton::OnDestroy() {
    m_subscription.Unsubscribe();
}

void LevelUpedButton::Activator(int upgradePoints) {
    sceneObject()->SetActive(upgradePoints > 0);
}

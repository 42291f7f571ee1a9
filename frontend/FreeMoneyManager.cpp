/*
 * Polls on the fixed update whether help can be offered and shows that on the button; a click
 * passes the offer to HelpfullAdsManager. The improved variant reuses the polling and the offer
 * but can disable the button instead of hiding it.
 */
#include "frontend/FreeMoneyManager.h"

#include "frontend/HelpfullAdsManager.h"

namespace Game::GlobalComponent {

using HelpfulAds::HelpfullAdsManager;
using HelpfulAds::HelpfullAdsType;

// SlowUpdate and ButtonClick are virtual, so these lambdas run a derived class's versions.
void FreeMoneyManager::Awake() {
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, CheckPeriod);
    SetHandler("ButtonClick", [this] { ButtonClick(); });
}

void FreeMoneyManager::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

bool FreeMoneyManager::OfferPossible() {
    auto* helps = HelpfullAdsManager::Instance();
    return helps && helps->IsReady();
}

// No callback is passed: the reward is granted by the help object itself.
void FreeMoneyManager::Offer() {
    if (auto* helps = HelpfullAdsManager::Instance())
        helps->OfferAssistance(ByGems ? HelpfullAdsType::FreeGems : HelpfullAdsType::FreeMoney, nullptr);
}

void FreeMoneyManager::SlowUpdate() {
    if (auto* b = MoneyButton.Get()) b->SetActive(OfferPossible());
}

void FreeMoneyManager::ButtonClick() {
    Offer();
}

// The base Awake must run too, as it creates the timer FixedUpdate uses. The button may sit on the
// object or on a child, even an inactive one.
void FreeMoneyManagerImproved::Awake() {
    FreeMoneyManager::Awake();
    if (auto* b = MoneyButton.Get()) {
        button = b->GetComponent<sky::Button>();
        if (!button) button = b->GetComponentInChildren<sky::Button>(true);
    }
}

void FreeMoneyManagerImproved::SlowUpdate() {
    if (HideOnDeactivate) {
        FreeMoneyManager::SlowUpdate();
    } else if (auto* b = button.Get()) {
        b->SetInteractable(OfferPossible());
    }
}

// Blocks further taps at once; the next SlowUpdate sets the state anew.
void FreeMoneyManagerImproved::ButtonClick() {
    Offer();
    if (HideOnDeactivate) {
        if (auto* b = MoneyButton.Get()) b->SetActive(false);
    } else if (auto* b = button.Get()) {
        b->SetInteractable(false);
    }
}

} // namespace Game::GlobalComponent

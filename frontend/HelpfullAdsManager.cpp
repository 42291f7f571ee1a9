#include "frontend/HelpfullAdsManager.h"

#include "platform/core/Log.h"

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    HelpfullAdsManager* m = instance.Get();
    if (!m) sky::Log::Error("HelpfullAdsManager is not initialized");
    return m;
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType, HelpCallback helpCallback) {
    // No rewarded ad is ever loaded yet, so no offer is ready: the answer is no, at once.
    if (helpCallback) helpCallback(false);
}

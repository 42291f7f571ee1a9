/*
 * Binds the Click handler to a rewarded ad request whose result is discarded.
 */
#include "frontend/RewardedAds.h"

#include "frontend/AdsManager.h"

void RewardedAds::Awake() {
    SetHandler("Click", [this] { Click(); });
}

void RewardedAds::Click() {
    AdsManager::ShowRewardAd([](AdsResult result) { (void)(result == AdsResult::Finished); });
}

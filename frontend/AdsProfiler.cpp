/*
 * Keeps the stored ads switch in static state: the first read asks the profile, later ones reuse
 * the answer until ForgetCache.
 */
#include "frontend/AdsProfiler.h"

#include "foundation/BaseProfile.h"

bool AdsProfiler::AdsEnabled() {
    if (!IsInit) {
        adsEnabled = BaseProfile::ResolveValue<bool>(AdsEnabledKey, true);
        IsInit = true;
    }
    return adsEnabled;
}

void AdsProfiler::SetAdsEnabled(bool value) {
    adsEnabled = value;
    IsInit = true;
    BaseProfile::StoreValue(value, AdsEnabledKey);
}

void AdsProfiler::ForgetCache() {
    IsInit = false;
    adsEnabled = true;
}

#pragma once
// The player's stored switch for banners and interstitials ("AdsEnabled"); rewarded videos ignore it.

#include "platform/core/Component.h"

class AdsProfiler : public sky::Component {
public:
    static constexpr const char* AdsEnabledKey = "AdsEnabled";

    // Read from the profile once (true when nothing is stored) and kept.
    static bool AdsEnabled();
    // Keeps and stores the value.
    static void SetAdsEnabled(bool value);
    // Forgets the kept value, so the next read goes to the profile again (a new profile in tests).
    static void ForgetCache();

private:
    static inline bool adsEnabled = true;
    static inline bool IsInit = false;
};

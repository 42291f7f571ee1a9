#pragma once
// The one controller of the advertising service, kept across scene loads: loads and reloads the banner,
// the interstitial and the rewarded video, paces them (10 s between interstitials, 30 s between rewarded
// videos, real time) and answers each show request with an AdsResult. Every notification of the service
// comes on the service's thread and is moved to the main thread before it touches anything here.

#include "frontend/AdsResult.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sky {
class AdBanner;
class FullscreenAd;
struct AdError;
} // namespace sky

class OfflineAdsBanner;
class OfflineAdsFullscreen;

namespace UITemplate {

class AdsController : public sky::Component {
public:
    struct AdUnitIds {
        std::string Banner;
        std::string Interstitial;
        std::string Rewarded;
    };

    static constexpr float UnPauseDelay = 1.0f;
    static constexpr float FullscreenInterval = 10.0f;
    static constexpr float RewardedInterval = 30.0f;
    static constexpr float ReloadDelay = 3.0f;
    static constexpr float AssurePeriod = 5.0f;

    // The registered controller, or none.
    static AdsController* Instance();

    bool InitialyEnableBanner = true;
    AdUnitIds AndroidIds;
    AdUnitIds IosIds;

    float lastRewardTime = 0.0f;
    float lastFullscreenTime = 0.0f;
    std::shared_ptr<sky::FullscreenAd> interstitial;
    std::shared_ptr<sky::FullscreenAd> rewardedAd;
    std::shared_ptr<sky::AdBanner> bannerView;
    AdsCallback rewardedCallback;
    AdsCallback fullscreenCallback;
    int interstitialLoadFails = 1;
    int rewardedLoadFails = 1;
    bool interstitialIsOk = true;
    bool rewardedIsOk = true;
    bool bannerIsOk = true;
    sky::Ref<OfflineAdsBanner> offlineAdsBanner;
    std::vector<sky::Ref<OfflineAdsFullscreen>> offlineFullAds;
    float NextAssureTime = 0.0f;
    bool gamePausedByAds = false;
    float externalySetTimeScale = 1.0f;
    float unPauseInTime = 0.0f;
    bool soundWasMuted = false;
    bool musicWasMuted = false;

    bool IsFullscreenReady() const;
    bool IsRewardReady() const;
    // Answers Failed at once when nothing is ready.
    void ShowRewardAd(AdsCallback callback);
    void ShowFullscreenAd(AdsCallback callback);
    void DropFullscreenCountdown();
    void ToggleBanner(bool show);
    void InitBanner();
    void ReloadBanner() { InitBanner(); }
    void InitFullscreenAds();
    void InitRewardedAds();
    void PauseByAds(bool pause);

    void ShowOfflineFullscreen(AdsCallback callback);
    void FindOfflineAdsBanner();
    void AdsLoadedAssurer();
    void OfflineBannerProceedUpdate();
    void LoadFullscreenAd();
    void LoadRewardedAd();
    void ReloadFullScreenAfterClose();
    void OnAdsClosedResolver();

    // The ad unit identifiers in use.
    const AdUnitIds& Ids() const { return m_ids; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static float Now();
    void OnApplicationPause(bool paused);
    struct AdSlot;
    static const AdSlot InterstitialSlot;
    static const AdSlot RewardedSlot;
    void RequestAd(const AdSlot& slot);
    void OnLoaded(const AdSlot& slot, uint64_t request, std::shared_ptr<sky::FullscreenAd> ad,
                  const std::optional<sky::AdError>& error);
    void OnInterstitialClosed();
    void OnInterstitialShowFailed();
    void OnRewardedClosed();
    void OnRewardedShowFailed();
    void AttachInterstitial();
    void AttachRewarded();
    void ScheduleReload(const char* name, void (AdsController::*operation)());
    static void Answer(AdsCallback& callback, AdsResult result);

    AdUnitIds m_ids;
    bool m_registered = false;
    uint64_t m_interstitialRequest = 0;
    uint64_t m_rewardedRequest = 0;
    uint64_t m_bannerRequest = 0;
    bool m_rewardEarned = false;
    bool m_interstitialShowing = false;
    bool m_rewardedShowing = false;
    float m_lastRealtime = 0.0f;
};

} // namespace UITemplate

#pragma once
// The ads facade that scenes and other systems call (each static operation forwards to the ads controller
// and does nothing, or answers false, without one), and, as a scene component of the interface, the banner
// strip: the interface above it shrinks by the banner's height.

#include "frontend/AdsResult.h"
#include "frontend/ScreenOrientation.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

class AdsManager : public sky::Component {
public:
    static inline bool BannerEnabled = true;
    // The first live strip of the loaded scenes, or none.
    static AdsManager* CurrentInstance();

    sky::Ref<sky::RectTransform> BannerPanel;
    sky::Ref<sky::RectTransform> MainPanel;
    bool ActiveOnAwake = true;
    ScreenOrientation currentOrientation = ScreenOrientation::Landscape;
    float dpxRatio = 1.0f;

    // Without a ready advert (or a controller) the callback hears Failed at once.
    static void ShowFullscreenAd(AdsCallback callback);
    static void ShowFullscreenAd();
    static void ShowRewardAd(AdsCallback callback);
    static bool IsRewardReady();
    static bool IsFullscreenReady();
    static void DropFullscreenCountdown();
    static void ReloadBanner();
    static void PauseByAds(bool pause);
    // The controller shows or hides its banner by BannerEnabled.
    static void UpdateBanner();

    void ToggleBanner(bool showBanner);
    void UpdateBannerSize();
    void SetBannerSize(float size);
    void ChangeOrientation(ScreenOrientation orientation);
    void ShowFullscreenAdLocal();

    // The strip height the current screen and banner state ask for.
    float BannerSize() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

/*
 * Static calls pass requests to the ads controller, while the scene component decides whether the
 * banner is on and how much room it takes. Awake settles the pixel ratio and the switch, then
 * ToggleBanner resizes the panels and tells the controller. From then on FixedUpdate looks for a
 * turned screen and applies the size again at each step, so a change in the controller's
 * bannerIsOk reaches the layout without a call.
 */
#include "frontend/AdsManager.h"

#include "foundation/SceneInstance.h"
#include "foundation/ScreenUtils.h"
#include "frontend/AdsController.h"
#include "frontend/AdsProfiler.h"
#include "frontend/OfflineAdsBanner.h"
#include "platform/graphics/Screen.h"

namespace {

SceneInstance<AdsManager> s_current;

UITemplate::AdsController* Controller() {
    return UITemplate::AdsController::Instance();
}

} // namespace

AdsManager* AdsManager::CurrentInstance() {
    return s_current.Get();
}

void AdsManager::ShowFullscreenAd(AdsCallback callback) {
    // The fallback tests the callback first because calling an empty std::function throws.
    if (auto* c = Controller())
        c->ShowFullscreenAd(std::move(callback));
    else if (callback)
        callback(AdsResult::Failed);
}

void AdsManager::ShowFullscreenAd() {
    ShowFullscreenAd(AdsCallback{});
}

void AdsManager::ShowRewardAd(AdsCallback callback) {
    if (auto* c = Controller())
        c->ShowRewardAd(std::move(callback));
    else if (callback)
        callback(AdsResult::Failed);
}

bool AdsManager::IsRewardReady() {
    auto* c = Controller();
    return c && c->IsRewardReady();
}

bool AdsManager::IsFullscreenReady() {
    auto* c = Controller();
    return c && c->IsFullscreenReady();
}

void AdsManager::DropFullscreenCountdown() {
    if (auto* c = Controller()) c->DropFullscreenCountdown();
}

void AdsManager::ReloadBanner() {
    if (auto* c = Controller()) c->ReloadBanner();
}

void AdsManager::PauseByAds(bool pause) {
    if (auto* c = Controller()) c->PauseByAds(pause);
}

void AdsManager::UpdateBanner() {
    if (auto* c = Controller()) c->ToggleBanner(BannerEnabled);
}

void AdsManager::Awake() {
    s_current.Register(this);
    // A dpi of 0 leaves the ratio as it was, since BannerSize divides by it; 320 dpi gives 2.
    if (float dpi = sky::Screen::dpi(); dpi != 0.0f) dpxRatio = dpi / 160.0f;
    BannerEnabled = AdsProfiler::AdsEnabled() && ActiveOnAwake;
    ToggleBanner(BannerEnabled);
}

void AdsManager::OnDestroy() {
    s_current.Unregister(this);
}

void AdsManager::ToggleBanner(bool showBanner) {
    // Must be set before UpdateBanner, which reads BannerEnabled; a stored off switch wins over
    // showBanner.
    BannerEnabled = showBanner && AdsProfiler::AdsEnabled();
    UpdateBannerSize();
    UpdateBanner();
}

float AdsManager::BannerSize() const {
    auto* c = Controller();
    if (!c || !c->bannerIsOk) return 0.0f;
    const float h = static_cast<float>(sky::Screen::height()) / dpxRatio;
    // A height of 1080 pixels at ratio 2 gives h = 540 and a base of 50; exactly 720 still gives
    // 50, exactly 400 gives 33.
    const float base = h > 720.0f ? 90.0f : h > 400.0f ? 50.0f : 33.0f;
    return base * ScreenUtils::DpxRatio() / ScreenUtils::ScaleRatio() + 60.0f;
}

void AdsManager::UpdateBannerSize() {
    SetBannerSize(BannerSize());
}

void AdsManager::SetBannerSize(float size) {
    if (auto* main = MainPanel.Get()) main->SetSizeDelta({0.0f, -size});
    if (auto* strip = BannerPanel.Get()) {
        strip->SetSizeDelta({0.0f, size});
        if (auto* banner = strip->sceneObject()->GetComponentInChildren<OfflineAdsBanner>())
            banner->SetOrientation(currentOrientation);
    }
}

void AdsManager::ChangeOrientation(ScreenOrientation orientation) {
    ReloadBanner();
    currentOrientation = orientation;
}

void AdsManager::ShowFullscreenAdLocal() {
    ShowFullscreenAd([](AdsResult) {});
}

void AdsManager::FixedUpdate() {
    if (BannerEnabled) {
        const int w = sky::Screen::width(), h = sky::Screen::height();
        // A square screen matches neither branch and keeps its orientation. ChangeOrientation
        // stores the new value, so one turn reloads the banner once.
        if (w > h && currentOrientation != ScreenOrientation::Landscape)
            ChangeOrientation(ScreenOrientation::Landscape);
        else if (h > w && currentOrientation != ScreenOrientation::Portrait)
            ChangeOrientation(ScreenOrientation::Portrait);
    }
    UpdateBannerSize();
}

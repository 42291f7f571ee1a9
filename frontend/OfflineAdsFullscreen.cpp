/*
 * Swaps the main canvas for the advert's, runs a countdown and answers the caller on closing.
 * ShowAd resets the count and stores the callback, Update feeds unscaled time to the ticker that
 * calls SwitchFrame, and CloseButtonClick restores the interface. The callback is static, so one
 * answer is pending for all adverts together and a later ShowAd replaces it.
 */
#include "frontend/OfflineAdsFullscreen.h"

#include "frontend/AdsManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"

namespace {

void SetActive(const sky::Ref<sky::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

} // namespace

void OfflineAdsFullscreen::Awake() {
    SetHandler("CloseButtonClick", [this] { CloseButtonClick(); });
    // Click is virtual, so this handler also reaches a derived advert's own link.
    SetHandler("Click", [this] { Click(); });
}

void OfflineAdsFullscreen::ShowAd(AdsCallback adsCallback) {
    count = Countdown;
    // Read before pausing. If time was already stopped or slowed, neither showing nor closing
    // touches the pause.
    needPause = sky::Time::timeScale() == 1.0f;
    if (auto* text = countdownText.Get()) text->text = std::to_string(Countdown);
    SetActive(countdownObject, true);
    if (!countdownSlowUpdate)
        countdownSlowUpdate = std::make_unique<SlowUpdateProc>([this] { SwitchFrame(); }, UpdateTime);
    countdownSlowUpdate->CallTick(true);
    callback = std::move(adsCallback);
    if (needPause) AdsManager::PauseByAds(true);
    if (auto* parent = transform().parent()) parent->sceneObject()->SetActive(true);
    sceneObject()->SetActive(true);
    SetActive(mainCanvas, false);
    SetActive(adsFullscreenCanvas, true);
}

void OfflineAdsFullscreen::Update() {
    auto* countdown = countdownObject.Get();
    if (!countdown || !countdown->activeSelf()) return;
    if (count < 0) {
        countdown->SetActive(false);
        return;
    }
    if (countdownSlowUpdate) countdownSlowUpdate->ProceedOnFixedUpdate(sky::Time::unscaledDeltaTime());
}

void OfflineAdsFullscreen::SwitchFrame() {
    // The text stops at 1: the tick at 0 only takes the count to -1, and Update then hides the
    // countdown.
    if (count > 0)
        if (auto* text = countdownText.Get()) text->text = std::to_string(count);
    --count;
}

void OfflineAdsFullscreen::CloseButtonClick() {
    if (needPause) AdsManager::PauseByAds(false);
    needPause = false;
    SetActive(adsFullscreenCanvas, false);
    SetActive(mainCanvas, true);
    if (auto* parent = transform().parent()) parent->sceneObject()->SetActive(false);
    sceneObject()->SetActive(false);
    if (callback) {
        // The callback is emptied before the call, so an answer that shows another advert can
        // store a new one without losing it.
        AdsCallback answer = std::move(callback);
        callback = nullptr;
        answer(AdsResult::Skipped);
    }
}

void OfflineAdsFullscreen::Click() {
    sky::Application::OpenURL(StoreLink);
}

void ExternalLinkFullscreen::Click() {
    sky::Application::OpenURL(ExternalLink);
}

/*
 * Loads, shows and reloads the interstitial, the rewarded video and the banner, and freezes time
 * and sound while adverts hold the game. The two full-screen kinds share one load path:
 * `RequestAd` numbers a request, and `OnLoaded` takes only the latest answer, then attaches a
 * listener or books a retry. Events from the service hop to the main thread before they touch the
 * controller. Each show stores one callback, which `Answer` empties as it calls it. `Update` runs
 * the delayed unpause and the periodic check on loaded adverts.
 */
#include "frontend/AdsController.h"

#include "foundation/DuplicateGuard.h"
#include "foundation/MainThreadExecuter.h"
#include "foundation/SceneInstance.h"
#include "foundation/ScreenUtils.h"
#include "foundation/SoundManager.h"
#include "frontend/AdsManager.h"
#include "frontend/AdsProfiler.h"
#include "frontend/OfflineAdsBanner.h"
#include "frontend/OfflineAdsFullscreen.h"
#include "platform/ads/Ads.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/graphics/Screen.h"

#include <cmath>

namespace UITemplate {

namespace {

SceneInstance<AdsController> s_instance;

// Runs `fn` on the main thread with the controller, when it is still there by then. Called on the
// service's thread: nothing here reads game state before the hop.
template <class Fn> void OnMain(const sky::Ref<AdsController>& self, Fn fn) {
    MainThreadExecuter::Run([self, fn] {
        if (auto* c = self.Get()) fn(*c);
    });
}

bool Showable(const std::shared_ptr<sky::FullscreenAd>& ad) {
    return ad && ad->CanShow();
}

} // namespace

AdsController* AdsController::Instance() {
    return s_instance.Get();
}

float AdsController::Now() {
    return sky::Time::realtimeSinceStartup();
}

void AdsController::Answer(AdsCallback& callback, AdsResult result) {
    if (!callback) return;
    // Moved out and emptied before the call, so a second event finds nothing to answer, and a
    // callback that starts another show can store a new one without it being wiped afterwards.
    AdsCallback answer = std::move(callback);
    callback = nullptr;
    answer(result);
}

void AdsController::Awake() {
    if (auto* live = s_instance.Get(); live && live != this) {
        // The new scene's copy brought its own house adverts; the kept controller lets go of the old ones.
        live->offlineAdsBanner.Reset();
        live->offlineFullAds.clear();
        DestroyDuplicateObject(*this);
        return;
    }
    sky::KeepAcrossLoads(sceneObject());
    s_instance.Set(this);
    m_registered = true;

    const float now = Now();
    // Both clocks start 20 s back: an interstitial may show at once, the first rewarded video after 10 s.
    lastRewardTime = now - 20.0f;
    lastFullscreenTime = now - 20.0f;
    m_lastRealtime = now;
    // Decided before any banner is requested, because `InitBanner` does nothing while this is off.
    AdsManager::BannerEnabled = InitialyEnableBanner && AdsProfiler::AdsEnabled();
    m_ids = AndroidIds;
    InitFullscreenAds();
    InitRewardedAds();
    NextAssureTime = now + AssurePeriod;
    sky::Application::pauseChanged().Add(this, [this](bool paused) { OnApplicationPause(paused); });
}

void AdsController::OnDestroy() {
    // A duplicate leaves `Awake` before the flag is set; it holds no registration, pause handler
    // or adverts to release.
    if (!m_registered) return;
    s_instance.Unregister(this);
    sky::Application::pauseChanged().RemoveTarget(this);
    if (interstitial) interstitial->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
    if (bannerView) bannerView->Destroy();
}

// ---------------------------------------------------------------- readiness and showing

bool AdsController::IsFullscreenReady() const {
    // The interval runs from the last show or from `DropFullscreenCountdown`, whichever came
    // later.
    if (!AdsProfiler::AdsEnabled() || Now() - lastFullscreenTime < FullscreenInterval) return false;
    return interstitialIsOk && Showable(interstitial);
}

bool AdsController::IsRewardReady() const {
    // Unlike the interstitial, this doesn't ask whether adverts are enabled, so a loaded rewarded
    // video can be offered with them switched off.
    if (Now() - lastRewardTime < RewardedInterval) return false;
    return rewardedIsOk && Showable(rewardedAd);
}

void AdsController::ShowFullscreenAd(AdsCallback callback) {
    // An empty callback becomes one that does nothing, so the direct call below needs no check.
    if (!callback) callback = [](AdsResult) {};
    if (!IsFullscreenReady()) {
        callback(AdsResult::Failed);
        return;
    }
    // The interval starts at the request, not at the close, so a show that fails uses it up too.
    lastFullscreenTime = Now();
    Answer(fullscreenCallback, AdsResult::Failed); // never left waiting behind a newer request
    fullscreenCallback = std::move(callback);
    // Raised before the show, so `LoadFullscreenAd` cannot replace the advert while it is on
    // screen.
    m_interstitialShowing = true;
    interstitial->Show();
}

void AdsController::ShowRewardAd(AdsCallback callback) {
    if (!IsRewardReady()) {
        if (callback) callback(AdsResult::Failed);
        return;
    }
    lastRewardTime = Now();
    Answer(rewardedCallback, AdsResult::Failed);
    rewardedCallback = std::move(callback);
    // Cleared for each show, so a reward noted for an earlier video cannot pay for this one.
    m_rewardEarned = false;
    m_rewardedShowing = true;
    rewardedAd->Show();
}

void AdsController::DropFullscreenCountdown() {
    // Restarts the wait rather than ending it: the next interstitial must sit out the full
    // interval from now.
    lastFullscreenTime = Now();
}

// ---------------------------------------------------------------- loading

void AdsController::ScheduleReload(const char* name, void (AdsController::*operation)()) {
    // Cancels a call already booked under this name, so repeated failures leave one timer and not
    // a pile of them.
    CancelInvoke(name);
    Invoke(name, ReloadDelay, [this, operation] { (this->*operation)(); });
}

// What the interstitial and the rewarded video each keep, so one load path serves both.
struct AdsController::AdSlot {
    sky::AdFormat format;
    // These are pointers to members, so a slot holds no state itself and works on whichever
    // controller it is applied to.
    std::shared_ptr<sky::FullscreenAd> AdsController::*ad;
    int AdsController::*fails;
    bool AdsController::*isOk;
    // Number of the latest request, by which late answers to older ones are recognised.
    uint64_t AdsController::*request;
    bool AdsController::*showing;
    AdsCallback AdsController::*callback;
    std::string AdUnitIds::*unit;
    void (AdsController::*attach)();
    // Name the retry is booked under; it must differ between slots, or booking one would cancel
    // the other.
    const char* retryName;
    void (AdsController::*retry)();
};

// Filled by position, so the order must follow the struct. `isOk` and `showing` have the same
// type, and swapping them would still compile.
const AdsController::AdSlot AdsController::InterstitialSlot{
    sky::AdFormat::Interstitial,           &AdsController::interstitial,
    &AdsController::interstitialLoadFails, &AdsController::interstitialIsOk,
    &AdsController::m_interstitialRequest, &AdsController::m_interstitialShowing,
    &AdsController::fullscreenCallback,    &AdUnitIds::Interstitial,
    &AdsController::AttachInterstitial,    "InitFullscreenAds",
    &AdsController::InitFullscreenAds};

const AdsController::AdSlot AdsController::RewardedSlot{
    sky::AdFormat::Rewarded,           &AdsController::rewardedAd,
    &AdsController::rewardedLoadFails, &AdsController::rewardedIsOk,
    &AdsController::m_rewardedRequest, &AdsController::m_rewardedShowing,
    &AdsController::rewardedCallback,  &AdUnitIds::Rewarded,
    &AdsController::AttachRewarded,    "InitRewardedAds",
    &AdsController::InitRewardedAds};

void AdsController::RequestAd(const AdSlot& slot) {
    if (auto& old = this->*slot.ad) old->Destroy();
    (this->*slot.ad).reset();
    // The old advert's events are ignored once it is replaced, so its close would not lower this
    // flag.
    this->*slot.showing = false;
    // If request 4 is still loading when 5 is made, the answer to 4 no longer matches in
    // `OnLoaded`, and its advert is destroyed.
    const uint64_t request = ++(this->*slot.request);
    sky::Ref<AdsController> self(this);
    // The slots are static members, so this pointer outlives any load.
    const AdSlot* which = &slot;
    sky::FullscreenAd::Load(
        slot.format, m_ids.*slot.unit,
        [self, which, request](std::shared_ptr<sky::FullscreenAd> ad, std::optional<sky::AdError> e) {
            OnMain(self, [which, request, ad, e](AdsController& c) { c.OnLoaded(*which, request, ad, e); });
        });
}

void AdsController::OnLoaded(const AdSlot& slot, uint64_t request, std::shared_ptr<sky::FullscreenAd> ad,
                             const std::optional<sky::AdError>& error) {
    if (request != this->*slot.request) { // the answer to a request made before the last
        if (ad) ad->Destroy();
        return;
    }
    if (ad) {
        this->*slot.ad = std::move(ad);
        this->*slot.fails = 0;
        this->*slot.isOk = true;
        (this->*slot.attach)();
        return;
    }
    if (!error) ++(this->*slot.fails);
    // The request dropped the previous advert, so a callback still waiting on that one is answered
    // here.
    Answer(this->*slot.callback, AdsResult::Failed);
    ScheduleReload(slot.retryName, slot.retry);
}

void AdsController::InitFullscreenAds() {
    // A retry that arrives after adverts are switched off requests nothing, which ends the chain
    // of retries.
    if (AdsProfiler::AdsEnabled()) RequestAd(InterstitialSlot);
}

void AdsController::AttachInterstitial() {
    sky::Ref<AdsController> self(this);
    // Held weakly, since an advert whose listener owned it would keep itself alive.
    std::weak_ptr<sky::FullscreenAd> weak = interstitial;
    sky::FullscreenAdListener listener;
    listener.closed = [self, weak] {
        OnMain(self, [weak](AdsController& c) {
            // Events from a replaced advert are ignored. The null check matters: with no current
            // advert and an expired pointer, the comparison alone would be true.
            if (c.interstitial && c.interstitial == weak.lock()) c.OnInterstitialClosed();
        });
    };
    listener.showFailed = [self, weak](const sky::AdError&) {
        OnMain(self, [weak](AdsController& c) {
            if (c.interstitial && c.interstitial == weak.lock()) c.OnInterstitialShowFailed();
        });
    };
    interstitial->SetListener(std::move(listener));
}

void AdsController::OnInterstitialClosed() {
    m_interstitialShowing = false;
    ScheduleReload("ReloadFullScreenAfterClose", &AdsController::ReloadFullScreenAfterClose);
    // An interstitial earns nothing, so a normal close is reported as skipped, not finished.
    Answer(fullscreenCallback, AdsResult::Skipped);
}

void AdsController::OnInterstitialShowFailed() {
    m_interstitialShowing = false;
    ScheduleReload("ReloadFullScreenAfterClose", &AdsController::ReloadFullScreenAfterClose);
    Answer(fullscreenCallback, AdsResult::Failed);
}

void AdsController::ReloadFullScreenAfterClose() {
    // Released here because `InitFullscreenAds` leaves the used advert in place when adverts are
    // switched off.
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
    InitFullscreenAds();
}

void AdsController::LoadFullscreenAd() {
    // Requesting destroys the current advert, so one that is on screen or still showable is left
    // alone.
    if (m_interstitialShowing || Showable(interstitial)) return;
    InitFullscreenAds();
}

void AdsController::InitRewardedAds() {
    RequestAd(RewardedSlot);
}

void AdsController::AttachRewarded() {
    sky::Ref<AdsController> self(this);
    std::weak_ptr<sky::FullscreenAd> weak = rewardedAd;
    auto mine = [weak](const AdsController& c) { return c.rewardedAd && c.rewardedAd == weak.lock(); };
    sky::FullscreenAdListener listener;
    listener.rewardEarned = [self, mine](const sky::AdReward&) {
        OnMain(self, [mine](AdsController& c) {
            // Only noted here; `OnRewardedClosed` turns it into the result, so the game gets its
            // answer when the video is gone.
            if (mine(c) && c.m_rewardedShowing) c.m_rewardEarned = true;
        });
    };
    listener.closed = [self, mine] {
        OnMain(self, [mine](AdsController& c) {
            if (mine(c)) c.OnRewardedClosed();
        });
    };
    listener.showFailed = [self, mine](const sky::AdError&) {
        OnMain(self, [mine](AdsController& c) {
            if (mine(c)) c.OnRewardedShowFailed();
        });
    };
    rewardedAd->SetListener(std::move(listener));
}

void AdsController::OnRewardedClosed() {
    m_rewardedShowing = false;
    // Only a video the viewer saw through earns the reward; one closed early is a skip.
    Answer(rewardedCallback, m_rewardEarned ? AdsResult::Finished : AdsResult::Skipped);
    m_rewardEarned = false;
    // The callback was answered above, so the resolver normally has nobody left to tell and just
    // books the reload.
    OnAdsClosedResolver();
}

void AdsController::OnRewardedShowFailed() {
    m_rewardedShowing = false;
    m_rewardEarned = false;
    Answer(rewardedCallback, AdsResult::Failed);
    ScheduleReload("LoadRewardedAd", &AdsController::LoadRewardedAd);
}

void AdsController::OnAdsClosedResolver() {
    Answer(rewardedCallback, AdsResult::Skipped);
    ScheduleReload("LoadRewardedAd", &AdsController::LoadRewardedAd);
}

void AdsController::LoadRewardedAd() {
    if (m_rewardedShowing || Showable(rewardedAd)) return;
    InitRewardedAds();
}

void AdsController::AdsLoadedAssurer() {
    if (gamePausedByAds) return;
    // A slot with counted failures is marked not ok, so the checks below leave it to its booked
    // retry; a successful load resets both values.
    if (interstitialLoadFails > 0) interstitialIsOk = false;
    if (rewardedLoadFails > 0) rewardedIsOk = false;
    if (!AdsProfiler::AdsEnabled()) return;
    // Only adverts that were loaded and have been used up; a request still on its way is left alone.
    if (interstitialIsOk && interstitial && !interstitial->CanShow()) LoadFullscreenAd();
    if (rewardedIsOk && rewardedAd && !rewardedAd->CanShow()) LoadRewardedAd();
    // A failed banner load books no retry of its own, so this pass is what asks again.
    if (!bannerIsOk) InitBanner();
}

// ---------------------------------------------------------------- banner

void AdsController::ToggleBanner(bool show) {
    if (bannerView) {
        if (show)
            bannerView->Show();
        else
            bannerView->Hide();
    } else if (show) {
        InitBanner();
    }
}

void AdsController::InitBanner() {
    if (!AdsProfiler::AdsEnabled() || !AdsManager::BannerEnabled) return;
    if (bannerView) {
        bannerView->Hide();
        bannerView->Destroy();
        bannerView.reset();
    }
    // Converts pixels to the unit the banner size takes: a screen 2400 wide with a ratio of 3 asks
    // for 800.
    const int width = static_cast<int>(std::lround(sky::Screen::width() / ScreenUtils::DpxRatio()));
    bannerView =
        sky::AdBanner::Create(m_ids.Banner, sky::AdSize::LandscapeAdaptive(width), sky::AdPosition::Bottom);
    // Events of a banner that has since been replaced carry an older number and leave `bannerIsOk`
    // alone.
    const uint64_t request = ++m_bannerRequest;
    sky::Ref<AdsController> self(this);
    sky::BannerListener listener;
    listener.loaded = [self, request] {
        OnMain(self, [request](AdsController& c) {
            if (request == c.m_bannerRequest) c.bannerIsOk = true;
        });
    };
    listener.loadFailed = [self, request](const sky::AdError&) {
        OnMain(self, [request](AdsController& c) {
            if (request == c.m_bannerRequest) c.bannerIsOk = false;
        });
    };
    // Set before loading starts, so that a quick answer finds the listener in place.
    bannerView->SetListener(std::move(listener));
    bannerView->Load();
}

void AdsController::OnApplicationPause(bool paused) {
    if (paused) {
        if (bannerView) {
            bannerView->Destroy();
            bannerView.reset();
        }
    } else {
        InitBanner();
    }
}

// ---------------------------------------------------------------- pause by adverts

void AdsController::PauseByAds(bool pause) {
    auto& sound = SoundManager::instance();
    if (pause) {
        // A second pause would save the frozen time scale and the muted channels as the state to
        // restore, leaving the game stopped and silent afterwards.
        if (gamePausedByAds) return;
        gamePausedByAds = true;
        unPauseInTime = 0.0f;
        externalySetTimeScale = sky::Time::timeScale();
        sky::Time::SetTimeScale(0.0f);
        musicWasMuted = sound.MusicMuted();
        soundWasMuted = sound.GameSoundMuted();
        sound.SetMusicMuted(true);
        sound.SetGameSoundMuted(true);
    } else if (gamePausedByAds) {
        // Only starts the countdown; `Update` restores time and sound when it runs out.
        unPauseInTime = UnPauseDelay;
    }
}

void AdsController::Update() {
    const float now = Now();
    // Measured on the real clock, because scaled frame time stands still while the time scale is
    // 0.
    const float realDelta = now - m_lastRealtime;
    m_lastRealtime = now;
    if (gamePausedByAds) {
        if (sky::Time::timeScale() > 0.0f) {
            // A time scale set by other code during the hold is kept for later and frozen again:
            // one set to 0.5 takes effect when the hold ends.
            externalySetTimeScale = sky::Time::timeScale();
            sky::Time::SetTimeScale(0.0f);
        }
        // Zero means no countdown is running, so the hold lasts until `PauseByAds(false)`.
        if (unPauseInTime > 0.0f) {
            unPauseInTime -= realDelta;
            if (unPauseInTime <= 0.0f) {
                unPauseInTime = 0.0f;
                gamePausedByAds = false;
                sky::Time::SetTimeScale(externalySetTimeScale);
                auto& sound = SoundManager::instance();
                // A channel that was already muted before the advert stays muted.
                if (!musicWasMuted) sound.SetMusicMuted(false);
                if (!soundWasMuted) sound.SetGameSoundMuted(false);
            }
        }
    }
    if (now >= NextAssureTime) {
        // Counted from now rather than from the missed deadline, so a long stall is followed by
        // one check, not several in a row.
        NextAssureTime = now + AssurePeriod;
        AdsLoadedAssurer();
    }
}

// ---------------------------------------------------------------- house adverts

void AdsController::ShowOfflineFullscreen(AdsCallback callback) {
    AdsManager* manager = AdsManager::CurrentInstance();
    if (!manager) manager = sky::FindObjectOfType<AdsManager>();
    std::vector<OfflineAdsFullscreen*> adverts;
    if (manager && manager->MainPanel)
        adverts = manager->MainPanel->sceneObject()->GetComponentsInChildren<OfflineAdsFullscreen>(true);
    if (adverts.empty()) {
        // With no house advert to show, the caller still gets an answer, at once.
        if (callback) callback(AdsResult::Failed);
        return;
    }
    adverts[static_cast<size_t>(sky::Random::Range(0, static_cast<int>(adverts.size())))]->ShowAd(
        std::move(callback));
}

void AdsController::FindOfflineAdsBanner() {
    AdsManager* manager = AdsManager::CurrentInstance();
    if (manager && manager->BannerPanel)
        offlineAdsBanner =
            manager->BannerPanel->sceneObject()->GetComponentInChildren<OfflineAdsBanner>(true);
}

void AdsController::OfflineBannerProceedUpdate() {
    // Looked up again whenever the reference is empty, as after a duplicate's `Awake` has reset
    // it.
    if (!offlineAdsBanner) FindOfflineAdsBanner();
    if (auto* banner = offlineAdsBanner.Get())
        banner->sceneObject()->SetActive(AdsProfiler::AdsEnabled() && AdsManager::BannerEnabled);
}

} // namespace UITemplate

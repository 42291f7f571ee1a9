/*
 * Runs one offer from question to answer: OfferAssistance stores the help and the callback, the
 * dialog leads to SelectionChoosed, an accepted offer shows the video, and its result returns
 * through the main thread to CallbackResolver. Pending state lives in lastHelpfulAds and
 * lastCallback, and Tell delivers the answer. Offers are spaced by HelpTimerLength.
 */
#include "frontend/HelpfullAdsManager.h"

#include "foundation/MainThreadExecuter.h"
#include "frontend/AdsManager.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <stdexcept>

namespace Game::GlobalComponent::HelpfulAds {

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    auto* m = instance.Get();
    if (!m) sky::Log::Error("HelpfullAdsManager is not initialized");
    return m;
}

void HelpfullAdsManager::Awake() {
    instance.Register(this);
    helps.clear();
    for (auto* help : sceneObject()->GetComponentsInChildren<HelpfulAds>(false))
        helps.emplace_back(help);
    // Lets the first offer come without a wait: at time 10 with a length of 60 this stores -50,
    // and -50 + 60 is already reached.
    lastHelpTime = sky::Time::time() - HelpTimerLength;
}

void HelpfullAdsManager::OnDestroy() {
    instance.Unregister(this);
}

bool HelpfullAdsManager::IsReady() const {
    return sky::Time::time() >= lastHelpTime + HelpTimerLength && AdsManager::IsRewardReady();
}

// If two children serve the same kind, the first in the list wins.
HelpfulAds* HelpfullAdsManager::GetAdsByType(HelpfullAdsType helpType) const {
    for (auto& help : helps)
        if (auto* h = help.Get(); h && h->HelpType() == helpType) return h;
    return nullptr;
}

// An offer made too early is answered with false at once and leaves a pending one untouched. A
// kind that no child serves is a setup error and throws.
void HelpfullAdsManager::OfferAssistance(HelpfullAdsType helpType, HelpCallback helpCallback) {
    if (!IsReady()) {
        if (helpCallback) helpCallback(false);
        return;
    }
    lastHelpfulAds.Reset();
    HelpfulAds* help = GetAdsByType(helpType);
    if (!help) throw std::runtime_error("HelpfullAds for " + sky::EnumName(helpType) + " type not found!");
    lastHelpfulAds = help;
    lastCallback = std::move(helpCallback);

    auto* dialog = Game::UI::UniversalYesNoPanel::InstanceFor("HelpfullAdsManager");
    if (!dialog) {
        SelectionChoosed(false); // nobody can be asked: counts as declined
        return;
    }
    // The dialog may outlive this manager, so its callbacks hold a handle and check it instead of
    // capturing the raw pointer.
    sky::Ref<HelpfullAdsManager> self(this);
    dialog->DisplayOffer(
        std::nullopt, help->Message,
        [self] {
            if (auto* m = self.Get()) m->SelectionChoosed(true);
        },
        true,
        [self] {
            if (auto* m = self.Get()) m->SelectionChoosed(false);
        },
        false);
}

void HelpfullAdsManager::SelectionChoosed(bool accepted) {
    // The wait restarts on a refusal as well, so declining also holds back the next offer.
    lastHelpTime = sky::Time::time();
    if (!accepted) {
        Tell(false);
        return;
    }
    sky::Ref<HelpfullAdsManager> self(this);
    AdsManager::ShowRewardAd([self](AdsResult result) { Callback(self, result); });
}

void HelpfullAdsManager::Callback(const sky::Ref<HelpfullAdsManager>& manager, AdsResult result) {
    // The handle is only copied here; it is read on the main thread.
    MainThreadExecuter::Run([manager, result] {
        if (auto* m = manager.Get()) m->CallbackResolver(result);
    });
}

void HelpfullAdsManager::CallbackResolver(AdsResult result) {
    // Each offer is answered once: a late second result finds nothing pending.
    HelpfulAds* help = lastHelpfulAds.Get();
    lastHelpfulAds.Reset();
    // Only a finished video pays. The reward is granted before the callback runs, so the asker
    // already sees its effect.
    if (result == AdsResult::Finished && help) {
        help->HelpAccepted();
        Tell(true);
    } else {
        Tell(false);
    }
}

// The stored callback is cleared before the call; clearing it afterwards would erase one stored by
// a new offer made from inside the callback.
void HelpfullAdsManager::Tell(bool answer) {
    HelpCallback callback = std::move(lastCallback);
    lastCallback = nullptr;
    if (callback) callback(answer);
}

} // namespace Game::GlobalComponent::HelpfulAds

#pragma once
// Rewarded help: when the player runs into trouble the game offers help for watching a rewarded video.
// The offer is asked in the confirmation dialog, the video plays through the ads layer, and the help is
// granted only when the video was watched; the asking code hears yes or no. At most one answered offer per
// 60 s of game time.

#include "foundation/SceneInstance.h"
#include "frontend/AdsResult.h"
#include "frontend/HelpfulAds.h"
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace Game::GlobalComponent::HelpfulAds {

class HelpfullAdsManager : public sky::Component {
public:
    using HelpCallback = std::function<void(bool)>;

    // The registered manager; logs "HelpfullAdsManager is not initialized" and gives none without one.
    static HelpfullAdsManager* Instance();
    // The same without the log, for code that asks only when a manager exists.
    static HelpfullAdsManager* Find() { return instance.Get(); }

    float HelpTimerLength = 60.0f;
    std::vector<sky::Ref<HelpfulAds>> helps;
    float lastHelpTime = 0.0f;
    HelpCallback lastCallback;
    sky::Ref<HelpfulAds> lastHelpfulAds;

    // The spacing since the last answer has passed and a rewarded video is ready.
    bool IsReady() const;
    // Refused at once (false, no dialog) unless ready; otherwise asks in the confirmation dialog. Throws
    // "HelpfullAds for <kind> type not found!" when no child serves the kind.
    virtual void OfferAssistance(HelpfullAdsType helpType, HelpCallback helpCallback);
    HelpfulAds* GetAdsByType(HelpfullAdsType helpType) const;
    void SelectionChoosed(bool accepted);
    // The video's result for a manager (its handle taken on the main thread); callable on any thread, the
    // result is handled on the main thread.
    static void Callback(const sky::Ref<HelpfullAdsManager>& manager, AdsResult result);
    void CallbackResolver(AdsResult result);

    void Awake() override;
    void OnDestroy() override;

private:
    void Tell(bool answer);
    static inline SceneInstance<HelpfullAdsManager> instance;
};

} // namespace Game::GlobalComponent::HelpfulAds

// The names the game's other systems ask by.
using HelpfullAdsManager = Game::GlobalComponent::HelpfulAds::HelpfullAdsManager;
using HelpfullAdsType = Game::GlobalComponent::HelpfulAds::HelpfullAdsType;

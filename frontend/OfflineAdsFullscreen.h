#pragma once
// The game's own full-screen advert: it covers the interface with a 5 s countdown (on real time, so it
// runs while the game is paused), pauses the game while it shows when the game was running at normal
// speed, and answers Skipped when the player closes it.

#include "foundation/SlowUpdateProc.h"
#include "frontend/AdsResult.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

class OfflineAdsFullscreen : public sky::Component {
public:
    static constexpr int Countdown = 5;
    static constexpr float UpdateTime = 1.0f;
    static inline AdsCallback callback;

    sky::Ref<sky::SceneObject> mainCanvas;
    sky::Ref<sky::SceneObject> adsFullscreenCanvas;
    sky::Ref<sky::SceneObject> countdownObject;
    sky::Ref<sky::Text> countdownText;
    int count = 0;
    bool needPause = false;
    // The promoted product's store page.
    std::string StoreLink;

    void ShowAd(AdsCallback adsCallback);
    void CloseButtonClick();
    virtual void Click();

    void Awake() override;
    void Update() override;

private:
    void SwitchFrame();
    std::unique_ptr<SlowUpdateProc> countdownSlowUpdate;
};

// A house advert that opens its own address.
class ExternalLinkFullscreen : public OfflineAdsFullscreen {
public:
    std::string ExternalLink;
    void Click() override;
};

#pragma once
// Rewarded help offered to the player (ammo, stamina, a free revival...). Here what the game asks of it: an
// offer whose answer comes back through a callback; without a rewarded ad ready the answer is no.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"

#include <functional>

enum class HelpfullAdsType : int {
    None = 0,
    Heal = 1,
    Time = 2,
    Stamina = 3,
    VehicleRepair = 4,
    Money = 5,
    Ammo = 6,
    FreeMoney = 7,
    FreeGems = 8,
    Ressurect = 9,
};

class HelpfullAdsManager : public sky::Component {
public:
    using HelpCallback = std::function<void(bool helped)>;

    // The registered manager; none (logged) when there is none.
    static HelpfullAdsManager* Instance();

    // Calls back with true only when the player watched the ad to its end.
    virtual void OfferAssistance(HelpfullAdsType helpType, HelpCallback helpCallback);

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<HelpfullAdsManager> instance;
};

#pragma once
// The free-money (or free-gems) button: shown while a rewarded-help offer is possible, checked once a
// second; a tap offers the help without waiting for the answer.

#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectable.h"

#include <memory>

namespace Game::GlobalComponent {

class FreeMoneyManager : public sky::Component {
public:
    static constexpr float CheckPeriod = 1.0f;

    bool ByGems = false;
    sky::Ref<sky::SceneObject> MoneyButton;

    virtual void ButtonClick();
    virtual void SlowUpdate();

    void Awake() override;
    void FixedUpdate() override;

protected:
    // Whether an offer could be made now.
    static bool OfferPossible();
    void Offer();
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};

// Keeps the button in place and only greys it out, unless HideOnDeactivate.
class FreeMoneyManagerImproved : public FreeMoneyManager {
public:
    bool HideOnDeactivate = false;
    sky::Ref<sky::Button> button;

    void ButtonClick() override;
    void SlowUpdate() override;
    void Awake() override;
};

} // namespace Game::GlobalComponent

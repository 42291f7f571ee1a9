#pragma once
// The quest-complete panel of the interface root: shown with a quest's reward, or with the discounted offer
// at the end of a spontaneous quest; it keeps the game paused while it is open. The reward rows and the
// offer's buy button join with the quest and achievement screens.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

#include <string>

class UniversalReward;
class BuyItemReward;

namespace Game::GlobalComponent::Qwest {

class QwestCompleteViewController : public sky::Component {
public:
    sky::Ref<sky::SceneObject> m_ViewPanel;
    sky::Ref<sky::SceneObject> m_RewardContent; // parent of the rows
    sky::Ref<sky::Text> m_Header;               // the offer's header line
    bool timeWasFreezed = false;                // this panel paused the game
    sky::Ref<sky::SceneObject> buyButton;

    // Nothing for a reward without anything in it.
    void Show(const UniversalReward& reward);
    // Nothing when the offered item doesn't exist. The "BuyItem" handler buys the offer shown.
    void ShowBuyItemPanel(const std::string& headerMessage, BuyItemReward& reward);
    void Confirm();
    void Pause(bool pause);
    void FillReward(const UniversalReward& reward);
    void ActivatePanel(bool active);

    // Handler "Confirm" for the panel's button.
    void Awake() override;
    void Update() override;

private:
    void Open();
    BuyItemReward* shownOffer = nullptr;
};

} // namespace Game::GlobalComponent::Qwest

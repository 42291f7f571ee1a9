/*
 * Shows the quest-complete panel for a reward or an offer and holds the game paused until Confirm.
 * Show and ShowBuyItemPanel set the content and then share Open, which pauses, activates the panel
 * and plays the sound. shownOffer is null for a plain reward, which turns the buy handler into a
 * no-op.
 */
#include "quests/QwestCompleteViewController.h"

#include "character/HitEntity.h"
#include "character/PlayerManager.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/GameplayUtils.h"
#include "foundation/PointSoundManager.h"
#include "platform/core/SceneObject.h"
#include "quests/QuestForBuyItem.h"
#include "quests/UniversalReward.h"

namespace Game::GlobalComponent::Qwest {

void QwestCompleteViewController::Awake() {
    SetHandler("Confirm", [this] { Confirm(); });
    // shownOffer is read when the button is pressed, so this one registration serves later offers
    // too.
    SetHandler("BuyItem", [this] {
        if (shownOffer) shownOffer->BuyItem();
    });
}

void QwestCompleteViewController::Show(const UniversalReward& reward) {
    // Returns before anything is paused, so an empty reward leaves the game running.
    if (!reward.IsHaveReward()) return;
    shownOffer = nullptr;
    FillReward(reward);
    Open();
}

void QwestCompleteViewController::ShowBuyItemPanel(const std::string& headerMessage, BuyItemReward& reward) {
    if (!reward.IsHaveBuyReward()) return;
    // Only the address is kept, so the offer has to outlive its use by the buy handler.
    shownOffer = &reward;
    if (auto* rows = m_RewardContent.Get()) ExtensionMethods::DestroyChildrens(rows->transform());
    if (auto* header = m_Header.Get()) header->text = headerMessage;
    Open();
}

void QwestCompleteViewController::Open() {
    Pause(true);
    ActivatePanel(true);
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        const PlayerManager* players = PlayerManager::Find();
        const HitEntity* hero = players ? players->Player() : nullptr;
        // Without a hero the sound plays at the world origin.
        const sky::Vector3 at = hero ? hero->transform().position() : sky::Vec3::zero;
        sounds->PlaySoundAtPoint(at, TypeOfSound::GetAchievment);
    }
}

void QwestCompleteViewController::FillReward(const UniversalReward&) {
    if (auto* rows = m_RewardContent.Get()) ExtensionMethods::DestroyChildrens(rows->transform());
    if (auto* header = m_Header.Get()) header->text.clear();
}

void QwestCompleteViewController::Confirm() {
    Pause(false);
    ActivatePanel(false);
}

// While timeWasFreezed is set, Update pauses the game again whenever it finds it running. Closing
// therefore has to go through Pause(false), which clears the flag; a bare ResumeGame would last
// only until the next Update.
void QwestCompleteViewController::Pause(bool pause) {
    if (pause) {
        if (!GameplayUtils::OnPause()) GameplayUtils::PauseGame();
        timeWasFreezed = true;
        return;
    }
    if (timeWasFreezed) GameplayUtils::ResumeGame();
    timeWasFreezed = false;
}

void QwestCompleteViewController::ActivatePanel(bool active) {
    if (auto* panel = m_ViewPanel.Get()) panel->SetActive(active);
}

void QwestCompleteViewController::Update() {
    // Something else may have resumed the game behind the open panel.
    if (timeWasFreezed && !GameplayUtils::OnPause()) GameplayUtils::PauseGame();
}

} // namespace Game::GlobalComponent::Qwest

#pragma once
// The progression screens: the level panel sells the experience that completes the current level and the
// VIP panel the next VIP level as a bonus item of the shop. Each shows three level cards (current, next,
// the one after) with what the next level brings, and follows the player's money and gems while open. The
// credits list the radio stations and their tracks.

#include "character/PlayerInfoManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

class GameItemBonus;
class LevelManager;
class MusicList;
class ShopItem;
class ShopManager;
class VipLevelView;
namespace sky {
class Button;
class SceneObject;
class Text;
} // namespace sky

// What the level and VIP panels share: their parts, the managers and the counter listeners.
class ProgressionPanel : public sky::Component {
public:
    sky::Ref<sky::SceneObject> m_VipRaisePanel; // shown while a level can still be bought
    sky::Ref<sky::SceneObject> m_VipMaxPanel;   // shown at the maximum level
    sky::Ref<sky::SceneObject> m_UpgradeButtonHolder;
    sky::Ref<sky::Button> m_UpgradeButton;
    sky::Ref<sky::Text> m_UpgradeCostLabel;
    std::string m_GemIconId;
    std::string m_MoneyIconId;
    sky::Ref<VipLevelView> m_CurrentVipView;
    sky::Ref<VipLevelView> m_NextVipView;
    sky::Ref<VipLevelView> m_AfterNextVipView;
    std::string m_GameItemViewObject; // template of an unlocked item's icon
    sky::Ref<PlayerInfoManager> m_PlayerInfoManager;
    sky::Ref<ShopManager> m_ShopManager;

    // Bound to the buy button.
    virtual void Upgrade() = 0;
    // Fills the cards and the button from the counters; nothing while a manager is missing.
    virtual void SetUpViews() = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void FindManagers();
    void HideAll();
    // The price text and the button's state.
    void ShowPrice(int cost, bool inGems, bool canPay);
    // The next card's icons of what the next level unlocks, or its holder hidden.
    void ShowUnlocked(const std::vector<ShopItem*>& items);
    // The third card, hidden past the maximum.
    void ShowAfterNext(int level, int max);

private:
    PlayerInfoManager::ListenerId m_moneyListener = 0;
    PlayerInfoManager::ListenerId m_gemsListener = 0;
};

class LevelViewController : public ProgressionPanel {
public:
    bool m_InGemCost = false;
    int m_ExpCost = 1;
    sky::Ref<LevelManager> m_LevelManager;

    int GetUpgradeCost(int exp) const { return exp * m_ExpCost; }
    bool CanBuyUpgarde(int cost) const;
    void Upgrade() override;
    void SetUpViews() override;

protected:
    void FindManagers() override;
};

class VipViewController : public ProgressionPanel {
public:
    // Element n grants VIP level n.
    std::vector<sky::Ref<GameItemBonus>> m_VipsGameItems;

    void Upgrade() override;
    void SetUpViews() override;

    void Awake() override;

private:
    // The list covers every level up to the highest.
    bool ListCoversLevels() const;
    bool m_listRefused = false;
};

class CreditsManager : public sky::Component {
public:
    MusicList* m_StationList = nullptr; // the shared asset (not owned)
    sky::Ref<sky::SceneObject> m_Content;
    std::string m_StationViewObject; // row templates with an icon and a label
    std::string m_TrackViewObject;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Clear();
};

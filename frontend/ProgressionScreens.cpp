/*
 * Fills and drives the level and VIP purchase panels and the credits list. Enabling a panel looks
 * up the managers, draws the views and subscribes to gems and money, so that a balance change
 * redraws it; disabling it unsubscribes. The upgrade button runs the derived panel's Upgrade,
 * which checks the maximum level and the balance again before it pays, then redraws. The base
 * class holds the shared drawing steps, while the derived panels choose the level, the price and
 * the unlocked items. The credits work apart from this: their rows are rebuilt on enable and
 * destroyed on disable.
 */
#include "frontend/ProgressionScreens.h"

#include "character/LevelManager.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/MusicList.h"
#include "foundation/StringsUtility.h"
#include "frontend/BonusInfoPrimitive.h"
#include "frontend/GameItemView.h"
#include "frontend/VipLevelView.h"
#include "items/GameItem.h"
#include "items/ShopElements.h"
#include "items/ShopInfoPanels.h"
#include "items/ShopManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace {

void Show(const sky::Ref<sky::SceneObject>& object, bool shown) {
    if (sky::SceneObject* o = object.Get()) o->SetActive(shown);
}

std::string UpperNumber(int value) {
    return std::to_string(value); // digits have no case
}

} // namespace

// ---- shared

void ProgressionPanel::Awake() {
    SetHandler("Upgrade", [this] { Upgrade(); });
}

void ProgressionPanel::FindManagers() {
    m_PlayerInfoManager = PlayerInfoManager::Instance();
    m_ShopManager = ShopManager::Instance();
}

// The managers have to be found first, since SetUpViews returns early without them. The listeners
// ignore the value they are passed and redraw the whole panel, because SetUpViews reads the
// current state itself.
void ProgressionPanel::OnEnable() {
    FindManagers();
    SetUpViews();
    if (PlayerInfoManager* counters = m_PlayerInfoManager.Get()) {
        m_gemsListener =
            counters->AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int) { SetUpViews(); });
        m_moneyListener =
            counters->AddOnValueChangedEvent(PlayerInfoType::Money, [this](int) { SetUpViews(); });
    }
}

// The listeners capture this, so they stay registered only while the panel is enabled. The ids are
// zeroed even when the manager is gone, so no stale id is kept for the next enable.
void ProgressionPanel::OnDisable() {
    if (PlayerInfoManager* counters = m_PlayerInfoManager.Get()) {
        counters->RemoveOnValueChangedEvent(PlayerInfoType::Gems, m_gemsListener);
        counters->RemoveOnValueChangedEvent(PlayerInfoType::Money, m_moneyListener);
    }
    m_gemsListener = m_moneyListener = 0;
}

// Starting point of a redraw: the later steps switch on what applies, so an early return leaves
// these three parts hidden.
void ProgressionPanel::HideAll() {
    Show(m_VipRaisePanel, false);
    Show(m_VipMaxPanel, false);
    Show(m_UpgradeButtonHolder, false);
}

// The currency icon goes into the label as text: the formatted number, a space, then the icon id.
// A price the player can't pay still shows the button, but not interactable.
void ProgressionPanel::ShowPrice(int cost, bool inGems, bool canPay) {
    if (sky::Text* label = m_UpgradeCostLabel.Get())
        label->text = StringsUtility::FormatNumber(cost) + " " + (inGems ? m_GemIconId : m_MoneyIconId);
    if (sky::Button* button = m_UpgradeButton.Get()) button->SetInteractable(canPay);
    Show(m_UpgradeButtonHolder, true);
}

void ProgressionPanel::ShowUnlocked(const std::vector<ShopItem*>& items) {
    VipLevelView* card = m_NextVipView.Get();
    if (!card) return;
    // An empty list only hides the holder. Icons from an earlier call stay under it until the next
    // list with entries replaces them.
    if (items.empty()) {
        card->ActivateUnlockItem(false);
        return;
    }
    sky::SceneObject* content = card->GetUnlockItemsContent();
    if (content) {
        // Each balance change redraws the panel, so without this the icons would pile up.
        ExtensionMethods::DestroyChildrens(content->transform());
        for (ShopItem* entry : items) {
            sky::SceneObject* icon =
                sky::Instantiate(m_GameItemViewObject, sky::Vec3::zero, sky::Quat::Identity(), content);
            // An entry without a game item still gets its icon object, with an empty sprite name.
            if (auto* view = icon ? icon->GetComponent<GameItemView>() : nullptr)
                view->SetIcon(entry->GameItem ? entry->GameItem->ShopVariables.ItemIcon : std::string());
        }
    }
    card->ActivateUnlockItem(true);
}

void ProgressionPanel::ShowAfterNext(int level, int max) {
    VipLevelView* card = m_AfterNextVipView.Get();
    if (!card) return;
    // With a maximum of 10, level 8 still has a card for level 10, while level 9 hides it.
    card->sceneObject()->SetActive(max >= level + 2);
    if (max >= level + 2) card->SetVipLevel(UpperNumber(level + 2));
}

// ---- the level panel

void LevelViewController::FindManagers() {
    // The base lookup has to stay: SetUpViews and Upgrade need the counters and the shop as well
    // as the level manager.
    ProgressionPanel::FindManagers();
    m_LevelManager = LevelManager::Find();
}

// Checks the balance of the currency that m_InGemCost selects. A balance equal to the cost is
// enough.
bool LevelViewController::CanBuyUpgarde(int cost) const {
    return (m_InGemCost ? PlayerInfoManager::Gems() : PlayerInfoManager::Money()) >= cost;
}

void LevelViewController::SetUpViews() {
    PlayerInfoManager* counters = m_PlayerInfoManager.Get();
    const LevelManager* levels = m_LevelManager.Get();
    ShopManager* shop = m_ShopManager.Get();
    if (!counters || !levels || !shop) return;
    HideAll();
    const int level = PlayerInfoManager::Level();
    const int max = counters->GetMaxValue(PlayerInfoType::LvL);
    // At the maximum there is no next level to price or preview, so the cards are left as they
    // were and the raise panel stays hidden.
    if (level == max) {
        Show(m_VipMaxPanel, true);
        return;
    }
    // The price covers the whole ExpForNextLevel amount: 200 experience at an m_ExpCost of 3 costs
    // 600.
    const int cost = GetUpgradeCost(levels->ExpForNextLevel);
    ShowPrice(cost, m_InGemCost, CanBuyUpgarde(cost));
    if (VipLevelView* current = m_CurrentVipView.Get()) current->SetVipLevel(UpperNumber(level));
    if (VipLevelView* next = m_NextVipView.Get()) {
        next->SetVipLevel(UpperNumber(level + 1));
        next->SetMoneyBonus("SP: <color=orange>+1</color>");
    }
    std::vector<ShopItem*> unlocked;
    shop->GetShopItemsByLevel(unlocked, level + 1);
    ShowUnlocked(unlocked);
    ShowAfterNext(level, max);
    Show(m_VipRaisePanel, true);
}

// Checks everything again instead of relying on the button's state, which dates from the last
// redraw.
void LevelViewController::Upgrade() {
    PlayerInfoManager* counters = m_PlayerInfoManager.Get();
    LevelManager* levels = m_LevelManager.Get();
    if (!counters || !levels || !m_ShopManager) return;
    if (PlayerInfoManager::Level() == counters->GetMaxValue(PlayerInfoType::LvL)) return;
    // Read once, before paying, so that the experience charged for and the experience granted are
    // the same amount.
    const int exp = levels->ExpForNextLevel;
    const int cost = GetUpgradeCost(exp);
    if (!CanBuyUpgarde(cost)) return;
    counters->ChangeInfoValue(m_InGemCost ? PlayerInfoType::Gems : PlayerInfoType::Money, -cost, false);
    levels->AddExperience(exp, false);
    // A redraw set off by the payment comes before the experience is added, so another one is
    // needed to show the new level.
    SetUpViews();
}

// ---- the VIP panel

void VipViewController::Awake() {
    ProgressionPanel::Awake();
    // A list shorter than the levels would be read past its end.
    if (!ListCoversLevels()) {
        // Nothing resets this flag. SetUpViews then stops after hiding the parts, and Upgrade
        // returns before it indexes the list.
        m_listRefused = true;
        sky::Log::Error("VipViewController: the VIP items list must hold an item for every VIP level up to " +
                        std::to_string(PlayerInfoManager::VipLvLmaxValue));
    }
}

// Element 0 counts as well, so a maximum of VIP level 5 needs six elements. When no counter
// manager exists yet, the static maximum is used.
bool VipViewController::ListCoversLevels() const {
    const PlayerInfoManager* counters = PlayerInfoManager::Instance();
    const int max =
        counters ? counters->GetMaxValue(PlayerInfoType::VipLvL) : PlayerInfoManager::VipLvLmaxValue;
    return static_cast<int>(m_VipsGameItems.size()) >= max + 1;
}

void VipViewController::SetUpViews() {
    PlayerInfoManager* counters = m_PlayerInfoManager.Get();
    if (!counters || !m_ShopManager) return;
    HideAll();
    if (m_listRefused) return;
    const int vip = PlayerInfoManager::VipLevel();
    const int max = counters->GetMaxValue(PlayerInfoType::VipLvL);
    if (vip == max) {
        Show(m_VipMaxPanel, true);
        return;
    }
    // With vip below the maximum, vip + 1 is at most the last index that ListCoversLevels asked
    // for. The element itself may be empty: the cards are still filled then, but no price or
    // button appears.
    const GameItemBonus* item = m_VipsGameItems[static_cast<size_t>(vip + 1)].Get();
    if (item)
        ShowPrice(item->ShopVariables.price, item->ShopVariables.gemPrice,
                  ShopManager::EnoughMoneyToBuyItem(item));
    // Each card reads the bonuses of its own level, so the player can compare the current level
    // with the following ones. A missing view is skipped.
    auto card = [&](VipLevelView* view, int level) {
        if (!view) return;
        view->SetVipLevel(UpperNumber(level));
        view->SetMoneyBonus("MONEY BONUS: <color=orange>+" +
                            StringsUtility::NumberText(counters->GetVipMult(PlayerInfoType::Money, level)) +
                            "%</color>");
        view->SetExpBonus(
            "EXP BONUS: <color=orange>+" +
            StringsUtility::NumberText(counters->GetVipMult(PlayerInfoType::Experience, level)) +
            "%</color>");
    };
    card(m_CurrentVipView.Get(), vip);
    card(m_NextVipView.Get(), vip + 1);
    if (VipLevelView* after = m_AfterNextVipView.Get()) {
        // ShowAfterNext would set only the level number, while this card also needs the two bonus
        // lines.
        after->sceneObject()->SetActive(max >= vip + 2);
        if (max >= vip + 2) card(after, vip + 2);
    }
    std::vector<ShopItem*> unlocked;
    m_ShopManager->GetShopItemsByVip(unlocked, vip + 1);
    ShowUnlocked(unlocked);
    Show(m_VipRaisePanel, true);
}

void VipViewController::Upgrade() {
    PlayerInfoManager* counters = m_PlayerInfoManager.Get();
    ShopManager* shop = m_ShopManager.Get();
    if (!counters || !shop || m_listRefused) return;
    const int vip = PlayerInfoManager::VipLevel();
    const int max = counters->GetMaxValue(PlayerInfoType::VipLvL);
    // At the maximum this takes the current level's item, because vip + 1 would be past the
    // levels: with a maximum of 5 it reads index 5, not 6. The vip == max test on the next line
    // then stops the purchase.
    GameItemBonus* item = m_VipsGameItems[static_cast<size_t>(vip == max ? vip : vip + 1)].Get();
    if (!item || !ShopManager::EnoughMoneyToBuyItem(item) || vip == max) return;
    // No counter is changed here. The purchase goes through the shop, and the redraw reads the
    // level after it.
    shop->Buy(item);
    SetUpViews();
}

// ---- credits

void CreditsManager::Clear() {
    if (sky::SceneObject* content = m_Content.Get()) ExtensionMethods::DestroyChildrens(content->transform());
}

void CreditsManager::OnEnable() {
    // Done before the checks below, so old rows go even when there is no station list to fill
    // from.
    Clear();
    sky::SceneObject* content = m_Content.Get();
    if (!content || !m_StationList) return;
    // Station and track rows share this helper and the same parent, so a station's tracks simply
    // follow it in creation order. A template without a BonusInfoPrimitive still produces an
    // object, but an unfilled one.
    auto row = [&](const std::string& view, const std::string& icon, const std::string& label) {
        sky::SceneObject* o = sky::Instantiate(view, sky::Vec3::zero, sky::Quat::Identity(), content);
        if (auto* primitive = o ? o->GetComponent<BonusInfoPrimitive>() : nullptr) {
            primitive->SetIcon(icon);
            primitive->SetLabel(label);
        }
    };
    for (int i = 0; i < m_StationList->Count(); ++i) {
        const RadioStation& station = m_StationList->Item(i);
        // A station without clips gets no heading row either.
        if (station.AudioClips.empty()) continue;
        row(m_StationViewObject, station.LogoSprite, Game::Shop::ToUpperText(station.Name));
        // Track rows have no icon, and a null clip gives a row with an empty label.
        for (const auto& clip : station.AudioClips)
            row(m_TrackViewObject, std::string(), clip ? clip->name() : std::string());
    }
}

void CreditsManager::OnDisable() {
    Clear();
}

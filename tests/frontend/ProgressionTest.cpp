// The level and VIP panels over the real counters, the level manager and a shop with a few entries, and
// the credits over a small station list.

#include "FrontendFixture.h"

#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "content/ui/Widgets.h"
#include "foundation/MusicList.h"
#include "foundation/StringsUtility.h"
#include "frontend/BonusInfoPrimitive.h"
#include "frontend/GameItemView.h"
#include "frontend/ProgressionScreens.h"
#include "frontend/VipLevelView.h"
#include "items/GameItem.h"
#include "items/ShopElements.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "quests/GameEventManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <vector>

namespace {

using sky::SceneObject;

// Holds the managers and builders that the panel tests share. A test creates its wares first, then
// the inactive panel, then sets the counters and calls Open, because the cards are filled from the
// state found at activation.
class ProgressionTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // Capturing starts before the managers are created, so the error counts checked later also
        // cover anything they log while waking.
        log = std::make_unique<sky::LogCapture>();
        SceneObject* managers = SceneObject::Create("Managers");
        managers->AddComponent<GameEventManager>();
        counters = managers->AddComponent<PlayerInfoManager>();
        levels = managers->AddComponent<LevelManager>();
        SceneObject::Create("StuffManager")->AddComponent<StuffManager>(); // grants a bought VIP level
        shop = SceneObject::Create("Shop")->AddComponent<ShopManager>();
    }
    void TearDown() override {
        // The capture ends before the base class takes the scene down, so messages from the
        // teardown do not reach it.
        log.reset();
        FrontendTest::TearDown();
    }
    // A ware in the shop's lists needing the level or VIP level.
    GameItem* Ware(int id, const char* icon, int level, int vip) {
        SceneObject* o = SceneObject::Create("Ware" + std::to_string(id));
        auto* item = o->AddComponent<GameItem>();
        item->ID = id;
        item->ShopVariables.ItemIcon = icon;
        item->ShopVariables.playerLvl = level;
        item->ShopVariables.VipLvl = vip;
        // The first ware creates the single category and tab; later wares join the same tab.
        // Without this the indexing by 0 below would read an empty list.
        if (shop->ShopStuff.empty()) {
            auto* tab = SceneObject::Create("Tab")->AddComponent<ShopCategory>();
            shop->ShopStuff.push_back({ItemsTypes::None, {{tab, {}}}});
        }
        auto* entry = SceneObject::Create("Entry" + std::to_string(id))->AddComponent<ShopItem>();
        // The shop lists entries rather than items, so each ware needs an entry object pointing at
        // it.
        entry->GameItem = item;
        shop->ShopStuff[0].second[0].items.emplace_back(entry);
        return item;
    }
    // The panel's parts, as the game authors them; built inactive and woken by `Open`.
    template <class T> T* Panel(const char* name) {
        // One template serves both the level and the VIP panel, since it relies on members of the
        // same names in each. It also stores the object in the fixture, so Open acts on the panel
        // built last.
        panel = SceneObject::Create(name, canvasObject);
        panel->SetActive(false);
        T* view = panel->AddComponent<T>();
        view->m_VipRaisePanel = SceneObject::Create("Raise", panel);
        view->m_VipMaxPanel = SceneObject::Create("Max", panel);
        SceneObject* holder = SceneObject::Create("Holder", panel);
        view->m_UpgradeButtonHolder = holder;
        view->m_UpgradeButton = holder->AddComponent<sky::Button>();
        view->m_UpgradeCostLabel = SceneObject::Create("Cost", panel)->AddComponent<sky::Text>();
        view->m_GemIconId = "<gem>";
        view->m_MoneyIconId = "<coin>";
        view->m_CurrentVipView = content::BuildLevelCard("Current", panel);
        view->m_NextVipView = content::BuildLevelCard("Next", panel);
        view->m_AfterNextVipView = content::BuildLevelCard("AfterNext", panel);
        view->m_GameItemViewObject = content::GameItemViewTemplate;
        return view;
    }
    void Open() { panel->SetActive(true); }
    static const std::string& Level(const sky::Ref<VipLevelView>& card) {
        return card->m_VipLevelLabel->text;
    }
    static bool Shown(const sky::Ref<sky::SceneObject>& o) { return o->activeSelf(); }
    static std::vector<std::string> Icons(const sky::Ref<VipLevelView>& card) {
        std::vector<std::string> out;
        // Entries already marked for destruction can still be among the children until the frame
        // ends, so they are skipped; otherwise a refilled card would report old and new icons
        // together.
        for (SceneObject* child : card->GetUnlockItemsContent()->children())
            if (!child->IsDestroying()) out.push_back(child->GetComponent<GameItemView>()->m_Icon->sprite);
        return out;
    }

    std::unique_ptr<sky::LogCapture> log;
    PlayerInfoManager* counters = nullptr;
    LevelManager* levels = nullptr;
    ShopManager* shop = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(ProgressionTest, TheLevelPanelSellsTheRestOfTheLevelAndCarriesTheEarnedExperience) {
    // Each ware unlocks at a different level, which shows that a card lists the wares of its own
    // level and not all up to it.
    Ware(1, "Icons/Tux", 2, 0);
    Ware(2, "Icons/Gown", 3, 0);
    auto* view = Panel<LevelViewController>("LevelPanel");
    view->m_ExpCost = 2;
    const int threshold = levels->ExpForNextLevel;
    // Guards the numbers below: 900 points must not be enough to complete the level.
    ASSERT_GT(threshold, 900);
    // The price is the whole threshold times 2 per point. The 900 points already held do not lower
    // it, and they are still there after the upgrade.
    const int cost = threshold * 2;
    PlayerInfoManager::SetExperience(900);
    PlayerInfoManager::SetMoney(cost - 1);
    Open();
    EXPECT_TRUE(Shown(view->m_VipRaisePanel));
    EXPECT_FALSE(Shown(view->m_VipMaxPanel));
    EXPECT_EQ(view->m_UpgradeCostLabel->text, StringsUtility::FormatNumber(cost) + " <coin>");
    EXPECT_FALSE(view->m_UpgradeButton->interactable());
    EXPECT_EQ(Level(view->m_CurrentVipView), "1");
    EXPECT_EQ(Level(view->m_NextVipView), "2");
    EXPECT_EQ(view->m_NextVipView->m_MoneyBonusLabel->text, "SP: <color=orange>+1</color>");
    EXPECT_EQ(Level(view->m_AfterNextVipView), "3");
    EXPECT_EQ(Icons(view->m_NextVipView), std::vector<std::string>{"Icons/Tux"});
    view->Upgrade(); // one short: nothing
    EXPECT_EQ(PlayerInfoManager::Level(), 1);

    // The amount is set directly, then a change of 0 is sent through the counters so that the open
    // panel reacts without the sum being altered.
    PlayerInfoManager::SetMoney(cost); // the counters' listener refreshes the button
    counters->ChangeInfoValue(PlayerInfoType::Money, 0, false);
    EXPECT_TRUE(view->m_UpgradeButton->interactable());
    view->Upgrade();
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::Experience(), 900);
    // The cards move up with the level: at level 2 the next card stands for level 3, whose ware is
    // the gown.
    EXPECT_EQ(Level(view->m_NextVipView), "3");
    Frames(1);
    EXPECT_EQ(Icons(view->m_NextVipView), std::vector<std::string>{"Icons/Gown"});
}

TEST_F(ProgressionTest, TheLevelCardsStopAtTheMaximum) {
    auto* view = Panel<LevelViewController>("LevelPanel");
    const int max = counters->GetMaxValue(PlayerInfoType::LvL);
    // The last level at which all three cards have something to show: current is max - 2, next is
    // max - 1 and the one after is max. One level higher, the third card has no level left and is
    // hidden.
    PlayerInfoManager::SetLevel(max - 2);
    Open();
    EXPECT_TRUE(view->m_AfterNextVipView->sceneObject()->activeSelf());
    EXPECT_EQ(Level(view->m_AfterNextVipView), std::to_string(max));
    EXPECT_FALSE(view->m_NextVipView->m_UnlockedItemsHolder->activeSelf()); // nothing unlocks there
    PlayerInfoManager::SetLevel(max - 1);
    // Setting the level directly is followed by an explicit refresh, here and below, before the
    // cards are read.
    view->SetUpViews();
    EXPECT_FALSE(view->m_AfterNextVipView->sceneObject()->activeSelf());
    PlayerInfoManager::SetLevel(max);
    // Ample money leaves the level cap as the reason why the upgrade below takes nothing.
    PlayerInfoManager::SetMoney(1000000);
    view->SetUpViews();
    EXPECT_TRUE(Shown(view->m_VipMaxPanel));
    EXPECT_FALSE(Shown(view->m_VipRaisePanel));
    EXPECT_FALSE(Shown(view->m_UpgradeButtonHolder));
    view->Upgrade();
    EXPECT_EQ(PlayerInfoManager::Money(), 1000000);
}

TEST_F(ProgressionTest, TheVipPanelSellsTheNextLevelsItemAndFollowsTheGems) {
    Ware(3, "Icons/Jet", 1, 1);
    auto* view = Panel<VipViewController>("VipPanel");
    // The list is indexed by VIP level, so this empty entry keeps level 1 at index 1 and the list
    // ends up one longer than the maximum level.
    view->m_VipsGameItems.emplace_back(); // no item grants level 0
    for (int level = 1; level <= PlayerInfoManager::VipLvLmaxValue; ++level) {
        auto* item = SceneObject::Create("Vip" + std::to_string(level))->AddComponent<GameItemBonus>();
        item->ID = 100 + level;
        item->Type = ItemsTypes::Bonus;
        item->BonusType = BonusTypes::VIP;
        item->BonusValue = level;
        // A price that grows with the level tells the entries apart: 50 gems for level 1, 100 for
        // level 2.
        item->ShopVariables.price = 50 * level;
        item->ShopVariables.gemPrice = true;
        item->ShopVariables.InstantEquip = true; // as the catalogue's bonuses: granted as bought
        view->m_VipsGameItems.emplace_back(item);
    }
    // One gem short of the first price. The single gem added later makes exactly 50, which the
    // purchase brings down to 0.
    PlayerInfoManager::SetGems(49);
    Open();
    EXPECT_EQ(view->m_UpgradeCostLabel->text, "50 <gem>");
    EXPECT_FALSE(view->m_UpgradeButton->interactable());
    EXPECT_EQ(Level(view->m_CurrentVipView), "0");
    EXPECT_EQ(view->m_NextVipView->m_MoneyBonusLabel->text, "MONEY BONUS: <color=orange>+10%</color>");
    EXPECT_EQ(view->m_NextVipView->m_ExpBonusLabel->text, "EXP BONUS: <color=orange>+20%</color>");
    // The bonus grows by 10% of money per level: 10% on the card for level 1, 20% on the card for
    // level 2.
    EXPECT_EQ(view->m_AfterNextVipView->m_MoneyBonusLabel->text, "MONEY BONUS: <color=orange>+20%</color>");
    EXPECT_EQ(Icons(view->m_NextVipView), std::vector<std::string>{"Icons/Jet"});

    counters->ChangeInfoValue(PlayerInfoType::Gems, 1, false); // gems arrive while the panel is open
    EXPECT_TRUE(view->m_UpgradeButton->interactable());
    view->Upgrade();
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 1);
    EXPECT_EQ(PlayerInfoManager::Gems(), 0);
    EXPECT_EQ(view->m_UpgradeCostLabel->text, "100 <gem>");

    panel->SetActive(false); // closed: no longer listening
    // The button is switched on by hand. A panel still listening would compare 1 gem with the
    // price of 100 and switch it off again, so a button that stays on shows that no handler ran.
    view->m_UpgradeButton->SetInteractable(true);
    counters->ChangeInfoValue(PlayerInfoType::Gems, 1, false);
    EXPECT_TRUE(view->m_UpgradeButton->interactable());
    EXPECT_EQ(log->Count(sky::LogLevel::Error), 0);
}

TEST_F(ProgressionTest, AVipListShorterThanTheLevelsIsRefused) {
    auto* view = Panel<VipViewController>("VipPanel");
    // Resizing gives indices 0 to max - 1, all of them empty. From level max - 1 the panel needs
    // index max, which lies past the end.
    view->m_VipsGameItems.resize(PlayerInfoManager::VipLvLmaxValue); // one short
    PlayerInfoManager::SetVipLevel(PlayerInfoManager::VipLvLmaxValue - 1);
    Open();
    EXPECT_EQ(log->Count(sky::LogLevel::Error), 1);
    EXPECT_FALSE(Shown(view->m_VipRaisePanel));
    EXPECT_FALSE(Shown(view->m_UpgradeButtonHolder));
    // The refusal covers the purchase too: calling Upgrade directly, past the hidden button,
    // leaves the level as it was.
    view->Upgrade();
    EXPECT_EQ(PlayerInfoManager::VipLevel(), PlayerInfoManager::VipLvLmaxValue - 1);
}

TEST_F(ProgressionTest, TheCreditsListEveryStationWithTracks) {
    SceneObject* o = SceneObject::Create("Credits", canvasObject);
    // Inactive until the content, templates and list are assigned, because the rows are built on
    // activation.
    o->SetActive(false);
    auto* credits = o->AddComponent<CreditsManager>();
    credits->m_Content = SceneObject::Create("Content", o);
    credits->m_StationViewObject = content::BonusInfoRowTemplate;
    credits->m_TrackViewObject = content::BonusInfoRowTemplate;
    MusicList stations;
    // The credits hold a plain pointer to this local list, so the list must live for as long as
    // they are shown. They are switched off before the test ends.
    credits->m_StationList = &stations;
    stations.Add(RadioStation{"Night fm",
                              "Logo/Night",
                              {sky::AudioClip::Create("Drive", 3.0f), sky::AudioClip::Create("Neon", 4.0f)}});
    stations.Add(RadioStation{"Silent", "Logo/Silent", {}});
    o->SetActive(true);
    std::vector<std::string> rows;
    for (SceneObject* row : credits->m_Content->children())
        rows.push_back(row->GetComponent<BonusInfoPrimitive>()->m_Label->text);
    // A station gives a row with its name in capitals, followed by one row per track with the
    // clip's name unchanged. The station without tracks gives no row at all.
    EXPECT_EQ(rows, (std::vector<std::string>{"NIGHT FM", "Drive", "Neon"}));
    o->SetActive(false);
    // Closing the credits removes their rows; the content is checked after a frame has passed,
    // when the destroyed rows have left it.
    Frames(1);
    EXPECT_TRUE(credits->m_Content->children().empty());
}

} // namespace

// The shop's item information: the panel chosen per item kind and shown alone, each kind's fills, the bars
// and fold-out block animated in real time, and the VIP / level requirement strip.

#include "ItemsFixture.h"

#include "items/ShopElements.h"

#include "character/UpgradeManager.h"
#include "combat/Weapon.h"
#include "frontend/StatView.h"
#include "items/GameItemPowerUp.h"
#include "items/ShopInfoPanels.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <cmath>

namespace itemstest {
namespace {

using namespace Game::Shop;

constexpr const char* HeavyGun = "InfoTestHeavyGun";   // damage above the cap, no ammo
constexpr const char* PistolGun = "InfoTestPistolGun"; // pistol rounds
constexpr const char* NoDelayGun = "InfoTestNoDelay";  // no attack delay authored
constexpr const char* StatRow = "InfoTestStatRow";

// Only its numbers are read.
struct StillWeapon : Weapon {
    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, const sky::Vector3&) override {}
    void Attack(HitEntity*, HitEntity*) override {}
};

// Makes a UI object with a RectTransform and hands back its scene object; a null parent gives a
// root, as for the canvas.
sky::SceneObject* Ui(const std::string& name, sky::SceneObject* parent) {
    return sky::RectTransform::Create(name, parent)->sceneObject();
}
template <class T> T* UiWith(const std::string& name, sky::SceneObject* parent) {
    return Ui(name, parent)->AddComponent<T>();
}

// Assembles the information panels by hand, one per item kind plus a default, and gives them to a
// manager. Tests add their items, start the shop, call Init on the manager and then look straight
// at the widgets wired here.
class InfoPanelTest : public ItemsTest {
protected:
    static void SetUpTestSuite() {
        auto gun = [](float damage, float delay, AmmoTypes ammo) {
            // Captured by value because the engine keeps the builder and runs it after gun's
            // parameters are gone; references would dangle.
            return [=](sky::SceneObject& o) {
                auto* w = o.AddComponent<StillWeapon>();
                w->Damage = damage;
                w->AttackDelay = delay;
                w->AmmoType = ammo;
                // A fraction, which the weapon panel writes as 25%.
                w->DefenceIgnorence = 0.25f;
                w->WeaponDamageType = DamageType::Bullet;
            };
        };
        sky::Engine::RegisterTemplate(HeavyGun, gun(500.0f, 0.5f, AmmoTypes::None));
        sky::Engine::RegisterTemplate(PistolGun, gun(20.0f, 0.25f, AmmoTypes::mm9));
        sky::Engine::RegisterTemplate(NoDelayGun, gun(10.0f, 0.0f, AmmoTypes::None));
        sky::Engine::RegisterTemplate(StatRow, [](sky::SceneObject& o) {
            auto* view = o.AddComponent<StatView>();
            // The row's widgets are made with the row itself, so each instance of the template
            // brings its own bar, name and icon.
            view->m_Slider = UiWith<sky::Slider>("Bar", &o);
            view->m_StatName = UiWith<sky::Text>("Name", &o);
            view->m_Icon = UiWith<sky::Image>("Icon", &o);
        });
    }

    // The base SetUp must run first, as it makes the engine in which these objects are created.
    // The shop is not started here, so each test can still add its items.
    void SetUp() override {
        ItemsTest::SetUp();
        // A root of its own, outside the shop's inactive root, so the panels do not wait for
        // StartShop to become active.
        canvas = Ui("Info", nullptr);
        manager = canvas->AddComponent<ShopInfoPanelManager>();
        // Type None marks no item kind; this panel is the fallback for kinds that have none of
        // their own.
        def = Panel<ShopInfoPanelDefault>("Default", ItemsTypes::None);
        def->m_Icon = UiWith<sky::Image>("Icon", def->sceneObject());
        Fold(def->fold, def->sceneObject());
        weapons = Panel<ShopInfoPanelWeapons>("Weapons", ItemsTypes::Weapon);
        sky::SceneObject* w = weapons->sceneObject();
        weapons->m_Icon = UiWith<sky::Image>("Icon", w);
        weapons->DamageSlider = UiWith<sky::Slider>("Damage", w);
        weapons->AttackSpeedSlider = UiWith<sky::Slider>("Speed", w);
        weapons->DefenceIgnorenceText = UiWith<sky::Text>("Ignore", w);
        weapons->DamageTypeText = UiWith<sky::Text>("DamageType", w);
        // The ammo text sits inside this row, and the count's icon and label inside the next
        // container, so switching off a container hides what it holds.
        weapons->AmmoTypeContainer = Ui("AmmoRow", w);
        weapons->AmmoTypeText = UiWith<sky::Text>("AmmoType", weapons->AmmoTypeContainer.Get());
        weapons->m_AmmoCount = Ui("AmmoCount", w);
        weapons->m_AmmoIcon = UiWith<sky::Image>("AmmoIcon", weapons->m_AmmoCount.Get());
        weapons->m_AmmoCountLabel = UiWith<sky::Text>("AmmoLabel", weapons->m_AmmoCount.Get());
        Fold(weapons->fold, w);
        vehicles = Panel<ShopInfoPanelVehicle>("Vehicles", ItemsTypes::Vehicle);
        vehicles->m_MaxSpeedSlider = UiWith<sky::Slider>("Speed", vehicles->sceneObject());
        ammo = Panel<ShopInfoPanelAmmo>("Ammo", ItemsTypes::PatronContainer);
        ammo->AmmoTypeText = UiWith<sky::Text>("AmmoType", ammo->sceneObject());
        ammo->CurrAmmoAmountText = UiWith<sky::Text>("Amount", ammo->sceneObject());
        power = Panel<ShopInfoPanelPowerUp>("Power", ItemsTypes::PowerUp);
        power->RemainingTimeSlider = UiWith<sky::Slider>("Time", power->sceneObject());
        power->RemainingCooldownSlider = UiWith<sky::Slider>("Rest", power->sceneObject());
        skin = Panel<ShopInfoPanelSkin>("Skin", ItemsTypes::Clothes);
        skin->m_StatViewHolder = sky::RectTransform::Create("Rows", skin->sceneObject());
        // The name of the row template registered in SetUpTestSuite, not an object; the rows are
        // made from it under the holder above.
        skin->m_StatViewPrefab = StatRow;
        skin->m_StatDefenitions = std::make_shared<StatIconList>();
        // Each entry ties a stat to its icon, its label and the range of its bar. Health is listed
        // before Stamina here, while the test's coat has them the other way round, which shows
        // whose order the rows follow.
        skin->m_StatDefenitions->Add(StatIcon{"hp.png", StatsList::Health, "Health", 0.0f, 200.0f});
        skin->m_StatDefenitions->Add(StatIcon{"sta.png", StatsList::Stamina, "Stamina", 10.0f, 50.0f});
        // The fields take prefabs, but these are objects already in the scene. The tests inspect
        // these same pointers, so they rely on the manager showing the objects given and not
        // copies of them.
        manager->DefaultInfoPanelPrefab = def;
        manager->InfoPanelsPrefabs = {weapons, vehicles, ammo, power, skin};
    }

    // Makes a panel under the canvas with the two texts common to the kinds, and leaves it hidden.
    // Whatever Shown() reports later was therefore switched on by the code under test.
    template <class T> T* Panel(const std::string& name, ItemsTypes type) {
        T* panel = UiWith<T>(name, canvas);
        panel->Type = type;
        panel->ItemName = UiWith<sky::Text>("Name", panel->sceneObject());
        panel->Description = UiWith<sky::Text>("Description", panel->sceneObject());
        panel->sceneObject()->SetActive(false);
        return panel;
    }
    // Gives a panel's fold-out block the group whose alpha it animates and its arrow object; used
    // for the default and the weapon panel.
    static void Fold(FoldOutBlock& fold, sky::SceneObject* panel) {
        fold.m_FullInfoPanel = UiWith<sky::CanvasGroup>("Full", panel);
        fold.m_Arrow = Ui("Arrow", panel);
    }
    GameItemWeapon* Gun(const std::string& name, int id, const char* weapon) {
        auto* gun = Add<GameItemWeapon>(name, id);
        gun->Type = ItemsTypes::Weapon;
        // The weapon is given by template name, so the item's damage, delay and ammo come from the
        // builder registered under that name.
        gun->Weapon = weapon;
        gun->ShopVariables.ItemIcon = name + ".png";
        return gun;
    }
    // Lists the panels that are themselves switched on, in a fixed order. Comparing the whole list
    // checks two things at once: the expected panel is on and the others are off.
    std::vector<ShopInfoPanel*> Shown() const {
        std::vector<ShopInfoPanel*> shown;
        for (ShopInfoPanel* p :
             std::initializer_list<ShopInfoPanel*>{def, weapons, vehicles, ammo, power, skin})
            if (p->sceneObject()->activeSelf()) shown.push_back(p);
        return shown;
    }

    sky::SceneObject* canvas = nullptr;
    ShopInfoPanelManager* manager = nullptr;
    ShopInfoPanelDefault* def = nullptr;
    ShopInfoPanelWeapons* weapons = nullptr;
    ShopInfoPanelVehicle* vehicles = nullptr;
    ShopInfoPanelAmmo* ammo = nullptr;
    ShopInfoPanelPowerUp* power = nullptr;
    ShopInfoPanelSkin* skin = nullptr;
};

TEST_F(InfoPanelTest, OnePanelPerKindIsShownAndANewItemCollapsesItsBlock) {
    GameItemWeapon* heavy = Gun("Heavy", 1, HeavyGun);
    auto* car = Add<GameItemVehicle>("Car", 2);
    car->Type = ItemsTypes::Vehicle;
    GameItemWeapon* pistol = Gun("Pistol", 3, PistolGun);
    GameItem* pack = Add("Starter pack", 4);
    pack->Type = ItemsTypes::Pack;
    pack->ShopVariables.ItemIcon = "pack.png";
    StartShop();
    manager->Init();
    // Before an item has been chosen, Init leaves the default panel on show.
    EXPECT_EQ(Shown(), std::vector<ShopInfoPanel*>{def});

    manager->ShowItemInfo(heavy, true);
    EXPECT_EQ(Shown(), std::vector<ShopInfoPanel*>{weapons});
    weapons->ShowFullInfoToggle();
    // The toggle starts an animation, so a frame has to pass before the block has an alpha above
    // zero.
    engine->Frame(0.5f);
    EXPECT_GT(weapons->fold.m_FullInfoPanel->alpha(), 0.0f);
    // Going to the vehicle hides the weapon panel, so the pistol below makes it appear anew
    // instead of refilling a panel already on show.
    manager->ShowItemInfo(car, true);
    EXPECT_EQ(Shown(), std::vector<ShopInfoPanel*>{vehicles});
    manager->ShowItemInfo(pistol, true);
    EXPECT_EQ(Shown(), std::vector<ShopInfoPanel*>{weapons});
    EXPECT_FALSE(weapons->fold.m_ExpandFullInfo);
    // No frame runs between showing the pistol and this check, so the block must be folded at once
    // and not eased shut.
    EXPECT_FLOAT_EQ(weapons->fold.m_FullInfoPanel->alpha(), 0.0f); // shown again: starts folded

    manager->ShowItemInfo(pack, true); // no panel of its own
    EXPECT_EQ(Shown(), std::vector<ShopInfoPanel*>{def});
    EXPECT_EQ(def->ItemName->text, "STARTER PACK");
    EXPECT_EQ(def->m_Icon->sprite, "pack.png");
    // Upper-casing covers markup tags as well as text, and Cyrillic too. The letter ё is a case of
    // its own, since it lies outside the continuous а to я range in Unicode.
    EXPECT_EQ(ToUpperText("Щит <b>ёж</b>"), "ЩИТ <B>ЁЖ</B>");
}

TEST_F(InfoPanelTest, WeaponBarsAreCappedAndEaseInRealTimeWhilePaused) {
    GameItemWeapon* heavy = Gun("Heavy", 1, HeavyGun);
    GameItemWeapon* silent = Gun("Silent", 2, NoDelayGun);
    StartShop();
    manager->Init();
    // The heavy gun's 500 damage is over the limit, so the largest damage among the items stops at
    // the cap. The bar checks below build on this, hence the assertion.
    ASSERT_FLOAT_EQ(GameItemWeapon::maxDamage(), GameItemWeapon::DamageLimit);

    manager->ShowItemInfo(heavy, true);
    EXPECT_FLOAT_EQ(weapons->DamageSlider->maxValue(), GameItemWeapon::DamageLimit);
    EXPECT_FLOAT_EQ(weapons->damage, GameItemWeapon::DamageLimit); // a full bar, never past it
    EXPECT_FLOAT_EQ(weapons->AttackSpeedSlider->maxValue(), 1.0f / GameItemWeapon::minAttackDelay());
    // Speed is the inverse of the delay: 1 / 0.5 = 2. The top of the bar is found the same way,
    // from the shortest delay.
    EXPECT_FLOAT_EQ(weapons->attackSpeed, 2.0f);
    // The fraction 0.25 becomes 25%, and the finished string is upper-cased as a whole, colour tag
    // included.
    EXPECT_EQ(weapons->DefenceIgnorenceText->text, "DEFENCE IGNORENCE: <COLOR=ORANGE>25%</COLOR>");
    EXPECT_EQ(weapons->DamageTypeText->text, "DAMAGE TYPE: <COLOR=ORANGE>BULLET</COLOR>");
    EXPECT_EQ(weapons->m_Icon->sprite, "Heavy.png");
    // A weapon with ammo type None hides both the type row and the count, not just their texts.
    EXPECT_FALSE(weapons->AmmoTypeContainer->activeSelf());
    EXPECT_FALSE(weapons->m_AmmoCount->activeSelf());

    // With the scale at zero, game time stands still, so any movement of the bar must come from
    // real time. The scale is put back straight after the frame so that the rest of the test runs
    // normally.
    sky::Time::SetTimeScale(0.0f);
    engine->Frame(0.1f); // one step of 2 × 0.1 of the way
    sky::Time::SetTimeScale(1.0f);
    // The bar starts empty and covers a fifth of the distance to its target: 0 + 0.2 × the limit.
    EXPECT_NEAR(weapons->DamageSlider->value(), 0.2f * GameItemWeapon::DamageLimit, 1e-3f);

    manager->ShowItemInfo(silent, true); // no attack delay: an empty bar, not an infinite one
    // The inverse of a zero delay would be infinite, so the target speed is set to zero instead.
    EXPECT_FLOAT_EQ(weapons->attackSpeed, 0.0f);
    engine->Frame(0.1f);
    // Checked after a frame because easing towards an infinite target would spoil the slider's
    // value only once it moves.
    EXPECT_TRUE(std::isfinite(weapons->AttackSpeedSlider->value()));
}

TEST_F(InfoPanelTest, AmmoIsShownFromItsCategoryAndOwnedAmount) {
    GameItemWeapon* pistol = Gun("Pistol", 1, PistolGun);
    GameItem* header = Add("Ammo", 2);
    // The division entry stands for the whole category. Its icon, not that of the rounds, is
    // expected beside the ammo count.
    header->ShopVariables.isDivision = true;
    header->ShopVariables.ItemIcon = "ammo-tab.png";
    // Placed under the header's object, which makes the rounds a child of their category; 100 is
    // the price.
    auto* rounds = Add<GameItemAmmo>("Pistol rounds", 3, 100, header->sceneObject());
    rounds->Type = ItemsTypes::PatronContainer;
    // The same ammo type as the pistol template has, and so the link by which the weapon panel
    // finds these rounds.
    rounds->AmmoType = AmmoTypes::mm9;
    StartShop();
    // The shop's lists: the ammo tab with its one entry.
    auto* tab = sky::SceneObject::Create("AmmoTab")->AddComponent<ShopCategory>();
    tab->GameItem = header;
    auto* entry = sky::SceneObject::Create("RoundsEntry")->AddComponent<ShopItem>();
    entry->GameItem = rounds;
    // The list is filled by hand, since this scene has no shop interface to build it. It can be
    // done only after StartShop, which creates the shop.
    shop->ShopStuff.push_back({ItemsTypes::PatronContainer, {{tab, {entry}}}});
    // 3 is the id of the rounds, so this sets how many of them are owned.
    ShopManager::SetBIValue(3, 12345);
    manager->Init();

    manager->ShowItemInfo(pistol, true);
    EXPECT_TRUE(weapons->AmmoTypeContainer->activeSelf());
    EXPECT_EQ(weapons->AmmoTypeText->text, "AMMOTYPE: <COLOR=ORANGE>MM9</COLOR>");
    ASSERT_TRUE(weapons->m_AmmoCount->activeSelf());
    EXPECT_EQ(weapons->m_AmmoIcon->sprite, "ammo-tab.png");
    // The weapon panel shortens large amounts: 12345 / 1000 = 12.345, shown with two decimals as
    // 12.35K.
    EXPECT_EQ(weapons->m_AmmoCountLabel->text, "12.35K");

    manager->ShowItemInfo(rounds, true);
    EXPECT_EQ(ammo->AmmoTypeText->text, "AMMOTYPE: <COLOR=ORANGE>MM9</COLOR>");
    // The ammo panel writes the same amount in full.
    EXPECT_EQ(ammo->CurrAmmoAmountText->text, "CURRENT AMOUNT: <COLOR=ORANGE>12345</COLOR>");
}

TEST_F(InfoPanelTest, PowerUpTimeBarCoversEveryOwnedUnitAndSkinRowsFollowTheStats) {
    auto* boost = Add<GameItemPowerUp>("Boost", 1);
    boost->Type = ItemsTypes::PowerUp;
    // With a maximum of 0 both gifts below are counted, as the doubled bar shows.
    boost->ShopVariables.MaxAmount = 0;
    auto* coat = Add<GameItemClothes>("Coat", 2);
    coat->Type = ItemsTypes::Clothes;
    // Stamina comes first, against the order of the panel's stat definitions; the rows are
    // expected in this order.
    coat->StatAttributes = {StatAttribute{StatsList::Stamina, 30.0f},
                            StatAttribute{StatsList::Health, 120.0f}};
    StartShop();
    shop->Give(boost, true);
    shop->Give(boost, true);
    manager->Init();

    manager->ShowItemInfo(boost, true);
    // Two units are owned, so the bar's full length is 2 × Duration, while its value is the
    // remaining duration. The cooldown bar is not multiplied.
    EXPECT_FLOAT_EQ(power->RemainingTimeSlider->maxValue(), 2.0f * static_cast<float>(boost->Duration));
    EXPECT_FLOAT_EQ(power->RemainingTimeSlider->value(), static_cast<float>(boost->RemainingDuration));
    EXPECT_FLOAT_EQ(power->RemainingCooldownSlider->maxValue(), static_cast<float>(boost->Cooldawn));

    for (int shown = 0; shown < 2; ++shown) { // shown twice: the old rows go
        manager->ShowItemInfo(coat, true);
        engine->Frame(0.1f);
    }
    std::vector<StatView*> rows = skin->m_StatViewHolder->sceneObject()->GetComponentsInChildren<StatView>();
    // Two stats make two rows. Had the second showing added to the first, there would be four; the
    // assertion also guards the indexing below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_StatName->text, "STAMINA");
    EXPECT_EQ(rows[0]->m_Icon->sprite, "sta.png");
    // The ends of the bar come from the stat's definition, 10 to 50 for stamina, and the value
    // from the coat, 30.
    EXPECT_FLOAT_EQ(rows[0]->m_Slider->minValue(), 10.0f);
    // The row's own target value is read, not the slider's, so the check does not depend on how
    // far the bar has moved.
    EXPECT_FLOAT_EQ(rows[0]->sliderValue, 30.0f);
    EXPECT_EQ(rows[1]->m_StatName->text, "HEALTH");
    EXPECT_FLOAT_EQ(rows[1]->m_Slider->maxValue(), 200.0f);
}

// The panels are called directly, without the manager, because the manager would choose a panel by
// type and so keep a wrong item away from them.
TEST_F(InfoPanelTest, AnItemOfTheWrongKindWarnsAndKeepsTheOldFill) {
    GameItem* stray = Add("Stray", 1);
    StartShop();
    struct Case {
        ShopInfoPanel* panel;
        const char* warning;
    };
    const Case cases[] = {
        {ammo, "Пытался показать инфо о патронах для неизвестного типа предмета."},
        {power, "Пытался показать инфо PowerUp'а для неизвестного типа предмета."},
        {skin, "Пытался показать инфо о скине для неизвестного типа предмета."},
        {weapons, "Пытался показать инфо оружия для неизвестного типа предмета."},
    };
    // A marker: if the weapon panel went on filling after its warning, this text would be
    // replaced.
    weapons->DamageTypeText->text = "old";
    for (const Case& c : cases) {
        // Cleared for each case, so the last entry read below was written by this panel and not by
        // the one before.
        log->Clear();
        c.panel->ShowInfo(stray);
        // The name is filled even for an item of the wrong class; what is skipped is the part that
        // belongs to the kind.
        EXPECT_EQ(c.panel->ItemName->text, "STRAY");
        ASSERT_FALSE(log->entries().empty());
        EXPECT_EQ(log->entries().back().text, c.warning);
    }
    EXPECT_EQ(weapons->DamageTypeText->text, "old");
}

TEST_F(InfoPanelTest, RequirementStripNamesWhatIsMissingAndSlidesIn) {
    StartShop();
    auto* strip = UiWith<ShopInfoRequirementPanel>("Requirement", canvas);
    strip->m_CanvasPanel = strip->sceneObject()->AddComponent<sky::CanvasGroup>();
    strip->m_Panel = Ui("Slide", strip->sceneObject());
    strip->m_SeparatorObject = Ui("Separator", strip->sceneObject());
    strip->m_VIPObject = Ui("Vip", strip->sceneObject());
    strip->m_VIPText = UiWith<sky::Text>("VipText", strip->m_VIPObject.Get());
    strip->m_LvlObject = Ui("Lvl", strip->sceneObject());
    strip->m_LvlText = UiWith<sky::Text>("LvlText", strip->m_LvlObject.Get());
    // The player stays at VIP 1 and level 5 for the whole test; the cases vary what the item asks
    // for.
    PlayerInfoManager::SetVipLevel(1);
    PlayerInfoManager::SetLevel(5);

    // Added after the shop has started, which is enough here because the item is handed straight
    // to the strip.
    GameItem* item = Add("Locked", 1);
    struct Case {
        int vip, level;
        bool owned, vipLow, levelLow, separator;
    };
    // In 2/6 both requirements are unmet, so the separator stands between them. In 2/5 the level
    // is exactly met and counts as enough, leaving the VIP part alone. In 3/9 both are unmet, but
    // an owned item asks for nothing.
    const Case cases[] = {
        {2, 6, false, true, true, true},   {2, 5, false, true, false, false},
        {1, 9, false, false, true, false}, {1, 5, false, false, false, false},
        {3, 9, true, false, false, false},
    };
    for (const Case& c : cases) {
        item->ShopVariables.VipLvl = c.vip;
        item->ShopVariables.playerLvl = c.level;
        strip->ShowItemRequirement(item, c.owned);
        SCOPED_TRACE(testing::Message() << c.vip << "/" << c.level << (c.owned ? " owned" : ""));
        EXPECT_EQ(strip->vipLow, c.vipLow);
        EXPECT_EQ(strip->levelLow, c.levelLow);
        EXPECT_EQ(strip->m_State == ShopInfoRequirementPanel::AnimationState::SHOW, c.vipLow || c.levelLow);
        // For an owned item the flags and the hiding state are what count; the state of the
        // separate objects is left open.
        if (c.owned) continue;
        EXPECT_EQ(strip->m_VIPObject->activeSelf(), c.vipLow);
        EXPECT_EQ(strip->m_LvlObject->activeSelf(), c.levelLow);
        EXPECT_EQ(strip->m_SeparatorObject->activeSelf(), c.separator);
    }
    // The last case was an owned item, so the strip is on its way out; this unmet pair makes it
    // slide in again.
    item->ShopVariables.VipLvl = 4;
    item->ShopVariables.playerLvl = 12;
    strip->ShowItemRequirement(item, false);
    EXPECT_EQ(strip->m_VIPText->text, "VIP - 4");
    EXPECT_EQ(strip->m_LvlText->text, "LVL - 12");

    sky::Time::SetTimeScale(0.0f);
    engine->Frame(0.25f);
    sky::Time::SetTimeScale(1.0f);
    // A quarter of a second of real time gives alpha 0.25 while game time is stopped. The strip
    // already takes clicks at this point, before it is fully visible.
    EXPECT_NEAR(strip->m_CanvasPanel->alpha(), 0.25f, 1e-4f);
    EXPECT_TRUE(strip->m_CanvasPanel->blocksRaycasts);
    EXPECT_NEAR(strip->m_Panel->transform().localPosition().y, 37.5f, 1e-3f);
    strip->ShowItemRequirement(item, true);
    // Half a second is longer than the fade needs from 0.25, so the alpha has to stop at zero and
    // not go below.
    engine->Frame(0.5f);
    EXPECT_FLOAT_EQ(strip->m_CanvasPanel->alpha(), 0.0f);
    EXPECT_FALSE(strip->m_CanvasPanel->blocksRaycasts);
}

} // namespace
} // namespace itemstest

// Power-ups: the running time counted down in 3-second steps of game time and stored at each, the pause
// while the shop screen is open, the rest after each stop, the refill on selection, the stored timing
// after a restart, and the HUD's timers.

#include "ItemsFixture.h"

#include "content/Content.h"
#include "content/items/PowerUpTimers.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/Widgets.h"
#include "foundation/PoolManager.h"
#include "frontend/UIDescriptor.h"
#include "items/GameItemPowerUp.h"
#include "items/PowerUpTimeStatusPanel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

#include <chrono>

namespace itemstest {
namespace {

constexpr int kId = 42;
constexpr int64_t kTicks = TimeManager::TicksPerSecond;

class PowerUpTest : public ItemsTest {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        ItemsTest::SetUp();
        // A clock the test moves on.
        start = sky::WallClock::FromLocal(2024, 3, 15, 12, 0, 0);
        sky::WallClock::SetSource([this] { return start + std::chrono::seconds(clockSeconds); });
        AddPowerUp();
    }
    void Restart() {
        ItemsTest::Restart();
        AddPowerUp();
    }
    void AddPowerUp() {
        boost = Add<GameItemPowerUp>("Boost", kId);
        boost->Type = ItemsTypes::PowerUp;
        boost->ShopVariables.MaxAmount = 0;
        boost->ShopVariables.Description = "Faster for a while";
    }
    // Game time, one physics step per frame.
    void Seconds(float s) {
        for (int i = static_cast<int>(s / 0.02f + 0.5f); i > 0; --i)
            engine->Frame(0.02f);
    }
    static int StoredDuration() { return BaseProfile::GetValue<int32_t>("duration42"); }
    static int64_t StoredCdStart() { return BaseProfile::GetValue<int64_t>("cdStart42"); }

    sky::WallClock::TimePoint start;
    int64_t clockSeconds = 0;
    GameItemPowerUp* boost = nullptr;
};

TEST_F(PowerUpTest, RunningTimeCountsDownInStoredStepsOfThreeSecondsThenTheRestBegins) {
    StartShop();
    shop->Give(boost, true);
    EXPECT_FALSE(boost->isActive); // bought, not switched on
    EXPECT_EQ(StoredDuration(), 60);
    EXPECT_EQ(StoredCdStart(), TimeManager::Now() - 600 * kTicks); // as if a rest had just ended
    EXPECT_TRUE(ShopManager::ItemAvailableForEquip(boost));

    shop->Equip(boost, true);
    ASSERT_TRUE(boost->isActive);
    Seconds(2.9f);
    EXPECT_EQ(StoredDuration(), 60);
    Seconds(0.2f);
    EXPECT_EQ(StoredDuration(), 57);
    Seconds(3.0f);
    EXPECT_EQ(StoredDuration(), 54);
    EXPECT_EQ(boost->RemainingDuration, 54);
    clockSeconds = 100;
    Seconds(55.0f);
    EXPECT_FALSE(boost->isActive);
    EXPECT_EQ(StoredDuration(), 0);
    EXPECT_TRUE(StuffManager::ActivePowerUps.empty());
    EXPECT_EQ(StoredCdStart(), TimeManager::Now());
    EXPECT_TRUE(boost->OnCoolDown());
    EXPECT_FALSE(boost->CanBeEquiped());
    EXPECT_FALSE(ShopManager::ItemAvailableForEquip(boost));
}

TEST_F(PowerUpTest, TheShopScreenOpenHoldsEveryRunningPowerUp) {
    auto* other = Add<GameItemPowerUp>("Shield", 43);
    other->Type = ItemsTypes::PowerUp;
    StartShop();
    for (GameItemPowerUp* p : {boost, other}) {
        shop->Give(p, true);
        shop->Equip(p, false);
    }

    shop->Enable();
    EXPECT_TRUE(boost->Paused);
    Seconds(10.0f);
    EXPECT_EQ(boost->RemainingDuration, 60);
    EXPECT_EQ(other->RemainingDuration, 60);
    EXPECT_EQ(StoredDuration(), 60);
    shop->Disable();
    EXPECT_FALSE(other->Paused);
    Seconds(3.1f);
    EXPECT_EQ(boost->RemainingDuration, 57);
    EXPECT_EQ(other->RemainingDuration, 57);
}

TEST_F(PowerUpTest, AnEarlyStopKeepsTheRestToRunAndAPassedRestRefillsOnSelection) {
    StartShop();
    shop->Give(boost, true);
    shop->Equip(boost, false);
    Seconds(30.5f);
    shop->Equip(boost, false);
    EXPECT_FALSE(boost->isActive);
    EXPECT_EQ(StoredDuration(), 30);
    EXPECT_TRUE(boost->OnCoolDown());
    EXPECT_TRUE(boost->CanBeEquiped()); // time left: it may run again at once

    shop->Equip(boost, false);
    Seconds(29.0f);
    EXPECT_TRUE(boost->isActive);
    Seconds(1.2f);
    EXPECT_FALSE(boost->isActive);

    boost->UpdateItem();
    EXPECT_EQ(boost->RemainingDuration, 0);
    EXPECT_EQ(boost->RemainingCooldawn, 600);
    EXPECT_FALSE(boost->CanBeEquiped());
    clockSeconds = 599;
    boost->UpdateItem();
    EXPECT_EQ(boost->RemainingCooldawn, 1);
    EXPECT_EQ(boost->RemainingDuration, 0);
    clockSeconds = 600;
    boost->UpdateItem();
    EXPECT_EQ(boost->RemainingDuration, 60);
    EXPECT_EQ(StoredDuration(), 60);

    // Each unit owned adds a full run to every refill.
    shop->Give(boost, true);
    EXPECT_EQ(ShopManager::GetBIValue(kId, false), 2);
    EXPECT_EQ(boost->RemainingDuration, 120);
}

TEST_F(PowerUpTest, AfterARestartThePowerUpIsStoppedWithItsStoredTiming) {
    StartShop();
    shop->Give(boost, true);
    shop->Equip(boost, false);
    Seconds(9.1f);
    const int64_t lastStop = TimeManager::Now() - 600 * kTicks;

    Restart();
    StartShop();
    EXPECT_FALSE(boost->isActive);
    boost->UpdateItem(); // as the shop does when it is selected
    EXPECT_EQ(boost->cdStartTime, lastStop);
    // Not resting: a selection refills it, time left or not.
    EXPECT_EQ(boost->RemainingDuration, 60);

    // A power-up owned with no timing stored reads as never started.
    BaseProfile::ClearValue("duration42");
    BaseProfile::ClearValue("cdStart42");
    Restart();
    StartShop();
    EXPECT_NO_THROW(boost->UpdateItem());
    EXPECT_EQ(boost->cdStartTime, 0);
    EXPECT_FALSE(boost->OnCoolDown());
    EXPECT_EQ(boost->RemainingDuration, 60);
    EXPECT_TRUE(boost->CanBeEquiped());

    // Not owned: nothing is read.
    ShopManager::DeleteFromBI(kId, false);
    boost->RemainingDuration = 7;
    boost->UpdateItem();
    EXPECT_EQ(boost->RemainingDuration, 7);
}

class PowerUpTimersTest : public PowerUpTest {
protected:
    void StartHud() {
        sky::SceneObject::Create("Pool")->AddComponent<PoolManager>();
        StartShop();
        sky::SceneObject* canvas = content::Canvas(sky::SceneObject::Create("UI"));
        content::BuildTooltip(canvas);
        content::AddPowerUpTimers(canvas);
        panel = canvas->GetComponentInChildren<PowerUpTimeStatusPanel>();
    }
    PowerUpTimeStatusPanel* panel = nullptr;
};

TEST_F(PowerUpTimersTest, OneTimerPerRunningPowerUpCountingSmoothlyBetweenSteps) {
    auto* other = Add<GameItemPowerUp>("Shield", 43);
    other->Type = ItemsTypes::PowerUp;
    StartHud();
    ASSERT_NE(panel, nullptr);
    auto* fitter = panel->GetComponent<sky::AspectRatioFitter>();
    EXPECT_FALSE(fitter->enabled());
    for (GameItemPowerUp* p : {boost, other})
        shop->Give(p, true);
    boost->RemainingDuration = 150;
    shop->Equip(boost, false);
    shop->Equip(other, false);

    Seconds(2.0f); // the panel looks every 2 s
    ASSERT_EQ(panel->TrackedPowerUps().size(), 2u);
    EXPECT_TRUE(fitter->enabled());
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 2.5f);
    PowerUpTimeStatusItem* timer = panel->StatusOf(boost);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->ShowedImage->sprite, boost->ShopVariables.ItemIcon);
    EXPECT_EQ(timer->TimerText->text, "2m");
    EXPECT_NEAR(timer->remainingTime, 148.0f, 0.05f); // between the steps of 150 and 147

    shop->Equip(other, false);
    Seconds(2.0f);
    EXPECT_EQ(panel->TrackedPowerUps().size(), 1u);
    EXPECT_EQ(panel->StatusOf(other), nullptr);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 1.5f);

    // The text and fill at a few times left (the steps keep the timer within 4 s of the power-up).
    struct Case {
        int left;
        const char* text;
        float fill;
    };
    const Case cases[] = {{45, "45", 0.25f}, {59, "59", 1.0f / 60}, {5, "05", 55.0f / 60}, {0, "00", 1.0f}};
    for (const Case& c : cases) {
        boost->RemainingDuration = c.left;
        timer->remainingTime = static_cast<float>(c.left);
        engine->Frame(0.0f);
        EXPECT_EQ(timer->TimerText->text, c.text) << c.left;
        EXPECT_NEAR(timer->Filler->fillAmount(), c.fill, 1e-4f) << c.left;
    }

    boost->RemainingDuration = 75;
    timer->Init(boost);
    engine->Frame(0.0f);
    EXPECT_EQ(timer->TimerText->text, "1m"); // a timer set up again starts its text afresh
    timer->ShowDescription();
    EXPECT_EQ(UIDescriptor::Instance()->DescriptionText->text, "Faster for a while (01:15)");
}

TEST_F(PowerUpTimersTest, TheRowShowsOnlyAsManyAsAllowedAndOnlyThoseRunningOut) {
    auto* other = Add<GameItemPowerUp>("Shield", 43);
    other->Type = ItemsTypes::PowerUp;
    StartHud();
    panel->MaxShowedItemsCount = 1;
    for (GameItemPowerUp* p : {boost, other}) {
        shop->Give(p, true);
        shop->Equip(p, false);
    }
    Seconds(2.0f);
    ASSERT_EQ(panel->TrackedPowerUps().size(), 1u);
    EXPECT_EQ(panel->TrackedPowerUps()[0].Get(), boost);

    panel->MaxShowedItemsCount = 0;
    panel->MinRemainingDurationToShow = 30;
    shop->Equip(boost, false);
    Seconds(2.0f);
    EXPECT_TRUE(panel->TrackedPowerUps().empty()); // 58 s left is not running out
    EXPECT_FALSE(panel->GetComponent<sky::Image>()->enabled());
    Seconds(29.0f);
    ASSERT_EQ(panel->TrackedPowerUps().size(), 1u);
    EXPECT_EQ(panel->TrackedPowerUps()[0].Get(), other);
}

} // namespace
} // namespace itemstest

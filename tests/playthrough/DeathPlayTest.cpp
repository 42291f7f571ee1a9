// Death and the way back: a fall from high above the street without the hero's landing kills him, the
// death screen types its message over the black, and he stands again at the hospital, its fee paid.

#include "character/PlayerDieManager.h"
#include "character/PlayerInfoManager.h"
#include "platform/ui/Graphic.h"

#include "PlayFixture.h"

#include <string>

namespace {

TEST_F(PlayTest, AFallKillsHimTheDeathScreenShowsAndHeRespawnsAtTheHospitalForItsFee) {
    auto* flight =
        dynamic_cast<GameItemAbility*>(ItemsManager::Instance()->GetItem(content::ItemIds::SuperFly));
    ASSERT_NE(flight, nullptr);
    flight->Enable(); // flight only: no hero's landing
    auto* deaths = sky::FindObjectOfType<PlayerDieManager>();
    ASSERT_NE(deaths, nullptr);
    // A hero with money saved up (the fee is taken from it).
    PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Money, 1000, false);
    const int money = PlayerInfoManager::Money();
    ASSERT_EQ(money, 1000);
    int died = 0, resurrected = 0;
    struct Counter {
        int* n;
        void On(float) { ++*n; }
    } diedCounter{&died}, backCounter{&resurrected};
    deaths->PlayerDiedEvent.Add(&diedCounter, &Counter::On);
    deaths->PlayerResurrectEvent.Add(&backCounter, &Counter::On);

    // Up 35 m over the street north of the crossing, then out of flight.
    StartAt({0, 0, 30}, 0);
    FlyUpTo(35.0f);
    ASSERT_GT(At().y, 35.0f);
    Seconds(1.0f);
    Tap("Fly");
    ASSERT_FALSE(motor->IsSuperFlyingNow());
    for (int i = 0; i < 300 && !hero->Dead; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(hero->Dead);
    EXPECT_EQ(hero->LastDamageType, DamageType::Collision);
    EXPECT_EQ(died, 1);

    // The death screen: the black over the HUD, the message typed out.
    sky::SceneObject* panel = deaths->Links.DeadPanel.Get();
    ASSERT_NE(panel, nullptr);
    Seconds(0.5f);
    EXPECT_TRUE(panel->activeInHierarchy());
    std::string longest;
    for (int i = 0; i < 600 && !Widget("NoButton"); ++i) {
        engine->Frame(kFrame);
        const std::string& shown = deaths->Links.DeadMessageText->text;
        if (shown.size() > longest.size()) longest = shown;
    }
    EXPECT_EQ(longest, deaths->DeadMessage);
    EXPECT_EQ(resurrected, 1);

    // The offer to come back free for watching an ad, declined: the fee is paid.
    ASSERT_NE(Widget("NoButton"), nullptr);
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    Tap("NoButton");
    EXPECT_EQ(PlayerInfoManager::Money(), money - deaths->HospitalRessurectCost);
    for (int i = 0; i < 300 && panel->activeInHierarchy(); ++i)
        engine->Frame(kFrame);
    EXPECT_FALSE(panel->activeInHierarchy());

    // Up again at the hospital, whole, the fee taken.
    EXPECT_FALSE(hero->Dead);
    EXPECT_FLOAT_EQ(hero->Health->Current, hero->Health->Max);
    EXPECT_LT(sky::Vec3::Distance(At(), deaths->HospitalRessurectPoint->transform().position()), 0.05f);
    Seconds(1.0f);
    EXPECT_TRUE(motor->IsGrounded());
    deaths->PlayerDiedEvent.Remove(&diedCounter, &Counter::On);
    deaths->PlayerResurrectEvent.Remove(&backCounter, &Counter::On);
    EXPECT_EQ(Errors(), 0);
}

} // namespace

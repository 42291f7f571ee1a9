/*
 * Tests the offers of help in return for a rewarded video, from the question to the granted help.
 * The manager asks through the yes/no dialog, a yes plays a video through the adverts controller,
 * and the result goes back to the child object of that kind and to the code that asked. Two
 * spacings run side by side: sixty seconds between the manager's answers and thirty between
 * rewarded videos. The waits in the tests therefore have to satisfy both before a new offer can
 * succeed.
 */
#include "AdsFixture.h"

#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "frontend/FreeMoneyManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "quests/QwestTimerManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

using namespace Game::GlobalComponent::HelpfulAds;
using Game::UI::UniversalYesNoPanel;

class HelpfulAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sky::Ads::settings().watchTime = -1.0f;
        controller = MakeController();
        dialog = sky::SceneObject::Create("UniversalYesNoPanel")->AddComponent<UniversalYesNoPanel>();
        sky::SceneObject::Create("PlayerInfoManager")->AddComponent<PlayerInfoManager>();
        auto* o = sky::SceneObject::Create("HelpfullAdsManager");
        // Kept inactive until every child is attached, so that the manager wakes with the full set
        // of helps below it.
        o->SetActive(false);
        manager = o->AddComponent<HelpfullAdsManager>();
        Child<HealingAds>("Heal");
        Child<TimeAds>("Time");
        Child<SecondBreathAds>("Stamina");
        Child<RepairAds>("Repair");
        Child<MoneyAds>("Money");
        // Three children share one class and are told apart by AdsType; ByGems makes the last one
        // pay in gems.
        Child<MoneyAds>("FreeMoney")->AdsType = HelpfullAdsType::FreeMoney;
        auto* gems = Child<MoneyAds>("FreeGems");
        gems->AdsType = HelpfullAdsType::FreeGems;
        gems->ByGems = true;
        gems->AddedMoney = 5;
        Child<AmmoAds>("Ammo");
        Child<RessurectAds>("Ressurect");
        o->SetActive(true);
        StepSeconds(10.0f); // the first rewarded video may play
    }

    template <class T> T* Child(const std::string& name) {
        auto* help = sky::SceneObject::Create(name, manager->sceneObject())->AddComponent<T>();
        help->Message = name + "?";
        return help;
    }

    // Offers `kind`, answers the dialog and, on yes, lets the viewer close the video as told; the answer
    // the asking code got, none while it has none.
    std::optional<bool> Offer(HelpfullAdsType kind, bool yes, bool watched = true) {
        std::optional<bool> answer;
        // The callback writes to a local variable by reference, so the answer has to arrive before
        // this method returns. The four frames below are there for that.
        manager->OfferAssistance(kind, [&answer](bool a) { answer = a; });
        // No dialog means the offer was refused, and the callback has already been given its
        // answer inside the call.
        if (!dialog->IsShown()) return answer;
        if (yes)
            dialog->YesClick();
        else
            dialog->NoClick();
        // Only a yes starts a video, so after a no there is nothing to close.
        if (yes) sky::Ads::CloseShown(watched);
        Step(4);
        return answer;
    }

    UITemplate::AdsController* controller = nullptr;
    UniversalYesNoPanel* dialog = nullptr;
    HelpfullAdsManager* manager = nullptr;
};

// One world holds a target for each help: a hurt player, a damaged car, a running timer and a
// purse. Each check compares with the starting value, for example health 20 + 25 = 45 and car 30 +
// 50 = 80.
TEST_F(HelpfulAdsTest, EachKindGrantsItsHelpWhenTheVideoWasWatched) {
    auto* hero = sky::SceneObject::Create("Hero")->AddComponent<Player>();
    hero->Health->Setup(20.0f, 100.0f);
    sky::SceneObject::Create("PlayerManager")->AddComponent<PlayerManager>()->SetPlayer(hero);
    // The stamina help refills the current body's own stamina.
    CharacterStat& stamina = hero->stats.stamina;
    stamina.Setup(10.0f, 100.0f);
    auto* interactions = sky::SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
    auto* car = sky::SceneObject::Create("Car")->AddComponent<DrivableVehicle>();
    auto* carStatus = sky::SceneObject::Create("Status", car->sceneObject())->AddComponent<VehicleStatus>();
    carStatus->Health->Setup(30.0f, 100.0f);
    interactions->LastDrivableVehicle = car;
    auto* timer = sky::SceneObject::Create("QwestTimerManager")->AddComponent<QwestTimerManager>();
    timer->StartCountdown(60.0f, nullptr);
    timer->SetEnabled(false); // held still: only the added time counts here
    PlayerInfoManager::SetMoney(1000);
    PlayerInfoManager::SetGems(2);

    struct Case {
        HelpfullAdsType kind;
        std::function<bool()> granted;
    };
    // The order matters, since the purse is carried from case to case: 1000 becomes 1300, then
    // 1600, and the gems case also checks that the money has not moved. The last kind changes
    // nothing that could be read here, so only its yes counts.
    const Case cases[] = {
        {HelpfullAdsType::Heal, [&] { return hero->Health->Current == 45.0f; }},
        {HelpfullAdsType::Time, [&] { return timer->currentTimerValue > 60.0f + 14.0f; }},
        {HelpfullAdsType::Stamina, [&] { return stamina.Current == 60.0f; }},
        {HelpfullAdsType::VehicleRepair, [&] { return carStatus->Health->Current == 80.0f; }},
        {HelpfullAdsType::Money, [&] { return PlayerInfoManager::Money() == 1300; }},
        {HelpfullAdsType::FreeMoney, [&] { return PlayerInfoManager::Money() == 1600; }},
        {HelpfullAdsType::FreeGems,
         [&] { return PlayerInfoManager::Gems() == 7 && PlayerInfoManager::Money() == 1600; }},
        {HelpfullAdsType::Ressurect, [] { return true; }},
    };
    for (const Case& c : cases) {
        StepSeconds(60.0f); // past the spacing, and the next video has loaded
        ASSERT_TRUE(manager->IsReady()) << sky::EnumName(c.kind);
        EXPECT_EQ(Offer(c.kind, true), std::optional<bool>(true)) << sky::EnumName(c.kind);
        EXPECT_TRUE(c.granted()) << sky::EnumName(c.kind);
    }
}

TEST_F(HelpfulAdsTest, AnswersStartSixtySecondsOfSpacingAndNoVideoOrASkipGrantsNothing) {
    PlayerInfoManager::SetMoney(0);
    EXPECT_EQ(Offer(HelpfullAdsType::Money, false), std::optional<bool>(false));
    EXPECT_FALSE(manager->IsReady());
    // Refused at once while spacing: no dialog.
    EXPECT_EQ(Offer(HelpfullAdsType::Money, true), std::optional<bool>(false));
    EXPECT_FALSE(dialog->IsShown());
    // Offer itself ran four frames after the no, so this makes 59 s and the next wait completes
    // the sixty.
    StepSeconds(58.0f);
    EXPECT_FALSE(manager->IsReady());
    StepSeconds(1.0f);
    ASSERT_TRUE(manager->IsReady());

    // A skipped video: nothing granted, and the spacing starts again.
    EXPECT_EQ(Offer(HelpfullAdsType::Money, true, false), std::optional<bool>(false));
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    StepSeconds(60.0f);

    // The video went elsewhere before the yes: the asking code hears no at once (a revive is paid).
    std::optional<bool> answer;
    // Written out without Offer, because the video has to be used up between the question and the
    // yes.
    manager->OfferAssistance(HelpfullAdsType::Ressurect, [&answer](bool a) { answer = a; });
    ASSERT_TRUE(dialog->IsShown());
    // Asked for without a callback: it only takes the loaded video and starts the thirty seconds
    // between videos.
    AdsManager::ShowRewardAd({});
    sky::Ads::CloseShown(true);
    dialog->YesClick();
    Step(4);
    EXPECT_EQ(answer, std::optional<bool>(false));
}

TEST_F(HelpfulAdsTest, SecondResultOfOneOfferFindsNoOneWaitingAndAKindWithoutAChildIsAnAuthoringError) {
    PlayerInfoManager::SetMoney(0);
    int answers = 0;
    manager->OfferAssistance(HelpfullAdsType::Money, [&answers](bool) { ++answers; });
    dialog->YesClick();
    sky::Ads::CloseShown(true);
    Step(4);
    // A second result is handed in by hand. The offer was closed by the first one, so the count
    // stays at 1 and the money at 300, not 600.
    HelpfullAdsManager::Callback(manager, AdsResult::Finished);
    Step(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(PlayerInfoManager::Money(), 300);

    // Past the spacing, so that a refusal for being too early cannot hide the missing child.
    StepSeconds(60.0f);
    sky::Destroy(manager->GetAdsByType(HelpfullAdsType::Ammo)->sceneObject());
    sky::Destroy(manager->GetAdsByType(HelpfullAdsType::Ressurect)->sceneObject());
    Step();
    EXPECT_EQ(manager->GetAdsByType(HelpfullAdsType::Ammo), nullptr);
    try {
        manager->OfferAssistance(HelpfullAdsType::Ammo, nullptr);
        // Reached only when the call above did not throw, which would otherwise let the test pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "HelpfullAds for Ammo type not found!");
    }
}

TEST_F(HelpfulAdsTest, FreeMoneyButtonHidesWithinASecondOfAnAnswerAndComesBackWhenAnOfferIsPossible) {
    auto* o = sky::SceneObject::Create("FreeMoney");
    o->SetActive(false);
    auto* freeMoney = o->AddComponent<Game::GlobalComponent::FreeMoneyManagerImproved>();
    auto* buttonObject = sky::SceneObject::Create("MoneyButton", o);
    auto* button = buttonObject->AddComponent<sky::Button>();
    freeMoney->MoneyButton = buttonObject;
    o->SetActive(true);
    // Five frames are 1.25 s, a little more than the second the button may take to follow the
    // manager's state.
    Step(5);
    EXPECT_TRUE(button->interactable());

    freeMoney->ButtonClick();
    // The click switches the button off at once, before the dialog is answered, so a second press
    // cannot ask again.
    EXPECT_FALSE(button->interactable());
    ASSERT_TRUE(dialog->IsShown());
    dialog->NoClick();
    Step(5);
    EXPECT_FALSE(button->interactable());
    // This makes 60.25 s since the no, and the button is still off; the 2 s below reach 62.25 s
    // and leave it time to catch up.
    StepSeconds(59.0f);
    EXPECT_FALSE(button->interactable());
    StepSeconds(2.0f);
    EXPECT_TRUE(button->interactable());

    // With this flag the whole button object is switched off, where before it stayed visible and
    // only refused presses.
    freeMoney->HideOnDeactivate = true;
    freeMoney->ButtonClick();
    EXPECT_FALSE(buttonObject->activeSelf());
    dialog->NoClick();
    StepSeconds(61.0f);
    EXPECT_TRUE(buttonObject->activeSelf());
}

} // namespace

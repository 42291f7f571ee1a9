// The countdown's Time help, the spontaneous quests' draws, branch and rolls, and the discounted offer.

#include "QuestFixture.h"

#include "frontend/HelpfulAds.h"
#include "frontend/HelpfullAdsManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/ShopManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "quests/FightTasks.h"
#include "quests/QuestForBuyItem.h"
#include "quests/QwestMaker.h"
#include "quests/StartSpontaiousQuest.h"

namespace queststest {
namespace {

// Counts the offers the countdown makes instead of showing them.
class CountingHelps : public HelpfullAdsManager {
public:
    int timeOffers = 0;
    // The callback is dropped, so an offer by itself never adds time and the test has to accept
    // the help by hand.
    void OfferAssistance(HelpfullAdsType type, HelpCallback) override {
        if (type == HelpfullAdsType::Time) ++timeOffers;
    }
};

// Items are created under an inactive root and become known to the registry only through Register,
// so a test creates its items first, registers them, and only then looks them up or draws rewards.
class OffersTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        PlayerInfoManager::SetMoney(0);
        items = sky::SceneObject::Create("Items");
        // Stays inactive while items are added, so the registry is first initialised with the
        // complete set beneath it.
        items->SetActive(false);
        registry = items->AddComponent<ItemsManager>();
    }
    // The id is what ownership and lookups go by, so it has to be unique within a test. With
    // `gems` set, the price counts gems instead of money.
    template <class T> T* Item(int id, int price, bool gems = false) {
        auto* item = sky::SceneObject::Create("Item" + std::to_string(id), items)->AddComponent<T>();
        item->ID = id;
        item->ShopVariables.price = price;
        item->ShopVariables.gemPrice = gems;
        return item;
    }
    void Register() {
        items->SetActive(true);
        registry->Init();
    }
    StartSpontaiousQuest* Spontaneous(std::vector<sky::Ref<GameItem>> weapons,
                                      std::vector<sky::Ref<GameItem>> cars) {
        auto* o = sky::SceneObject::Create("Spontaneous");
        // The component is added to an inactive object so that both reward lists are filled before
        // it becomes active and can start.
        o->SetActive(false);
        auto* s = o->AddComponent<StartSpontaiousQuest>();
        s->bunchOfWeaponRewards = std::move(weapons);
        s->bunchOfVehicleRewards = std::move(cars);
        o->SetActive(true);
        return s;
    }
    sky::SceneObject* items = nullptr;
    ItemsManager* registry = nullptr;
};

TEST_F(OffersTest, BelowFiveSecondsTheCountdownOffersTimeEachStepAndTheHelpAddsItsShareAtZeroItFails) {
    auto* helps = sky::SceneObject::Create("Helps")->AddComponent<CountingHelps>();
    StartManager();
    Qwest* rush = Find("Rush");
    ASSERT_TRUE(Enter(rush));
    // One step takes 0.02 s, so the first leads to 5.01, still above the limit. The next three
    // give 4.99, 4.97 and 4.95, each with its own offer.
    timer->currentTimerValue = 5.03f;
    Steps(1); // 5.01: no offer yet
    EXPECT_EQ(helps->timeOffers, 0);
    Steps(3);
    EXPECT_EQ(helps->timeOffers, 3);
    // The display shows whole seconds, cut off rather than rounded: 4.95 is shown as 4.
    EXPECT_EQ(timer->displayedSec, 4.0f);

    // The Time help adds a quarter of the quest's 60 s and says so.
    auto* time =
        sky::SceneObject::Create("TimeHelp")->AddComponent<Game::GlobalComponent::HelpfulAds::TimeAds>();
    time->ProcentTime = 0.25f;
    time->HelpAccepted();
    EXPECT_NEAR(timer->currentTimerValue, 4.95f + 15.0f, 1e-3f);
    const auto lines = LogLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "+15 seconds") != lines.end());

    // Less than one step is left, so the next step uses up the time. The failed quest leaves the
    // active list, the countdown stops, and the quest can be taken again.
    timer->currentTimerValue = 0.01f;
    Steps(1);
    EXPECT_FALSE(Active(rush));
    EXPECT_FALSE(timer->countdown);
    EXPECT_FALSE(manager->TimeQwestActive());
    EXPECT_TRUE(Available(rush));
}

TEST_F(OffersTest, TheRandomPickSkipsOwnedItemsAndNeverPicksTheLastEntryFirst) {
    auto* a = Item<GameItemWeapon>(11, 100);
    auto* b = Item<GameItemWeapon>(12, 100);
    auto* c = Item<GameItemWeapon>(13, 100);
    Register();
    const std::vector<sky::Ref<GameItem>> list{a, b, c};
    // The first draw leaves out the last index: with three entries it yields 0 or 1, and as
    // neither item is owned yet, `c` can't come up. Twenty seeds make a wrong upper bound very
    // likely to show.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        sky::Random::InitState(seed);
        EXPECT_NE(StartSpontaiousQuest::takeRandomItemFromArray(list), c) << "seed " << seed;
    }
    EXPECT_EQ(StartSpontaiousQuest::takeRandomItemFromArray({c}), c); // one entry: index 0
    // A value of 1 marks the item as owned. With 11 and 12 owned, either draw lands on an owned
    // entry, and only the scan that follows can reach `c`.
    ShopManager::SetBIValue(11, 1);
    ShopManager::SetBIValue(12, 1);
    EXPECT_EQ(StartSpontaiousQuest::takeRandomItemFromArray(list), c); // the scan finds the first not owned
    ShopManager::SetBIValue(13, 1);
    EXPECT_EQ(StartSpontaiousQuest::takeRandomItemFromArray(list), nullptr);
    EXPECT_EQ(StartSpontaiousQuest::takeRandomItemFromArray({}), nullptr);
}

TEST_F(OffersTest, TheBranchIsChosenOnceAndAWeaponBranchWithEveryWeaponOwnedStartsNothing) {
    auto* gun = Item<GameItemWeapon>(21, 1800);
    auto* car = Item<GameItemVehicle>(22, 9000);
    Register();
    auto* branchNode = sky::SceneObject::Create("GunDeal")->AddComponent<QuestNodeBuyItem>();
    branchNode->BuyItemReward.rewardIsACarNotAWeapon = false;
    auto* other = sky::SceneObject::Create("CarDeal");

    // Any list length works: one branch is always that branch; none is no branch.
    StartSpontaiousQuest* one = Spontaneous({gun}, {car});
    one->spontaneousQuestBranches = {branchNode->sceneObject()};
    // Start is called by hand so that the branch is chosen again from the list as it stands now,
    // without stepping the engine.
    one->Start();
    EXPECT_EQ(one->spontaneousQuestBranche.Get(), branchNode->sceneObject());
    EXPECT_EQ(one->rewardItemWeapon.Get(), gun);
    EXPECT_EQ(one->rewardItemCar.Get(), car);
    one->spontaneousQuestBranches.clear();
    one->Start();
    EXPECT_EQ(one->spontaneousQuestBranche.Get(), nullptr);
    one->spontaneousQuestBranches = {branchNode->sceneObject(), other};
    one->Start();
    // The index is the running time in whole seconds modulo the number of branches: 7.9 s with two
    // branches gives 7 % 2 = 1. No step lies between Start and this line, so both see the same
    // time.
    const size_t seconds = static_cast<size_t>(sky::Time::time());
    EXPECT_EQ(one->spontaneousQuestBranche.Get(), one->spontaneousQuestBranches[seconds % 2].Get());

    // The weapon branch draws a weapon; with every weapon owned it is cleared.
    one->spontaneousQuestBranche = branchNode->sceneObject();
    ShopManager::SetBIValue(21, 1);
    // The branch was set by hand above, so this result does not hang on which one the clock
    // picked. Gun 21 is the only weapon in the list and now owned, so the draw finds nothing.
    one->RandomiseTheRewards();
    EXPECT_EQ(one->rewardItemWeapon.Get(), nullptr);
    EXPECT_EQ(one->spontaneousQuestBranche.Get(), nullptr);
}

TEST_F(OffersTest, TheOfferPriceIsTheDiscountOfTheShopPriceAndGemPricesBecomeMoney) {
    struct Case {
        bool car;
        int price;
        bool gems;
        float discount;
        int expected;
    };
    // The discount is the share that remains to be paid, not the part taken off: 1800 at 0.3 costs
    // 540. A gem price is also multiplied by a money rate that differs between cars and weapons,
    // so 20 gems at 0.3 become 3000 for a car and 12000 for a weapon.
    const Case cases[] = {
        {true, 20, true, 0.3f, 3000},    // 6 × 500
        {false, 20, true, 0.3f, 12000},  // 6 × 2000
        {false, 1800, false, 0.3f, 540}, //
        {true, 5, false, 0.5f, 2},       // 2.5: halves to even
        {true, 7, false, 0.5f, 4},       // 3.5
    };
    int id = 30;
    for (const Case& c : cases) {
        ++id;
        if (c.car)
            Item<GameItemVehicle>(id, c.price, c.gems);
        else
            Item<GameItemWeapon>(id, c.price, c.gems);
    }
    Register();
    StartSpontaiousQuest* s = Spontaneous({}, {});
    // Both loops count up from 30 in the same way, so case 0 finds item 31 again and case 4 finds
    // item 35.
    id = 30;
    for (const Case& c : cases) {
        GameItem* item = registry->GetItem(++id);
        (c.car ? s->rewardItemCar : s->rewardItemWeapon) = item;
        s->discountValue = c.discount;
        // The offer is given no link to the component; it finds the current reward and discount in
        // the scene by itself. The flag only decides which of the two rewards it takes.
        BuyItemReward offer;
        offer.rewardIsACarNotAWeapon = c.car;
        EXPECT_EQ(offer.takeRewardId(), id);
        offer.UpdatePrice();
        EXPECT_EQ(offer.price, c.expected) << "item " << id;
    }
}

// A buy task listening: buying the offer with exactly its price leaves no money and reports the purchase.
TEST_F(OffersTest, BuyingTheOfferWithExactlyItsPriceSucceedsAndFewerMoneyBuysNothing) {
    auto* gun = Item<GameItemWeapon>(41, 1000);
    Register();
    StartManager(R"([{"Name":"Buy","QwestTitle":"Buy","MMMarkId":-1,"StartPosition":{"x":0.0,"y":0.0,"z":5.0},
      "TasksList":[{"$type":"Game.GlobalComponent.Qwest.BuyGameItemTask","TaskText":"Buy","ItemID":41}]}])");
    StartSpontaiousQuest* s = Spontaneous({gun}, {});
    // Set by hand, because the offer needs a drawn reward and this test does not wait for the
    // component to start and draw one.
    s->rewardItemWeapon = gun;
    ASSERT_TRUE(Enter(Find("Buy")));
    BuyItemReward offer;
    offer.UpdatePrice();
    // The discount is left at its default: 1000 × 0.3 = 300.
    ASSERT_EQ(offer.price, 300);
    // One short of the price: the money stays untouched and no purchase is reported, so the quest
    // remains active.
    PlayerInfoManager::SetMoney(299);
    offer.BuyItem();
    EXPECT_EQ(PlayerInfoManager::Money(), 299);
    EXPECT_TRUE(Active(Find("Buy")));
    PlayerInfoManager::SetMoney(300);
    // The purchase reports item 41, the one the task waits for, and the task is the quest's last,
    // so the quest completes.
    offer.BuyItem();
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_TRUE(Completed("Buy"));
}

// The rolls: every timeBeforQuestRun seconds a draw at most `probability` starts the branch's quests, once.
TEST_F(OffersTest, TheRollStartsTheBranchQuestsOnceAndNeverWhileATimedQuestRuns) {
    // The scene's own spontaneous quests and rolls, with the sample's "Walk" as their one branch.
    auto* branch = sky::SceneObject::Create("Walk");
    StartSpontaiousQuest* s = nullptr;
    // The settings are made in this callback because placing the quests already depends on them:
    // "Walk" must be known as a branch before the manager would put it on the map.
    StartManager(kSampleAsset, [&](GameEventManager& m) {
        s = m.startSpontaniousQuest.Get();
        s->probability = -1.0f; // always
        s->timeBeforQuestRun = 1.0f;
        // The branch object has no quest node; its name is what ties it to the quest "Walk".
        s->spontaneousQuestBranches = {branch};
    });
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(Available(Find("Walk"))); // a branch's quest is not placed
    Steps(1);                              // the components start
    EXPECT_EQ(s->spontaneousQuestBranche.Get(), branch);
    // The reference turns false once the timer component is destroyed, which a raw pointer could
    // not show.
    sky::Ref<questTimer> alive(sky::FindObjectOfType<questTimer>());
    ASSERT_TRUE(alive);

    ASSERT_TRUE(Enter(Find("Rush"))); // timed: the roll waits
    // Sixty steps are 1.2 s, longer than the 1 s between rolls, so a roll falls due here and has
    // to be held back by the timed quest.
    Steps(60);
    EXPECT_FALSE(Active(Find("Walk")));
    EXPECT_TRUE(alive);
    manager->QwestFailed(Find("Rush"));
    timer->EndCountdown();
    // Again 1.2 s, now with no timed quest in the way, so the roll that falls due starts "Walk".
    Steps(60);
    EXPECT_TRUE(Active(Find("Walk")));
    EXPECT_FALSE(alive); // one start per scene
}

} // namespace
} // namespace queststest

/*
 * Pays a table of rewards, each from zeroed counters at a given VIP level, and compares the
 * amounts credited and the log lines added.
 */
#include "QuestFixture.h"

#include "quests/UniversalReward.h"

namespace queststest {
namespace {

class RewardTest : public QuestTest {};

TEST_F(RewardTest, MoneyGemsAndExperienceArePaidWithTheirLogLines) {
    struct Case {
        int vip;
        UniversalReward reward;
        int money, gems, experience;
        std::vector<std::string> lines;
    };
    auto reward = [](int money, bool gems, int experience) {
        UniversalReward r;
        r.MoneyReward = money;
        r.RewardInGems = gems;
        r.ExperienceReward = experience;
        return r;
    };
    // At VIP level 1 money gains a tenth and experience a fifth: 100 pays 110, and 50 pays 60. The
    // line shows the exact bonus while the counter holds whole numbers, so 15 is shown with 1.5
    // but pays 16.
    const Case cases[] = {
        {0, reward(100, false, 0), 100, 0, 0, {"100 money"}},
        // The bonus is shown after the amount and paid through the counter's VIP rule.
        {1, reward(100, false, 0), 110, 0, 0, {"100 + 10 money"}},
        {1, reward(15, false, 0), 16, 0, 0, {"15 + 1.5 money"}},
        // Gems are paid exactly, at any VIP level.
        {3, reward(10, true, 0), 0, 10, 0, {"+10 Gems"}},
        {1, reward(0, false, 50), 0, 0, 60, {"+50 + 10 EXP"}},
        {0, UniversalReward{}, 0, 0, 0, {}},
    };
    messages->sceneObject()->SetActive(false); // lines stay queued where the test reads them
    for (const Case& c : cases) {
        PlayerInfoManager::SetMoney(0);
        PlayerInfoManager::SetGems(0);
        PlayerInfoManager::SetExperience(0);
        PlayerInfoManager::SetVipLevel(c.vip);
        // Lines of earlier cases stay in the log, so those up to this count are cut off before
        // comparing.
        const size_t before = LogLines().size();
        c.reward.GiveReward();
        auto lines = LogLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
        EXPECT_EQ(PlayerInfoManager::Money(), c.money);
        EXPECT_EQ(PlayerInfoManager::Gems(), c.gems);
        EXPECT_EQ(PlayerInfoManager::Experience(), c.experience);
        EXPECT_EQ(lines, c.lines);
        // An empty `lines` also states that the reward has nothing to give.
        EXPECT_EQ(c.reward.IsHaveReward(), !c.lines.empty());
    }
}

} // namespace
} // namespace queststest

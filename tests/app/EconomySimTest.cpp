// EconomySimTest.cpp -- the economy simulation's verdicts on a list of days: when a run without a win counts
// as a stuck player, and what each coin pack buys at a set of prices.
#include "app/EconomySim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Days whose balances add up (each day earns what it spends), so that only the runs without a win differ.
std::vector<EconomyDay> Days(const std::vector<int>& streakHearts) {
    std::vector<EconomyDay> days;
    for (size_t i = 0; i < streakHearts.size(); ++i) {
        EconomyDay& d = days.emplace_back();
        d.day = static_cast<int>(i) + 1;
        d.plays = 18;
        d.won = 18 - std::min(18, streakHearts[i]);
        d.lost = d.plays - d.won;
        d.coinsEarned = 100.0f;
        d.spentBoosters = 100.0f;
        d.coinsEnd = d.coinsMin = 1000.0f;
        d.heartsEnd = d.heartsMax = 5;
        d.streakPlays = d.streakHearts = streakHearts[i];
    }
    return days;
}

bool Stuck(const std::vector<std::string>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const std::string& p) { return p.find("stuck") != std::string::npos; });
}

}  // namespace

TEST(EconomySim, ARunWithoutAWinTakesARefillForEveryFullBarBeyondTheFirst) {
    struct Case {
        int hearts, maxLive, refills;
    };
    for (const Case& c : std::vector<Case>{{0, 5, 0},
                                           {5, 5, 0},
                                           {6, 5, 1},
                                           {10, 5, 1},
                                           {11, 5, 2},
                                           {20, 5, 3},
                                           {7, 3, 2},
                                           {4, 0, 3}})  // no hearts a bar counts as one
        EXPECT_EQ(EconomySim::RefillsIn(c.hearts, c.maxLive), c.refills)
            << c.hearts << " hearts, " << c.maxLive << " a bar";
}

TEST(EconomySim, APlayerHeldUpForMoreThanOneHeartRefillIsStuck) {
    // Ten hearts lost in a row is a full bar and one refill: held up, not stuck.
    EXPECT_TRUE(EconomySim::Check(Days({0, 4, 10, 2}), 4, 1000.0f, 5).empty());
    // Eleven needs a second refill before the win; the day is named.
    const std::vector<std::string> problems = EconomySim::Check(Days({0, 11, 3}), 3, 1000.0f, 5);
    ASSERT_TRUE(Stuck(problems));
    EXPECT_NE(problems.front().find("day 2"), std::string::npos) << problems.front();
    // The bar is the heart keeper's: with three hearts a bar, seven lost in a row already take two refills.
    EXPECT_TRUE(Stuck(EconomySim::Check(Days({7}), 1, 1000.0f, 3)));
}

TEST(EconomySim, EachCoinPackIsCountedInWhatItsCoinsBuy) {
    std::vector<EconomyDay> days = Days({0, 0});
    days[0].spentContinues = 500.0f;  // the run spends 100 + 500 + 100 = 700 coins in two days: 350 a day
    days[0].coinsEarned = 600.0f;
    const std::vector<PackValue> packs = EconomySim::PackValues(days, {20.0f, 25.0f, 30.0f}, 900.0f);

    // Only the packs that give coins alone: no bundle with boosters, hearts or ad removal.
    std::vector<std::string> ids;
    for (const PackValue& p : packs) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"hookle_1kgold", "hookle_specialgoldpack", "hookle_5kgold",
                                             "hookle_10kgold", "hookle_25kgold", "hookle_50kgold",
                                             "hookle_100kgold"}));
    const PackValue& small = packs.front();
    EXPECT_FLOAT_EQ(small.coins, 1000.0f);
    EXPECT_FLOAT_EQ(small.dollars, 1.99f);
    EXPECT_FLOAT_EQ(small.freezes, 50.0f);
    EXPECT_FLOAT_EQ(small.magnets, 40.0f);
    EXPECT_FLOAT_EQ(small.ghosts, 33.0f);  // whole uses only
    EXPECT_FLOAT_EQ(small.moveContinues, 2.0f);
    EXPECT_FLOAT_EQ(small.heartRefills, 1.0f);
    EXPECT_NEAR(small.days, 1000.0f / 350.0f, 1e-3);

    // A run that spent nothing has no days to measure by, and a missing price buys nothing.
    std::vector<EconomyDay> none = Days({0});
    none[0].coinsEarned = none[0].spentBoosters = 0.0f;
    const std::vector<PackValue> idle = EconomySim::PackValues(none, {20.0f}, 900.0f);
    ASSERT_FALSE(idle.empty());
    EXPECT_FLOAT_EQ(idle.front().days, 0.0f);
    EXPECT_FLOAT_EQ(idle.front().ghosts, 0.0f);
    const std::string table = EconomySim::PackTable(idle);
    EXPECT_NE(table.find("| hookle_1kgold | 1.99 | 1000 | 0 | 0 | 50 | 2 | 1 | - |"), std::string::npos)
        << table;
}

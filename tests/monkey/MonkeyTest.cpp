// MonkeyTest.cpp -- the random player let loose on the whole game: a run from a fresh seed (printed;
// HOOKLE_MONKEY_SEED replays it, HOOKLE_MONKEY_MINUTES sets its simulated minutes), the seeds that once found
// a fault, kept as fixed runs, and the referee shown to catch the faults it is there for (each planted
// behind the game's back in the middle of a run).
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "common/TempDir.h"
#include "data/SavedKeys.h"
#include "monkey/Monkey.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "progression/HeartSystem.h"
#include "screens/UIManager.h"

namespace {

constexpr double kDefaultMinutes = 2.0;
constexpr unsigned long kDefaultRuns = 4;

std::optional<unsigned long> Whole(const char* name) {
    const char* set = std::getenv(name);
    if (!set || *set == '\0') return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(set, &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

double Minutes(double fallback) {
    const char* set = std::getenv("HOOKLE_MONKEY_MINUTES");
    if (!set || *set == '\0') return fallback;
    char* end = nullptr;
    const double value = std::strtod(set, &end);
    return *end == '\0' && value > 0 && value < 100000 ? value : fallback;
}

MonkeyResult Play(std::uint32_t seed, double minutes, std::function<void(int)> meddle = {}) {
    TempDir dir;
    Monkey monkey({.seed = seed,
                   .minutes = minutes,
                   .storePath = dir.File("store.db"),
                   .trace = Whole("HOOKLE_MONKEY_TRACE").value_or(0) != 0,
                   .meddle = std::move(meddle)});
    return monkey.Run();
}

// Several runs from consecutive seeds, each from its own start (level, coins, hearts): a fresh base seed
// each time unless HOOKLE_MONKEY_SEED names one. HOOKLE_MONKEY_RUNS and HOOKLE_MONKEY_MINUTES (per run) make
// the long run; a failing run is replayed alone with its own seed and HOOKLE_MONKEY_RUNS=1.
TEST(MonkeyTest, RandomPlayKeepsEveryRule) {
    const auto base =
        static_cast<std::uint32_t>(Whole("HOOKLE_MONKEY_SEED").value_or(std::random_device{}()));
    const double minutes = Minutes(kDefaultMinutes);
    const auto runs = static_cast<int>(
        std::clamp<unsigned long>(Whole("HOOKLE_MONKEY_RUNS").value_or(kDefaultRuns), 1, 100000));
    std::cout << fmt::format(
                     "monkey seeds from {} (HOOKLE_MONKEY_SEED={} replays them): {} run(s) of {} simulated "
                     "minutes\n",
                     base, base, runs, minutes)
              << std::flush;
    RecordProperty("seed", std::to_string(base));
    int actions = 0;
    double seconds = 0;
    for (int run = 0; run < runs; ++run) {
        const std::uint32_t seed = base + static_cast<std::uint32_t>(run);
        const MonkeyResult result = Play(seed, minutes);
        std::cout << result.Summary(seed) << std::flush;
        actions += result.actions;
        seconds += result.simulatedSeconds;
        ASSERT_TRUE(result.violations.empty())
            << result.Summary(seed)
            << fmt::format("replay: HOOKLE_MONKEY_SEED={} HOOKLE_MONKEY_RUNS=1 HOOKLE_MONKEY_MINUTES={}\n",
                           seed, minutes);
        EXPECT_GE(result.simulatedSeconds, minutes * 60.0 - 1.0);
    }
    std::cout << fmt::format("monkey: {} run(s), {:.1f} simulated minutes, {} actions, every rule kept\n",
                             runs, seconds / 60.0, actions);
}

// ---- Seeds that once found a fault ----------------------------------------------------------------------

// Each kept with the fault it found, now fixed: the same seed plays the same run while the game and the
// monkey stay as they were; a change to either plays another run from it, still a run that must keep
// every rule.
struct KeptSeed {
    std::uint32_t seed;
    double minutes;
    const char* found;
};

TEST(MonkeyTest, KeptSeedsKeepEveryRule) {
    const KeptSeed kept[] = {
        {10, 1.0, "the last free Ghost booster reported a coin transaction of its price, no coin moved"},
        {13, 1.0, "the last free Ghost booster reported a coin transaction of its price, no coin moved"},
        {6053, 3.0,
         "the coin shop closed over the win panel restarted the level's clock: the time ran out and "
         "the fail panel opened over the won level"},
        {6081, 3.0, "the same, the shop opened from the level's coin button after the last piece"},
    };
    for (const KeptSeed& k : kept) {
        SCOPED_TRACE(fmt::format("seed {}: {}", k.seed, k.found));
        const MonkeyResult result = Play(k.seed, k.minutes);
        EXPECT_TRUE(result.violations.empty()) << result.Summary(k.seed);
    }
}

// ---- The referee catches what it is there for ---------------------------------------------------------

// A fault planted once, behind the game's back, at the first action from kPlantAt where it can be, and the
// words the referee's line must hold.
struct Plant {
    const char* name;
    std::function<bool()> plant;  // false: not possible now, try at the next action
    const char* caught;
};

constexpr int kPlantAt = 30;
// A run that starts short of hearts and meets a level and the map early.
constexpr std::uint32_t kPlantSeed = 2;

DeviceStore& Store() {
    return Engine::current->store();
}

// Writes `sql` into the store's file through a connection of its own, as another program could.
bool WriteFile(const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(Store().Path().c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<Plant> Plants() {
    return {
        {"coins from nowhere",
         [] {
             SavedKeys::Player_Money.Set(SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney) + 500.0f);
             return true;
         },
         "which no known grant or spend explains"},
        {"coins below zero",
         [] {
             Store().SetFloat("Player_Money", -10.0f);
             return true;
         },
         "coins are -10"},
        {"hearts past the maximum and the watched one",
         [] {
             HeartSystem* hearts = HeartSystem::instance;
             if (!hearts) return false;
             hearts->healthCount = hearts->liveSettings.maxLive + 2;
             SavedKeys::Health_Count.Set(hearts->healthCount);
             return true;
         },
         "outside 0 to"},
        {"a heart back without time, video or refill",
         [] {
             HeartSystem* hearts = HeartSystem::instance;
             if (!hearts || hearts->healthCount >= hearts->liveSettings.maxLive || hearts->timer < 60.0f)
                 return false;
             hearts->healthCount += 1;
             SavedKeys::Health_Count.Set(hearts->healthCount);
             return true;
         },
         "hearts rose"},
        {"a level skipped",
         [] {
             SavedKeys::LEVEL.Set(SavedKeys::LEVEL.Get() + 1);
             return true;
         },
         "\"LEVEL\" moved"},
        {"a purchase granted that the store never delivered",
         [] {
             Store().SetString("IAP_GrantedTransactions", R"(["local-999999"])");
             return true;
         },
         "never delivered"},
        {"both panels open",
         [] {
             UIManager* ui = UIManager::instance;
             if (!ui || !ui->winPanel || !ui->failPanel) return false;
             ui->winPanel->SetActive(true);
             ui->failPanel->SetActive(true);
             return true;
         },
         "both open"},
        {"the store file changed under the game",
         [] { return WriteFile("UPDATE kv SET value = 777 WHERE key = 'LEVEL'"); },
         "the store file holds \"LEVEL\" = 777"},
    };
}

TEST(MonkeyTest, TheRefereeCatchesEachPlantedFault) {
    for (const Plant& p : Plants()) {
        SCOPED_TRACE(p.name);
        bool planted = false;
        const MonkeyResult result = Play(kPlantSeed, 2.0, [&](int action) {
            if (!planted && action >= kPlantAt) planted = p.plant();
        });
        ASSERT_TRUE(planted) << "the run never reached a state to plant the fault in";
        ASSERT_FALSE(result.violations.empty()) << "the planted fault went unnoticed:\n"
                                                << result.Summary(kPlantSeed);
        std::string lines;
        for (const std::string& v : result.violations) lines += v + "\n";
        EXPECT_NE(lines.find(p.caught), std::string::npos) << lines;
    }
}

}  // namespace

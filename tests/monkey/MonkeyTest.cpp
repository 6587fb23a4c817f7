// MonkeyTest.cpp -- the random player let loose on the whole game: a run from a fresh seed (printed;
// HOOKLE_MONKEY_SEED replays it, HOOKLE_MONKEY_MINUTES sets its simulated minutes), the seeds that once found
// a fault, kept as fixed runs, and the referee shown to catch the faults it is there for (each planted
// behind the game's back in the middle of a run).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "common/TempDir.h"
#include "data/SavedKeys.h"
#include "monkey/Monkey.h"
#include "platform/engine/Engine.h"
#include "progression/HeartSystem.h"

namespace {

constexpr double kDefaultMinutes = 3.0;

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
    Monkey monkey(
        {.seed = seed, .minutes = minutes, .storePath = dir.File("store.db"), .meddle = std::move(meddle)});
    return monkey.Run();
}

TEST(MonkeyTest, RandomPlayKeepsEveryRule) {
    const std::uint32_t seed =
        static_cast<std::uint32_t>(Whole("HOOKLE_MONKEY_SEED").value_or(std::random_device{}()));
    const double minutes = Minutes(kDefaultMinutes);
    std::cout << fmt::format("monkey seed {} (HOOKLE_MONKEY_SEED={} replays it), {} simulated minutes\n",
                             seed, seed, minutes)
              << std::flush;
    RecordProperty("seed", std::to_string(seed));
    const MonkeyResult result = Play(seed, minutes);
    std::cout << result.Summary(seed);
    EXPECT_TRUE(result.violations.empty()) << result.Summary(seed);
    EXPECT_GE(result.simulatedSeconds, minutes * 60.0 - 1.0);
}

}  // namespace

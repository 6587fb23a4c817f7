// Generating the shipped content and solving one level: the whole difficulty curve (generate, rate and
// choose levels 13 to 100), the solver and the careless player's forecast on the largest generated level.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "CarelessModel.h"
#include "DifficultyGoal.h"
#include "LevelCurve.h"
#include "LevelSolver.h"
#include "PlayMoves.h"
#include "level/LevelFile.h"

namespace {

void BM_GenerateAndRateTheCurve(benchmark::State& state) {
    for (auto _ : state) {
        int built = 0;
        for (int n = LevelCurve::kFirstGeneratedLevel; n <= LevelCurve::kLastLevel; ++n)
            built += LevelCurve::Build(LevelCurve::Plan(n)).has_value();
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_GenerateAndRateTheCurve)->Unit(benchmark::kSecond)->Iterations(1);

void BM_SolveLevel100(benchmark::State& state) {
    const LevelLoadResult loaded = LevelFile::Load(std::string(HOOKLE_ASSETS_DIR) + "/levels/level_100.json");
    if (!loaded.ok()) {
        state.SkipWithError("level_100.json did not load");
        return;
    }
    state.counters["pieces"] = static_cast<double>(loaded.level->pieces.size());
    for (auto _ : state) benchmark::DoNotOptimize(LevelSolver(*loaded.level).Solve());
}
BENCHMARK(BM_SolveLevel100)->Unit(benchmark::kMicrosecond);

// The careless player's forecast that the staircase test takes for every level: 1000 plays of the largest.
void BM_ForecastLevel100(benchmark::State& state) {
    const LevelLoadResult loaded = LevelFile::Load(std::string(HOOKLE_ASSETS_DIR) + "/levels/level_100.json");
    if (!loaded.ok()) {
        state.SkipWithError("level_100.json did not load");
        return;
    }
    const int pieces = static_cast<int>(loaded.level->pieces.size());
    const int moves = PlayMoves::ForLevel(100, pieces);
    for (auto _ : state)
        benchmark::DoNotOptimize(CarelessModel(*loaded.level).Forecast(moves, DifficultyGoal::kCareless));
}
BENCHMARK(BM_ForecastLevel100)->Unit(benchmark::kMillisecond);

}  // namespace

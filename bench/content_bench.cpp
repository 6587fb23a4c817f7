// Generating the shipped content and solving one level: the whole difficulty curve (generate, rate and
// choose levels 13 to 100) and the solver on the largest generated level.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "LevelCurve.h"
#include "LevelSolver.h"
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

}  // namespace

// Reading and rating levels: the largest shipped level, and long blocking chains such as a level
// generator would rate many times over.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LevelRater.h"
#include "LevelSolver.h"
#include "level/LevelFile.h"

namespace {

std::string ReadLargestLevel() {
    std::ifstream in(std::string(HOOKLE_ASSETS_DIR) + "/levels/level_012.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ParseLargestLevel(benchmark::State& state) {
    const std::string text = ReadLargestLevel();
    for (auto _ : state) benchmark::DoNotOptimize(LevelFile::Parse(text, "level_012.json"));
}
BENCHMARK(BM_ParseLargestLevel);

void BM_RateLargestLevel(benchmark::State& state) {
    const LevelLoadResult loaded = LevelFile::Parse(ReadLargestLevel(), "level_012.json");
    if (!loaded.ok()) {
        state.SkipWithError("level_012.json did not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(LevelRater::Rate(*loaded.level));
}
BENCHMARK(BM_RateLargestLevel);

// N L-shaped pieces in rows of 40 along x, each held by the next one in its row: 40 removal rounds of
// up to N / 40 pieces, the slow case for the round-by-round solver.
LevelFile Chain(int n) {
    LevelFile level;
    for (int i = 0; i < n; ++i) {
        const int x = -LevelFile::kMaxCoordinate + 2 * (i % 40);
        const int y = -LevelFile::kMaxCoordinate + 2 * (i / 40);
        LevelPiece piece;
        piece.cells = {{x, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}};
        piece.direction = SlideDirection::PlusX;
        level.pieces.push_back(piece);
    }
    return level;
}

void BM_SolveBlockingChain(benchmark::State& state) {
    const LevelFile level = Chain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(LevelSolver(level).Solve());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SolveBlockingChain)->Arg(25)->Arg(100)->Arg(400);

}  // namespace

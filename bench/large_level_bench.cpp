// Large levels within the format's limits and past them: a level of many single-cell pieces built as the
// game builds it, started and every piece's path test run once (the physics sync finds each collider's
// body), and the checks of one very long piece (the validator's shape rules and the leading cells).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level/LevelGeometry.h"
#include "level/LevelManager.h"
#include "level/LevelValidator.h"
#include "level/TimeData.h"
#include "level/UProfil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/LevelSceneBuilder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// `count` single-cell pieces filling a cube row by row, all sliding up.
LevelFile SingleCellPieces(int count) {
    LevelFile level;
    const int side = 40;
    for (int i = 0; i < count; ++i) {
        LevelPiece piece;
        piece.cells = {GridCell(i % side - 20, (i / side) % side - 20, i / (side * side) - 20)};
        piece.direction = SlideDirection::PlusY;
        level.pieces.push_back(piece);
    }
    return level;
}

// One piece of `count` face-adjacent cells snaking through the coordinate cube.
LevelPiece Snake(int count) {
    LevelPiece piece;
    piece.direction = SlideDirection::PlusX;
    const int side = 2 * LevelFile::kMaxCoordinate + 1;
    for (int i = 0; i < count; ++i) {
        const int row = i / side, layer = row / side;
        int x = i % side, y = row % side;
        if (row % 2) x = side - 1 - x;    // back along the next row
        if (layer % 2) y = side - 1 - y;  // and back down the next layer
        piece.cells.push_back(GridCell(x, y, layer) - GridCell(LevelFile::kMaxCoordinate));
    }
    return piece;
}

void BM_LoadAndProbeSingleCellPieces(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    TimeData times;
    times.seconds.assign(20, 600.0f);
    const LevelFile level = SingleCellPieces(static_cast<int>(state.range(0)));
    engine.scenes().Register(3, "Level12", [&] { LevelSceneBuilder(level, times, 12).Build(); });
    for (auto _ : state) {
        engine.LoadSceneNow(3);
        engine.Frame(kFrame);  // the start step and the first physics steps
        int blocked = 0;
        for (UProfil* piece : LevelManager::Instance->levelObjects) blocked += piece->RayControl();
        benchmark::DoNotOptimize(blocked);
    }
    state.counters["pieces"] = static_cast<double>(level.pieces.size());
    Log::SetEcho(true);
}
BENCHMARK(BM_LoadAndProbeSingleCellPieces)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CheckOneLongPiece(benchmark::State& state) {
    LevelFile level;
    level.pieces.push_back(Snake(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelValidator::FirstFault(level));
        benchmark::DoNotOptimize(LevelGeometry::LeadingCells(level.pieces[0]));
    }
    state.counters["cells"] = static_cast<double>(level.pieces[0].cells.size());
}
BENCHMARK(BM_CheckOneLongPiece)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

// The heart keeper's costs: one countdown frame while refilling (a subtraction and a label write) and the
// resume computation over a saved date, each on a keeper built as the level scenes build it.
#include <benchmark/benchmark.h>

#include "data/SavedKeys.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "progression/HeartSystem.h"
#include "scenes/HeartPanelBuilder.h"

namespace {

HeartSystem* LoadKeeper(Engine& engine) {
    engine.scenes().Register(3, "Level1", [] { HeartPanelBuilder().Build(); });
    SavedKeys::Health_Count.Set(2);
    SavedKeys::Heart_Timer.Set(1000.0f);
    SavedKeys::Heart_Date.Set(Clock::FormatIso(Clock::UtcNow()));
    engine.LoadSceneNow(3);
    return HeartSystem::instance;
}

// One refill countdown step: the keeper is kept below the maximum with time left.
void BM_HeartCountdownFrame(benchmark::State& state) {
    Clock::Set(*Clock::ParseIso("2026-12-22T12:00:00Z"));
    Engine engine;
    HeartSystem* hearts = LoadKeeper(engine);
    engine.Frame(1.0f / 60.0f);  // the frame time the keeper reads from now on
    for (auto _ : state) {
        hearts->Update();
        if (hearts->timer < 1.0f) hearts->timer = 1000.0f;
        benchmark::ClobberMemory();
    }
    // Still refilling: every step measured was a countdown step.
    state.counters["hearts"] = hearts->healthCount;
    Clock::Reset();
}
BENCHMARK(BM_HeartCountdownFrame);

// The resume computation: reads the saved count and date, parses it and refreshes the panel.
void BM_HeartResume(benchmark::State& state) {
    Clock::Set(*Clock::ParseIso("2026-12-22T12:00:00Z"));
    Engine engine;
    HeartSystem* hearts = LoadKeeper(engine);
    Clock::Advance(4000);
    for (auto _ : state) {
        hearts->CalculateTimeDiff();
        SavedKeys::Health_Count.Set(2);
        benchmark::ClobberMemory();
    }
    Clock::Reset();
}
BENCHMARK(BM_HeartResume);

}  // namespace

// The balancing bot's speed: a fixed set of shipped levels played through the real engine and scenes, as
// `hookle --headless --store :memory: --autoplay` plays them, from a fresh game each time. The counter
// "game_s_per_s" is the game time the engine ran (loads, looking, taps, bounces) per wall-clock second;
// the many seeds of a balance run need it well above 1,000.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/GameScenes.h"

namespace {

// Plays `levels` with the bot of `careless` in a new in-memory game per iteration; the game's set-up and
// tear-down are left out of the timing.
void PlayLevels(benchmark::State& state, const std::vector<int>& levels, double careless) {
    double gameSeconds = 0.0;
    int lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session =
            std::make_unique<GameSession>(GameSession::Options{.storePath = ":memory:"},
                                          std::vector<GameSession::SceneRegistrar>{[](SceneManager& scenes) {
                                              GameScenes::Register(scenes, HOOKLE_ASSETS_DIR);
                                          }});
        Log::SetEcho(false);
        AutoplaySettings settings;
        settings.careless = careless;
        settings.seed = 1;
        settings.modes = Autoplay::LoadModes(HOOKLE_ASSETS_DIR "/level_modes.json");
        std::ostringstream out;
        Autoplay bot(session->engine(), settings, out);
        const double startedAt = session->engine().unscaledTime();
        state.ResumeTiming();

        for (int level : levels) lost += bot.PlayLevel(level).won ? 0 : 1;

        state.PauseTiming();
        gameSeconds += session->engine().unscaledTime() - startedAt;
        session.reset();
        state.ResumeTiming();
    }
    Log::SetEcho(true);
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["lost"] = benchmark::Counter(lost, benchmark::Counter::kAvgIterations);
}

std::vector<int> Range(int first, int last) {
    std::vector<int> levels;
    for (int level = first; level <= last; ++level) levels.push_back(level);
    return levels;
}

// The careful bot over the first hand-made levels and their booster tutorials, and over the largest block.
void BM_CarefulAutoplayLevels1To12(benchmark::State& state) {
    PlayLevels(state, Range(1, 12), 0.0);
}
BENCHMARK(BM_CarefulAutoplayLevels1To12)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CarefulAutoplayLevels91To100(benchmark::State& state) {
    PlayLevels(state, Range(91, 100), 0.0);
}
BENCHMARK(BM_CarefulAutoplayLevels91To100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shipped level, as the careful run that writes docs/balance.csv plays them.
void BM_CarefulAutoplayEveryLevel(benchmark::State& state) {
    PlayLevels(state, Range(1, 100), 0.0);
}
BENCHMARK(BM_CarefulAutoplayEveryLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The careless bot (30 % random taps, seed 1): blocked taps bounce pieces off the cluster, the physics'
// busiest case.
void BM_CarelessAutoplayLevels41To50(benchmark::State& state) {
    PlayLevels(state, Range(41, 50), 0.3);
}
BENCHMARK(BM_CarelessAutoplayLevels41To50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// render_bench.cpp -- the desktop front-end's costs: CPU time to submit one frame of the largest level
// (cluster and UI, without waiting for the GPU), with the cluster's draw calls counted, and the time from
// starting the program to its first drawn frame written out. Needs a display (xvfb-run works).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/DesktopHost.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The regular level with the most cells.
int LargestLevel(Engine& engine) {
    int best = -1;
    size_t bestCells = 0;
    for (int index = 3; engine.scenes().Has(index); ++index) {
        engine.LoadSceneNow(index);
        ClusterRenderer::Batches batches;
        ClusterRenderer::Gather(batches);
        if (batches.cubes.size() > bestCells) best = index, bestCells = batches.cubes.size();
    }
    return best;
}

void BM_SubmitLargestLevelFrame(benchmark::State& state) {
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    Engine engine;
    GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    const int level = LargestLevel(engine);
    if (level < 0) return state.SkipWithError("no level registered");
    std::string error;
    auto host = DesktopHost::Open(engine, {.width = 540, .height = 960, .hidden = true}, error);
    if (!host) return state.SkipWithError(error.c_str());
    engine.LoadSceneNow(level);
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) host->Draw(false);
    state.counters["cluster_draw_calls"] = host->cluster().lastDrawCalls();
    state.counters["cubes"] = static_cast<double>(host->cluster().lastBatches().cubes.size());
    state.counters["level"] = level;
}
BENCHMARK(BM_SubmitLargestLevelFrame)->Unit(benchmark::kMillisecond);

// The whole program: start, boot scene, one frame drawn and read back, PNG written, exit.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    const std::string command = std::string("'") + HOOKLE_PROGRAM +
                                "' --screenshot /tmp/hookle_bench_first.png --frames 1 --store :memory: >/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) return state.SkipWithError("the program failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

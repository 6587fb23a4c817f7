// render_bench.cpp -- the desktop front-end's costs: CPU time to submit one frame of the largest level
// (cluster and UI, without waiting for the GPU) standing still, while the cluster turns and while a label
// changes, with the cluster's draw calls counted and our own share of the time (gathering, building
// vertices and UI lists) apart from the whole (which includes the GL driver's work inside the calls; with
// a software GL that is the emulated GPU's vertex work and binning, most of it). Between two measured
// frames the driver finishes the last one, as a GPU does while the game waits for the display, so the
// rasteriser's threads do not compete with the next submission. With GALLIUM_NOOP=1 in the environment,
// Mesa keeps its GL front end but drops the rendering, which leaves what a submission costs the CPU when
// a real GPU does the drawing (the benchmarks' label says which driver ran). And the time from process
// start to the first presented frame, as the program reports it. Needs a display (xvfb-run works).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/DesktopHost.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/UIFactory.h"
#include "screens/UIManager.h"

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
    for (int index = GameScenes::kFirstLevelIndex; engine.scenes().Has(index); ++index) {
        engine.LoadSceneNow(index);
        ClusterRenderer::Batches batches;
        ClusterRenderer::Gather(batches);
        if (batches.cubes.size() > bestCells) best = index, bestCells = batches.cubes.size();
    }
    return best;
}

// What changes between two measured frames of the largest level.
enum class Motion {
    Still,     // nothing: the cluster's and the UI layers' buffers are reused
    Turning,   // the cluster turns a little: its vertices are rebuilt and uploaded
    UiChanges  // a label changes: the front UI layer's list is built and uploaded again
};

// Frames of the largest level drawn without presenting, with `motion` between them.
void SubmitLargestLevel(benchmark::State& state, Motion motion) {
    const bool turn = motion == Motion::Turning;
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
    GameObject* holder = GameObject::Find("levelHolder");
    if (turn && !holder) return state.SkipWithError("the level has no levelHolder to turn");
    for (int i = 0; i < 10; ++i) host->Draw(false);  // the driver compiles its shader variants once

    double ours = 0, cluster = 0, clusterOurs = 0, ui = 0, uploads = 0;
    float angle = 0;
    Text* label = UIManager::instance ? UIManager::instance->levelCountText : nullptr;
    if (motion == Motion::UiChanges && !label) return state.SkipWithError("the level has no level label");
    int frame = 0;
    for (auto _ : state) {
        if (turn) holder->transform().SetRotation(glm::angleAxis(angle += 0.01f, glm::vec3(0, 1, 0)));
        if (motion == Motion::UiChanges) label->SetText("Level " + std::to_string(++frame % 1000));
        host->Draw(false);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
        const ClusterRenderer& c = host->cluster();
        ours += c.lastBuildSeconds() + host->ui().lastBuildSeconds();
        clusterOurs += c.lastBuildSeconds();
        cluster += c.lastDrawSeconds();
        ui += host->ui().lastDrawSeconds();
        uploads += c.lastUploaded() ? 1 : 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["cluster_ours_ms"] = clusterOurs / n * 1e3;
    state.counters["cluster_ms"] = cluster / n * 1e3;
    state.counters["ui_ms"] = ui / n * 1e3;
    state.counters["uploads"] = uploads / n;
    state.counters["cluster_draw_calls"] = host->cluster().lastDrawCalls();
    state.counters["cubes"] = static_cast<double>(host->cluster().lastBatches().cubes.size());
    state.counters["level"] = level;
    // "NOOP" when Mesa dropped the rendering.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    state.SetLabel(renderer ? renderer : "unknown GL");
}

void BM_SubmitLargestLevelFrame(benchmark::State& state) {
    SubmitLargestLevel(state, Motion::Still);
}
BENCHMARK(BM_SubmitLargestLevelFrame)->Unit(benchmark::kMillisecond);

void BM_SubmitLargestLevelTurningFrame(benchmark::State& state) {
    SubmitLargestLevel(state, Motion::Turning);
}
BENCHMARK(BM_SubmitLargestLevelTurningFrame)->Unit(benchmark::kMillisecond);

void BM_SubmitLargestLevelUiChangingFrame(benchmark::State& state) {
    SubmitLargestLevel(state, Motion::UiChanges);
}
BENCHMARK(BM_SubmitLargestLevelUiChangingFrame)->Unit(benchmark::kMillisecond);

// The window's frames on a level screen that nothing moves (level 1 before its first tap, its entrance
// over): the engine's frame and the play loop's present, which draws and swaps only when the frame
// changed, then glFinish so the driver's rasteriser threads finish within the iteration. The process's CPU
// time counts every thread's. `presented` is the share of frames that drew; `always_drawn` (the argument 1)
// draws and swaps every frame, as the loop did before it compared frames; the argument 2 does the same with a
// modal panel's dimmer over the level (a veil on the colours under it, not a blended pass).
void BM_IdleLevelFrames(benchmark::State& state) {
    const bool always = state.range(0) >= 1;
    const bool dimmed = state.range(0) == 2;
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    Engine engine;
    GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    std::string error;
    auto host = DesktopHost::Open(engine, {.width = 540, .height = 960, .hidden = true}, error);
    if (!host) return state.SkipWithError(error.c_str());
    engine.LoadSceneNow(GameScenes::kFirstLevelIndex);
    for (int i = 0; i < 240; ++i) {  // the level's entrance, and the driver's shader variants
        engine.Frame(1.0f / 60.0f);
        host->Present();
    }
    if (dimmed) {
        RectTransform* canvas = UIFactory::RootCanvas("benchCanvas", 50);
        UIFactory::Panel("benchPanel", canvas->transform(), "card", {400.0f, 300.0f})->SetActive(true);
    }
    const uint64_t before = host->presentedFrames();
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        if (always)
            host->Draw(true);
        else
            host->Present();
        glFinish();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["presented"] = static_cast<double>(host->presentedFrames() - before) / n;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    state.SetLabel(std::string(dimmed   ? "always drawn, a panel open, "
                               : always ? "always drawn, "
                                        : "drawn when changed, ") +
                   (renderer ? renderer : "unknown GL"));
}
BENCHMARK(BM_IdleLevelFrames)->Arg(0)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The whole program up to its first presented frame: start, boot scene, window, one frame drawn and
// swapped. The time is the program's own report (milliseconds since the kernel started the process);
// `with_exit_ms` adds closing down, as measured from outside.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    const std::string command =
        std::string("'") + HOOKLE_PROGRAM + "' --first-frame-report --store :memory: 2>/dev/null";
    double withExit = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* out = popen(command.c_str(), "r");
        if (!out) return state.SkipWithError("the program did not start");
        double ms = -1;
        std::array<char, 256> line{};
        while (std::fgets(line.data(), line.size(), out))
            if (std::sscanf(line.data(), "hookle: first frame presented %lf ms", &ms) == 1) break;
        while (std::fgets(line.data(), line.size(), out)) {
        }
        if (pclose(out) != 0 || ms < 0) return state.SkipWithError("the program failed or did not report");
        state.SetIterationTime(ms / 1e3);
        withExit += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["with_exit_ms"] = withExit / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

// Our own part of a turning frame, without GL: gathering the pieces of the largest level and expanding
// the visible sides into vertices and indices, as a frame whose cluster moved does before its upload.
void BM_ExpandLargestLevel(benchmark::State& state) {
    Engine engine;
    GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    const int level = LargestLevel(engine);
    if (level < 0) return state.SkipWithError("no level registered");
    engine.LoadSceneNow(level);
    engine.Frame(1.0f / 60.0f);
    const glm::vec3 eye(0.0f, 2.0f, -14.0f);
    ClusterRenderer::Batches batches;
    ClusterRenderer::Geometry geometry;
    for (auto _ : state) {
        ClusterRenderer::Gather(batches);
        geometry.vertices.clear();
        geometry.indices.clear();
        ClusterRenderer::Expand(batches.cubes, false, geometry, eye);
        ClusterRenderer::Expand(batches.arrows, true, geometry, eye);
        ClusterRenderer::Expand(batches.marks, ClusterRenderer::Mesh::Mark, geometry, eye);
        benchmark::DoNotOptimize(geometry.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(geometry.vertices.size());
    state.counters["triangles"] = static_cast<double>(geometry.indices.size() / 3);
}
BENCHMARK(BM_ExpandLargestLevel)->Unit(benchmark::kMicrosecond);

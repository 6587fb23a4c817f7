// A level scene as the game runs it: loading the largest shipped level from its file (parse, build, the
// start step of every component), and one frame of play with the clock and its pulse running, the cluster
// being turned by a drag (every piece's colliders re-synced) and the physics stepping; and the wiring of the
// scene's declared references, the part of a load that finds objects by name.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"
#include "scenes/LevelSceneBuilder.h"
#include "screens/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kLevelFile = std::string(HOOKLE_ASSETS_DIR) + "/levels/level_012.json";

// Registers scene 3 as the largest level, read from its file each time the scene is built.
void RegisterLargestLevel(Engine& engine, const TimeData& times) {
    engine.scenes().Register(3, "Level12", [&times] {
        const LevelLoadResult loaded = LevelFile::Load(kLevelFile);
        if (loaded.ok()) LevelSceneBuilder(*loaded.level, times, 12).Build();
    });
}

TimeData Times() {
    TimeData times;
    times.seconds.assign(20, 600.0f);
    return times;
}

void BM_LoadLargestLevelSceneFromItsFile(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    const TimeData times = Times();
    RegisterLargestLevel(engine, times);
    for (auto _ : state) {
        engine.LoadSceneNow(3);
        engine.Frame(kFrame);  // the start step of every component
    }
    Log::SetEcho(true);
}
BENCHMARK(BM_LoadLargestLevelSceneFromItsFile)->Unit(benchmark::kMillisecond);

// The share of a load that goes to wiring declared scene references: every component of the loaded scene
// wired again by name (wiring is repeatable, so each pass does the whole work).
void BM_WireEveryReferenceOfTheLargestLevelScene(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    const TimeData times = Times();
    RegisterLargestLevel(engine, times);
    engine.LoadSceneNow(3);
    std::vector<Component*> components;
    for (const auto& object : engine.objects())
        for (const auto& component : object->components()) components.push_back(component.get());
    for (auto _ : state)
        for (Component* component : components) benchmark::DoNotOptimize(SceneRefs::Wire(*component));
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    Log::SetEcho(true);
}
BENCHMARK(BM_WireEveryReferenceOfTheLargestLevelScene)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameWhileDraggingWithTheClockRunning(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    const TimeData times = Times();
    RegisterLargestLevel(engine, times);
    engine.store().SetInt("LevelIndex", 6);  // a level whose cluster turns
    engine.LoadSceneNow(3);
    engine.Frame(kFrame);
    if (!UIManager::instance) {
        state.SkipWithError("the level screen was not built");
        return;
    }
    UIManager::instance->isPlay = true;
    glm::vec2 pointer{540, 700};
    engine.input().SetPointer(pointer, true);
    engine.Frame(kFrame);
    float step = 4.0f;
    for (auto _ : state) {
        pointer.x += step;
        if (pointer.x > 900 || pointer.x < 200) step = -step;
        engine.input().SetPointerPosition(pointer);
        engine.Frame(kFrame);
    }
    Log::SetEcho(true);
}
BENCHMARK(BM_LevelFrameWhileDraggingWithTheClockRunning)->Unit(benchmark::kMicrosecond);

}  // namespace

// The magnet booster in the largest shipped level: one frame of one fixed step while the magnet pulls the
// five pieces it caught (the pull of every caught body, the physics step with five dynamic bodies among the
// cluster's kinematic ones, the rise and launch tweens), beside the same frame with no magnet.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "boosters/Booster.h"
#include "boosters/BoosterMagnet.h"
#include "boosters/BoosterManager.h"
#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "scenes/LevelSceneBuilder.h"

namespace {

const std::string kLevelFile = std::string(HOOKLE_ASSETS_DIR) + "/levels/level_012.json";

struct MagnetLevel {
    Engine engine;
    TimeData times;
    std::shared_ptr<Booster> boosters =
        std::make_shared<Booster>(Booster::LoadProject(std::string(HOOKLE_ASSETS_DIR) + "/boosters.json"));

    MagnetLevel() {
        times.seconds.assign(20, 600.0f);
        engine.store().SetInt("LEVEL", 12);
        for (const char* name : {"Freeze", "Magnet", "Ghost"})
            engine.store().SetInt(std::string(name) + "_Tutorial", 1);
        engine.scenes().Register(3, "Level12", [this] {
            const LevelLoadResult loaded = LevelFile::Load(kLevelFile);
            if (loaded.ok()) LevelSceneBuilder(*loaded.level, times, 12, boosters).Build();
        });
        engine.LoadSceneNow(3);
        engine.Frame(Time::fixedDeltaTime());
    }
    // Uses the magnet booster as its button does; the magnet, or null when none was made.
    BoosterMagnet* UseMagnet() {
        if (!BoosterManager::Instance) return nullptr;
        BoosterManager::Instance->MainFunctionForBooster(BoosterManager::kMagnet);
        engine.Frame(Time::fixedDeltaTime());
        GameObject* magnet = GameObject::Find("magnetHookle");
        return magnet ? magnet->GetComponent<BoosterMagnet>() : nullptr;
    }
};

void BM_LevelFrameWithTheMagnetPullingFivePieces(benchmark::State& state) {
    Log::SetEcho(false);
    MagnetLevel level;
    const BoosterMagnet* magnet = level.UseMagnet();
    if (!magnet || magnet->caughtRigidbodies.size() != BoosterMagnet::kMaxCaught) {
        state.SkipWithError("the magnet did not catch five pieces");
        Log::SetEcho(true);
        return;
    }
    for (auto _ : state) level.engine.Frame(Time::fixedDeltaTime());
    Log::SetEcho(true);
}
BENCHMARK(BM_LevelFrameWithTheMagnetPullingFivePieces)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameWithNoMagnet(benchmark::State& state) {
    Log::SetEcho(false);
    MagnetLevel level;
    for (auto _ : state) level.engine.Frame(Time::fixedDeltaTime());
    Log::SetEcho(true);
}
BENCHMARK(BM_LevelFrameWithNoMagnet)->Unit(benchmark::kMicrosecond);

}  // namespace

// The device store's commit at the end of a frame that restarts a level: 1,100 deletions and 10 writes
// reach the file in one transaction (the worst case, every deleted key present, and the game's own case).
// The browser backend's commits write the whole table as one JSON item, here to an in-memory storage, so
// they measure the encoding.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/BrowserStoreBackend.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/MemoryBrowserStorage.h"

namespace {

// A store file in the system's temporary folder, removed (with its WAL files) afterwards.
class BenchFile {
public:
    BenchFile()
        : path_((std::filesystem::temp_directory_path() / fmt::format("hookle-bench-{}.db", ::getpid()))
                    .string()) {
        Remove();
    }
    ~BenchFile() { Remove(); }
    const std::string& path() const { return path_; }

private:
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }
    std::string path_;
};

void BM_CommitAfter1100DeletesAnd10Writes(benchmark::State& state) {
    BenchFile file;
    DeviceStore store(file.path());
    std::vector<std::string> keys;
    for (int i = 0; i < 1100; ++i) keys.push_back(fmt::format("12Object{}", i));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The saved objects of the level being restarted: written and committed before the measured frame.
        for (const std::string& key : keys) store.SetInt(key, round);
        store.Commit();
        state.ResumeTiming();

        for (const std::string& key : keys) store.DeleteKey(key);
        for (int i = 0; i < 10; ++i) store.SetInt(fmt::format("counter{}", i), round);
        benchmark::DoNotOptimize(store.Commit());
        ++round;
    }
}
BENCHMARK(BM_CommitAfter1100DeletesAnd10Writes)->Unit(benchmark::kMicrosecond);

// A level restart as the game makes it: 1,101 deletions of which only two keys exist, then the few writes of
// the reloaded scene.
void BM_CommitOfALevelRestart(benchmark::State& state) {
    BenchFile file;
    DeviceStore store(file.path());
    for (int i = 0; i < 300; ++i)
        store.SetInt(fmt::format("saved{}", i), i);  // the rest of the player's keys
    store.Commit();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.SetInt("ObjectCount", 12);
        store.SetInt("moveCount5", 0);
        store.Commit();
        state.ResumeTiming();

        store.DeleteKey("ObjectCount");
        for (int i = 0; i < 100; ++i) store.DeleteKey(fmt::format("moveCount{}", i));
        for (int i = 0; i < 1000; ++i) store.DeleteKey(fmt::format("12Object{}", i));
        for (int i = 0; i < 10; ++i) store.SetInt(fmt::format("counter{}", i), round);
        benchmark::DoNotOptimize(store.Commit());
        ++round;
    }
}
BENCHMARK(BM_CommitOfALevelRestart)->Unit(benchmark::kMicrosecond);

// A player's table of about 150 keys: stars and move counts per level, settings, dates and names.
void FillPlayerTable(DeviceStore& store) {
    for (int i = 0; i < 100; ++i) store.SetInt(fmt::format("level{}.stars", i), i % 4);
    for (int i = 0; i < 20; ++i) store.SetInt(fmt::format("moveCount{}", i), 10 + i);
    for (int i = 0; i < 10; ++i) store.SetFloat(fmt::format("setting{}", i), 0.1f * static_cast<float>(i));
    for (int i = 0; i < 20; ++i)
        store.SetString(fmt::format("date{}", i), fmt::format("2026-12-{:02}T21:51:28Z", 1 + i));
    store.SetString("playerName", "Player \xC3\xA9\"one\"");
    store.Commit();
}

std::unique_ptr<DeviceStore> BrowserStore() {
    return std::make_unique<DeviceStore>(
        std::make_unique<BrowserStoreBackend>(std::make_shared<MemoryBrowserStorage>(), "hookle.store"));
}

// An ordinary frame's commit in the browser: a few keys of a 151-key table changed, the whole table written.
void BM_BrowserCommitOf150Keys(benchmark::State& state) {
    auto store = BrowserStore();
    FillPlayerTable(*store);
    int round = 0;
    for (auto _ : state) {
        store->SetInt("moveCount3", round);
        store->SetInt("level7.stars", round % 4);
        store->SetFloat("setting2", static_cast<float>(round) * 0.5f);
        store->SetString("date0", fmt::format("2026-12-22T21:{:02}:00Z", round % 60));
        benchmark::DoNotOptimize(store->Commit());
        ++round;
    }
}
BENCHMARK(BM_BrowserCommitOf150Keys)->Unit(benchmark::kMicrosecond);

// The level restart frame in the browser: 1,100 saved keys deleted and 10 written beside the player's table.
void BM_BrowserCommitAfter1100DeletesAnd10Writes(benchmark::State& state) {
    auto store = BrowserStore();
    FillPlayerTable(*store);
    std::vector<std::string> keys;
    for (int i = 0; i < 1100; ++i) keys.push_back(fmt::format("12Object{}", i));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& key : keys) store->SetInt(key, round);
        store->Commit();
        state.ResumeTiming();

        for (const std::string& key : keys) store->DeleteKey(key);
        for (int i = 0; i < 10; ++i) store->SetInt(fmt::format("counter{}", i), round);
        benchmark::DoNotOptimize(store->Commit());
        ++round;
    }
}
BENCHMARK(BM_BrowserCommitAfter1100DeletesAnd10Writes)->Unit(benchmark::kMicrosecond);

// Opening the store at page load: the 151-key item parsed into the table.
void BM_BrowserOpenOf150Keys(benchmark::State& state) {
    auto storage = std::make_shared<MemoryBrowserStorage>();
    {
        DeviceStore store(std::make_unique<BrowserStoreBackend>(storage, "hookle.store"));
        FillPlayerTable(store);
    }
    for (auto _ : state) {
        DeviceStore store(std::make_unique<BrowserStoreBackend>(storage, "hookle.store"));
        benchmark::DoNotOptimize(store.HasKey("playerName"));
    }
}
BENCHMARK(BM_BrowserOpenOf150Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

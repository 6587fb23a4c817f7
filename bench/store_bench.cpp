// The device store's commit at the end of a frame that restarts a level: 1,100 deletions and 10 writes
// reach the file in one transaction (the worst case, every deleted key present, and the game's own case).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/DeviceStore.h"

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

}  // namespace

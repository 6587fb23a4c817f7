// The cost of what the game pays per service call: an analytics event recorded in memory and in the events
// file, a remote read, a queued answer, and the fingerprint that stands in for a receipt.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/PlatformServices.h"

namespace {

void SendEvents(benchmark::State& state, PlatformServices& services) {
    int level = 0;
    for (auto _ : state) {
        services.Analytics().Event("rw_tapped_X2Value", ++level, {{"Level", level}, {"price", 4.99}});
        if (services.Recorder().Records().size() >= 4096) services.Recorder().Clear();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AnalyticsEventInMemory(benchmark::State& state) {
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());
    SendEvents(state, services);
}

// Every line is flushed, so that a run that crashes keeps its calls.
void BM_AnalyticsEventToEventsFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "hookle-bench-events.jsonl").string();
    std::remove(path.c_str());
    {
        MainThreadQueue queue;
        PlatformServices services(queue, AppSettings(), {.eventsFile = path});
        SendEvents(state, services);
    }
    std::remove(path.c_str());
}

void BM_RemoteGetInt(benchmark::State& state) {
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());
    for (int i = 0; i < 20; ++i)
        services.Analytics().SetRemoteText("Key" + std::to_string(i), std::to_string(i));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.Analytics().GetInt("Key7", 6));
        if (services.Recorder().Records().size() >= 4096) services.Recorder().Clear();
    }
}

// A question asked, then answered by the next drain of the main-thread queue.
void BM_QueuedAnswerRoundTrip(benchmark::State& state) {
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());
    int answers = 0;
    for (auto _ : state) {
        services.Analytics().IsPurchasingBarred([&answers](bool, const std::string&) { ++answers; });
        queue.Drain();
        if (services.Recorder().Records().size() >= 4096) services.Recorder().Clear();
    }
    benchmark::DoNotOptimize(answers);
}

void BM_RedactReceipt(benchmark::State& state) {
    const std::string receipt(static_cast<size_t>(state.range(0)), 'r');
    for (auto _ : state) benchmark::DoNotOptimize(CallRecorder::Redact(receipt));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_AnalyticsEventInMemory);
BENCHMARK(BM_AnalyticsEventToEventsFile);
BENCHMARK(BM_RemoteGetInt);
BENCHMARK(BM_QueuedAnswerRoundTrip);
BENCHMARK(BM_RedactReceipt)->Arg(6)->Arg(2048);

// The piece's path test on the largest shipped level: level_012 built as the level builder builds it
// (PieceKit), every piece's RayControl in turn, at rest and right after the cluster turned.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/common/PieceKit.h"
#include "level/LevelFile.h"
#include "platform/engine/Engine.h"


namespace {

struct Cluster {
    GameObject* root = nullptr;
    std::vector<UProfil*> pieces;
};

bool BuildLargestLevel(benchmark::State& state, Cluster& out) {
    const LevelLoadResult loaded = LevelFile::Load(std::string(HOOKLE_ASSETS_DIR) + "/levels/level_012.json");
    if (!loaded.ok()) {
        state.SkipWithError("level_012.json did not load");
        return false;
    }
    out.root = piecekit::BuildCluster(loaded.level->pieces, &out.pieces);
    return true;
}

int BlockedCount(Cluster& c) {
    int blocked = 0;
    for (UProfil* piece : c.pieces) blocked += piece->RayControl();
    return blocked;
}

// One RayControl per iteration, cycling through all the pieces of the level.
void BM_RayControlLargestLevel(benchmark::State& state) {
    Engine engine;
    Cluster c;
    if (!BuildLargestLevel(state, c)) return;
    state.counters["pieces"] = static_cast<double>(c.pieces.size());
    state.counters["blocked"] = BlockedCount(c);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.pieces[next]->RayControl());
        next = (next + 1) % c.pieces.size();
    }
}
BENCHMARK(BM_RayControlLargestLevel)->Unit(benchmark::kMicrosecond);

// A tap right after a drag: the cluster has turned, so the first query syncs every piece's colliders.
void BM_RayControlAfterTheClusterTurned(benchmark::State& state) {
    Engine engine;
    Cluster c;
    if (!BuildLargestLevel(state, c)) return;
    size_t next = 0;
    for (auto _ : state) {
        c.root->transform().Rotate({0, 1, 0}, 0.5f);
        benchmark::DoNotOptimize(c.pieces[next]->RayControl());
        next = (next + 1) % c.pieces.size();
    }
}
BENCHMARK(BM_RayControlAfterTheClusterTurned)->Unit(benchmark::kMicrosecond);

}  // namespace

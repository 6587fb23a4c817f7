// One tween phase with 1,000 running move tweens, alone and inside a whole engine frame.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"

namespace {

constexpr int kTweens = 1000;

// 1,000 objects, each with an endless yoyo move so that the set never shrinks while measured.
std::vector<Transform*> StartMoves() {
    std::vector<Transform*> out;
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = GameObject::Create(fmt::format("o{}", i))->transform();
        t.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        Tweens::Move(t, {static_cast<float>(i), 20.0f, 0.0f}, 1.0f).SetLoops(-1, LoopType::Yoyo);
        out.push_back(&t);
    }
    return out;
}

void BM_AdvanceThousandMoveTweens(benchmark::State& state) {
    Engine engine;
    StartMoves();
    engine.tweens().Advance(1.0f / 60.0f);  // the start values are read in the first frame
    for (auto _ : state) engine.tweens().Advance(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceThousandMoveTweens)->Unit(benchmark::kMicrosecond);

// The same under parents, where a world move goes through the parent's matrix.
void BM_AdvanceThousandMoveTweensOfChildren(benchmark::State& state) {
    Engine engine;
    Transform& root = GameObject::Create("root")->transform();
    root.SetPosition({1, 2, 3});
    for (Transform* t : StartMoves()) t->SetParent(&root, true);
    engine.tweens().Advance(1.0f / 60.0f);
    for (auto _ : state) engine.tweens().Advance(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceThousandMoveTweensOfChildren)->Unit(benchmark::kMicrosecond);

void BM_FrameWithThousandMoveTweens(benchmark::State& state) {
    Engine engine;
    StartMoves();
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWithThousandMoveTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

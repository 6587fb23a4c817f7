// A frame in which the player drags the cluster: ObjectRotate turns the holder about its pivot and the
// world placement of every piece below it is read again (as the tap ray casts and the renderer do).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "level/ObjectRotate.h"
#include "level/Tutorial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

void BM_DragFrameTurningClusterOfPieces(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    Engine engine;
    SavedKeys::LevelIndex.Set(10);
    GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    GameObject* pivot = GameObject::Create("pivot");
    GameObject* cluster = GameObject::Create("cluster");
    auto* rotate = cluster->AddComponent<ObjectRotate>();
    rotate->target = pivot;
    std::vector<Transform*> cells;
    for (int i = 0; i < pieces; ++i) {
        GameObject* slot = GameObject::Create(fmt::format("slot{}", i), &cluster->transform());
        slot->transform().SetLocalPosition(
            {static_cast<float>(i % 5), static_cast<float>(i / 5 % 5), i / 25.0f});
        for (int c = 0; c < 4; ++c) {
            GameObject* cell = GameObject::Create("cell", &slot->transform());
            cell->transform().SetLocalPosition({0, static_cast<float>(c), 0});
            cells.push_back(&cell->transform());
        }
    }
    glm::vec2 pointer{500, 900};
    engine.input().SetPointer(pointer, true);
    engine.Frame(1.0f / 60.0f);
    float sink = 0;
    for (auto _ : state) {
        pointer.x += 3.0f;
        engine.input().SetPointerPosition(pointer);
        engine.Frame(1.0f / 60.0f);
        for (Transform* t : cells) sink += t->position().x;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(BM_DragFrameTurningClusterOfPieces)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

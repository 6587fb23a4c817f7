// One frame of the engine with 1,000 objects whose components run Update.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

// A typical small per-frame component: counts down and nudges its transform.
class Spinner : public Component {
public:
    void Update() override {
        remaining -= Time::deltaTime();
        if (remaining < 0) remaining += 1.0f;
        transform().SetLocalPosition({remaining, 0.0f, 0.0f});
    }
    float remaining = 1.0f;
};

void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register(0, "Bench", [] {
        for (int i = 0; i < 1000; ++i) GameObject::Create(fmt::format("o{}", i))->AddComponent<Spinner>();
    });
    engine.LoadSceneNow(0);
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

// Physics costs on a level-sized scene: a cluster of 60 pieces (five boxes each, kinematic bodies, on the
// pieces' layer) turned by its holder. Rays are the pieces' path tests; steps carry six dynamic bodies
// pulled towards a point, as a magnet does.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/CompoundCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"

namespace {

constexpr int kPieceLayer = 6;
constexpr float kStep = 0.02f;

struct Cluster {
    GameObject* holder = nullptr;
    std::vector<GameObject*> pieces;
    std::vector<Rigidbody*> flyers;
};

// Twelve layers of five nested L-shaped pieces: each piece sits one unit up and right of the last, inside
// its bounds, with a tenth of a unit between boxes (and between layers), and every layer is turned a quarter
// more than the one below. Bounds overlap throughout; boxes never touch.
Cluster BuildCluster(int flyers) {
    Cluster c;
    c.holder = GameObject::Create("cluster");
    for (int i = 0; i < 60; ++i) {
        const int k = i % 5, layer = i / 5;
        GameObject* slot = GameObject::Create(fmt::format("slot{}", i), &c.holder->transform());
        slot->transform().SetLocalEulerAngles({0, 0, 90.0f * (layer % 4)});
        GameObject* piece = GameObject::Create(fmt::format("piece{}", i), &slot->transform());
        piece->layer = kPieceLayer;
        piece->transform().SetLocalPosition({k - 2.0f, k - 2.0f, layer - 5.5f});
        auto* shape = piece->AddComponent<CompoundCollider>();
        for (int b = 0; b < 3; ++b) shape->AddBox({0, float(b), 0}, glm::vec3(0.9f));
        for (int b = 1; b < 3; ++b) shape->AddBox({float(b), 0, 0}, glm::vec3(0.9f));
        shape->SetTrigger(true);
        piece->AddComponent<Rigidbody>()->SetKinematic(true);
        c.pieces.push_back(piece);
    }
    for (int i = 0; i < flyers; ++i) {
        GameObject* go = GameObject::Create(fmt::format("flyer{}", i));
        go->transform().SetPosition({i * 1.5f - 4.0f, 8.0f, 0});
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        c.flyers.push_back(rb);
    }
    return c;
}

// The path test's rays: from inside five pieces along their up axes, against the pieces' layer only.
int CastFiveRays(const Cluster& c) {
    int hits = 0;
    for (int i = 0; i < 5; ++i) {
        const Transform& t = c.pieces[i * 11]->transform();
        hits += Physics::Raycast(t.position(), t.up(), 100.0f, Layers::MaskOf(kPieceLayer)).has_value();
    }
    return hits;
}

void BM_FiveRaysClusterAtRest(benchmark::State& state) {
    Engine engine;
    Cluster c = BuildCluster(0);
    state.counters["hits"] = CastFiveRays(c);
    for (auto _ : state) benchmark::DoNotOptimize(CastFiveRays(c));
}
BENCHMARK(BM_FiveRaysClusterAtRest)->Unit(benchmark::kMicrosecond);

// After a drag turned the cluster: the first query of the frame syncs all 60 pieces.
void BM_FiveRaysAfterTheClusterTurned(benchmark::State& state) {
    Engine engine;
    Cluster c = BuildCluster(0);
    for (auto _ : state) {
        c.holder->transform().Rotate({0, 1, 0}, 0.5f, Space::World);
        benchmark::DoNotOptimize(CastFiveRays(c));
    }
}
BENCHMARK(BM_FiveRaysAfterTheClusterTurned)->Unit(benchmark::kMicrosecond);

// The same, when the renderer has already refreshed the world matrices it drew with (in a frame, the
// pointer's rays come after last frame's drawing): the sync pays for Bullet's poses only.
void BM_FiveRaysAfterTheClusterTurnedAndWasDrawn(benchmark::State& state) {
    Engine engine;
    Cluster c = BuildCluster(0);
    for (auto _ : state) {
        state.PauseTiming();
        c.holder->transform().Rotate({0, 1, 0}, 0.5f, Space::World);
        for (GameObject* piece : c.pieces) benchmark::DoNotOptimize(piece->transform().localToWorldMatrix());
        state.ResumeTiming();
        benchmark::DoNotOptimize(CastFiveRays(c));
    }
}
BENCHMARK(BM_FiveRaysAfterTheClusterTurnedAndWasDrawn)->Unit(benchmark::kMicrosecond);

void PullFlyers(const Cluster& c) {
    for (Rigidbody* rb : c.flyers)
        rb->SetVelocity(kStep * 100.0f * (glm::vec3(0, 6, 0) - rb->transform().position()));
}

void BM_StepClusterAtRestSixDynamic(benchmark::State& state) {
    Engine engine;
    Cluster c = BuildCluster(6);
    engine.physics().Step(kStep);
    for (auto _ : state) {
        PullFlyers(c);
        engine.physics().Step(kStep);
    }
}
BENCHMARK(BM_StepClusterAtRestSixDynamic)->Unit(benchmark::kMicrosecond);

void BM_StepClusterTurningSixDynamic(benchmark::State& state) {
    Engine engine;
    Cluster c = BuildCluster(6);
    engine.physics().Step(kStep);
    for (auto _ : state) {
        c.holder->transform().Rotate({0, 1, 0}, 0.5f, Space::World);
        PullFlyers(c);
        engine.physics().Step(kStep);
    }
}
BENCHMARK(BM_StepClusterTurningSixDynamic)->Unit(benchmark::kMicrosecond);

}  // namespace

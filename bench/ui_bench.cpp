// UI queries on a level-screen-sized tree: 12 panels of 20 elements, each with a child label, in two
// canvases, one panel under a mask. RaycastAll runs on every press (the pointer router asks whether UI is
// in the way); DrawList runs once per rendered frame.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"

namespace {

constexpr int kPanels = 12, kPerPanel = 20;

void BuildTree() {
    Screen::SetSize(1080, 2340);
    for (int c = 0; c < 2; ++c) {
        RectTransform* canvasRt = RectTransform::Create(fmt::format("canvas{}", c));
        canvasRt->gameObject()->AddComponent<Canvas>()->SetSortingOrder(c);
        for (int p = c; p < kPanels; p += 2) {
            RectTransform* panel = RectTransform::Create(fmt::format("panel{}", p), &canvasRt->transform());
            panel->SetAnchors({0, 0}, {1, 1});
            panel->SetSizeDelta({-40.0f * p, -60.0f * p});
            panel->gameObject()->AddComponent<Image>();
            if (p == 3) panel->gameObject()->AddComponent<Mask>();
            for (int e = 0; e < kPerPanel; ++e) {
                RectTransform* item = RectTransform::Create(fmt::format("item{}", e), &panel->transform());
                item->SetAnchoredPosition({(e % 4) * 200.0f - 300.0f, (e / 4) * 180.0f - 360.0f});
                item->SetSizeDelta({180, 160});
                item->gameObject()->AddComponent<Image>();
                RectTransform* label = RectTransform::Create("label", &item->transform());
                label->SetAnchors({0, 0}, {1, 1});
                label->gameObject()->AddComponent<Text>()->SetRaycastTarget(false);
            }
        }
    }
}

void BM_RaycastAll(benchmark::State& state) {
    Engine engine;
    BuildTree();
    size_t hits = 0;
    for (auto _ : state) {
        hits += EventSystem::RaycastAll({540, 1170}).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["elements"] = 2 * kPanels * kPerPanel + kPanels;
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    Engine engine;
    BuildTree();
    for (auto _ : state) benchmark::DoNotOptimize(Canvas::DrawList());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

// One element's screen rect by climbing its parents, as code outside the draw list asks for it.
void BM_ScreenRectOfOneElement(benchmark::State& state) {
    Engine engine;
    BuildTree();
    const RectTransform* label = GameObject::Find("panel7/item19/label")->GetComponent<RectTransform>();
    for (auto _ : state) benchmark::DoNotOptimize(label->screenRect());
}
BENCHMARK(BM_ScreenRectOfOneElement)->Unit(benchmark::kMicrosecond);

}  // namespace

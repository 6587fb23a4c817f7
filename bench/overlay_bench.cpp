// overlay_bench.cpp -- CPU cost of the desktop overlays inside one ImGui frame, without GL: the F1 developer
// window with every section open over a long call log, and the store sheet. Both are drawn every frame
// while open, so they must stay far inside a frame's budget.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "app/DeveloperOverlay.h"
#include "app/ServiceOverlay.h"
#include "platform/engine/Application.h"

namespace {

constexpr float kWidth = 1080, kHeight = 1920;

// An ImGui context with the game's fonts in a built atlas, as the UI renderer makes it (no backend).
struct ImGuiFixture {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImFont* tool = nullptr;

    ImGuiFixture() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        const std::string fonts = HOOKLE_ASSETS_DIR "/fonts/";
        regular = io.Fonts->AddFontFromFileTTF((fonts + "DejaVuSans.ttf").c_str(), 72.0f);
        bold = io.Fonts->AddFontFromFileTTF((fonts + "DejaVuSans-Bold.ttf").c_str(), 72.0f);
        tool = io.Fonts->AddFontFromFileTTF((fonts + "DejaVuSans.ttf").c_str(), 16.0f);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DeltaTime = 1.0f / 60.0f;
    }
    ~ImGuiFixture() { ImGui::DestroyContext(); }
};

void BM_DeveloperWindowFrame(benchmark::State& state) {
    ImGuiFixture imgui;
    if (!imgui.tool) return state.SkipWithError("fonts missing");
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());
    for (int i = 0; i < 1000; ++i)
        services.Recorder().Record("analytics", "get_int", Json{{"key", "OffsetMoveCount"}, {"value", i}});
    Application::SetDeveloperSetting(true);
    DeveloperOverlay overlay(services);
    overlay.Toggle();
    for (auto _ : state) {
        ImGui::NewFrame();
        // Open every section, the long remote settings table included.
        ImGui::SetNextWindowSize(ImVec2(kWidth * 0.9f, kHeight * 0.9f), ImGuiCond_Always);
        ImGui::SetNextWindowCollapsed(false);
        overlay.AddFrameTime(1.0f / 60.0f);
        ImGui::Begin("Developer (F1)");  // the window's own storage holds its headers' open state
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Remote settings"), 1);
        ImGui::End();
        overlay.Draw(imgui.tool);
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    Application::SetDeveloperSetting(false);
}
BENCHMARK(BM_DeveloperWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_StoreSheetFrame(benchmark::State& state) {
    ImGuiFixture imgui;
    if (!imgui.bold) return state.SkipWithError("fonts missing");
    MainThreadQueue queue;
    CallRecorder recorder;
    AdsService ads(queue, recorder);
    PurchaseService store(queue, recorder);
    store.Configure();
    store.AddProduct("hookle_1kgold", ProductType::Consumable);
    store.Initialise({});
    queue.Drain();
    ServiceOverlay overlay(ads, store);
    overlay.SetInstalled(true);
    store.StartPurchase("hookle_1kgold");
    for (auto _ : state) {
        ImGui::NewFrame();
        overlay.Update(1.0f / 60.0f);
        overlay.Draw(kWidth, kHeight, imgui.regular, imgui.bold);
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
}
BENCHMARK(BM_StoreSheetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

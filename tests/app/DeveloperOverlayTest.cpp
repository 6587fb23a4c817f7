// DeveloperOverlayTest.cpp -- the F1 window's model: the remote settings register as the editor lists it and
// values that reach the game's reads, the frame-time readout, the call log tail and the developer-only key;
// and its drawing, which fits the display and whose lines are never cut at its right edge.
#include "app/DeveloperOverlay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "data/RemoteSettings.h"
#include "platform/engine/Application.h"

namespace {
struct DeveloperHarness {
    MainThreadQueue queue;
    PlatformServices services{queue, AppSettings()};
    DeveloperOverlay overlay{services};

    const DeveloperOverlay::RemoteEntry& Entry(const std::string& name) {
        for (const auto& e : DeveloperOverlay::RemoteRegister())
            if (e.name == name) return e;
        throw std::runtime_error("no setting " + name);
    }
};
}  // namespace

TEST(DeveloperOverlay, RegisterListsEverySettingInOrderWithItsDefault) {
    std::vector<std::string> names;
    for (const auto& e : DeveloperOverlay::RemoteRegister()) names.push_back(e.name);
    EXPECT_EQ(names, RemoteSettings::Names());

    DeveloperHarness f;
    const auto& rotate = f.Entry("RotateSpeed");
    EXPECT_EQ(rotate.kind, DeveloperOverlay::RemoteKind::Float);
    EXPECT_EQ(f.overlay.CurrentValue(rotate), Json(RemoteSettings::RotateSpeed.fallback()));
    EXPECT_FALSE(f.overlay.IsRemote(rotate));
}

TEST(DeveloperOverlay, EditedValuesReachTheGamesReadsAndResetRestoresTheDefault) {
    DeveloperHarness f;
    struct Case {
        const char* name;
        Json value;
        std::function<Json()> read;  // what the game reads through the register
    };
    const Case cases[] = {
        {"OffsetMoveCount", 55, [] { return Json(RemoteSettings::OffsetMoveCount.Get()); }},
        {"RotateSpeed", 12.5, [] { return Json(RemoteSettings::RotateSpeed.Get()); }},
        {"SpecialEditor", true, [] { return Json(RemoteSettings::SpecialEditor.Get()); }},
        {"TimeDataSettings", R"({"Level_Time": 90})",
         [] { return Json(RemoteSettings::TimeDataSettings.Get()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& entry = f.Entry(c.name);
        const Json before = c.read();
        f.overlay.SetRemote(entry, c.value);
        EXPECT_TRUE(f.overlay.IsRemote(entry));
        EXPECT_EQ(c.read(), c.value);
        EXPECT_EQ(f.overlay.CurrentValue(entry), c.value);
        f.overlay.ResetRemote(entry);
        EXPECT_FALSE(f.overlay.IsRemote(entry));
        EXPECT_EQ(c.read(), before);
    }
    // A text setting is stored as text even when the editor holds a JSON value.
    f.overlay.SetRemote(f.Entry("Live_Settings"), Json{{"max", 5}});
    EXPECT_EQ(f.services.Analytics().Remote().at("Live_Settings"), Json(R"({"max":5})"));
}

TEST(DeveloperOverlay, FrameTimesCoverTheLastWindowOfFrames) {
    DeveloperHarness f;
    EXPECT_EQ(f.overlay.frameStats().frames, 0u);
    f.overlay.AddFrameTime(0.050f);  // a slow frame that will fall out of the window
    for (size_t i = 1; i < DeveloperOverlay::kFrameWindow; ++i) f.overlay.AddFrameTime(0.010f);
    f.overlay.AddFrameTime(0.020f);
    const auto s = f.overlay.frameStats();
    EXPECT_EQ(s.frames, DeveloperOverlay::kFrameWindow);
    EXPECT_NEAR(s.lastMs, 20.0f, 1e-3f);
    EXPECT_NEAR(s.worstMs, 20.0f, 1e-3f);
    const float expectedMean =
        (10.0f * (DeveloperOverlay::kFrameWindow - 1) + 20.0f) / DeveloperOverlay::kFrameWindow;
    EXPECT_NEAR(s.meanMs, expectedMean, 1e-3f);
}

TEST(DeveloperOverlay, LogTailShowsTheNewestRecordsCutToOneLine) {
    DeveloperHarness f;
    CallRecorder& recorder = f.services.Recorder();
    for (int i = 0; i < 25; ++i) recorder.Record("ads", "show_interstitial", Json{{"source", i}});
    recorder.Record("analytics", "event", Json{{"name", std::string(400, 'x')}});
    const auto lines = f.overlay.LogTail();
    ASSERT_EQ(lines.size(), DeveloperOverlay::kLogTail);
    EXPECT_EQ(lines.front(), R"(ads show_interstitial {"source":6})");
    EXPECT_TRUE(lines.back().starts_with("analytics event {\"name\":\"xxx"));
    EXPECT_TRUE(lines.back().ends_with("..."));
    EXPECT_LT(lines.back().size(), 200u);
}

TEST(DeveloperOverlay, F1OpensTheWindowOnlyInDeveloperMode) {
    for (bool setting : {false, true}) {
        SCOPED_TRACE(setting ? "developer setting on" : "developer setting off");
        Application::SetDeveloperSetting(setting);
        DeveloperHarness f;
        const bool allowed = Application::developerMode();
        EXPECT_EQ(f.overlay.Toggle(), allowed);
        EXPECT_EQ(f.overlay.visible(), allowed);
        f.overlay.Toggle();
        EXPECT_FALSE(f.overlay.visible());
    }
    Application::SetDeveloperSetting(false);
}

namespace {
// An ImGui context with the default font and a display of `size`, without a renderer: the frames build
// their draw lists and layout only.
struct ImGuiFrames {
    explicit ImGuiFrames(ImVec2 size) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = size;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~ImGuiFrames() { ImGui::DestroyContext(); }
    template <class F>
    void Frame(F&& draw) {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }
};
}  // namespace

TEST(DeveloperOverlay, TheWindowFitsTheDisplayAndItsLinesWrapInsideIt) {
    Application::SetDeveloperSetting(true);
    for (const ImVec2 display : {ImVec2(360, 640), ImVec2(540, 960), ImVec2(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << display.x << " x " << display.y);
        DeveloperHarness f;
        // Long service lines, as a run of the game writes them.
        for (int i = 0; i < 25; ++i)
            f.services.Recorder().Record(
                "analytics", "get_string",
                Json{{"key", "CloseNoAdsShopItems"}, {"value", i}, {"source", "default"}});
        ASSERT_TRUE(f.overlay.Toggle());
        ImGuiFrames frames(display);
        // The content width is measured at the start of the frame after the one that laid it out.
        for (int i = 0; i < 3; ++i) frames.Frame([&] { f.overlay.Draw(nullptr); });
        const ImGuiWindow* window = ImGui::FindWindowByName("Developer (F1)");
        ASSERT_NE(window, nullptr);
        EXPECT_GE(window->Pos.x, 0.0f);
        EXPECT_LE(window->Pos.x + window->Size.x, display.x) << "the window runs off the display";
        EXPECT_LE(window->Pos.y + window->Size.y, display.y);
        const float inner = window->Size.x - 2.0f * window->WindowPadding.x - window->ScrollbarSizes.x;
        EXPECT_LE(window->ContentSize.x, inner + 0.5f) << "a line is wider than the window and is cut";
    }
    Application::SetDeveloperSetting(false);
}

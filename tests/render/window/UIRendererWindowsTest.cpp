// UIRendererWindowsTest.cpp -- a UI renderer without ImGui's windows (the page's) builds the same lists as
// the desktop's, whose lists share the settings of ImGui's frame: every vertex, index and draw command of
// both layers, over a level screen and over the map. Draws for real in a hidden window, so it runs under a
// virtual display (xvfb-run).
#include <imgui.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/DesktopHost.h"
#include "render/window/WindowTestSupport.h"
#include "platform/engine/Engine.h"
#include "render/UIRenderer.h"
#include "scenes/GameScenes.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

void ExpectSameList(const ImDrawList& withWindows, const ImDrawList& without, const char* layer) {
    ASSERT_EQ(without.VtxBuffer.Size, withWindows.VtxBuffer.Size) << layer;
    ASSERT_EQ(without.IdxBuffer.Size, withWindows.IdxBuffer.Size) << layer;
    ASSERT_EQ(without.CmdBuffer.Size, withWindows.CmdBuffer.Size) << layer;
    for (int i = 0; i < without.VtxBuffer.Size; ++i) {
        const ImDrawVert& a = withWindows.VtxBuffer[i];
        const ImDrawVert& b = without.VtxBuffer[i];
        ASSERT_TRUE(a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
                    a.col == b.col)
            << layer << " vertex " << i;
    }
    // An empty list has no buffer at all (memcmp must not see a null pointer).
    if (without.IdxBuffer.Size > 0) {
        EXPECT_EQ(std::memcmp(without.IdxBuffer.Data, withWindows.IdxBuffer.Data,
                              sizeof(ImDrawIdx) * static_cast<size_t>(without.IdxBuffer.Size)),
                  0)
            << layer;
    }
    for (int i = 0; i < without.CmdBuffer.Size; ++i) {
        const ImDrawCmd& a = withWindows.CmdBuffer[i];
        const ImDrawCmd& b = without.CmdBuffer[i];
        EXPECT_TRUE(a.ElemCount == b.ElemCount && a.IdxOffset == b.IdxOffset && a.VtxOffset == b.VtxOffset &&
                    a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y &&
                    a.ClipRect.z == b.ClipRect.z && a.ClipRect.w == b.ClipRect.w)
            << layer << " command " << i;
    }
}

TEST(UIRendererWindowsTest, ListsWithoutImGuiWindowsAreTheDesktopsLists) {
    if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    Engine engine;
    GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    std::string error;
    const auto host = DesktopHost::Open(engine, {.width = kWidth, .height = kHeight, .hidden = true}, error);
    ASSERT_TRUE(host) << error;
    UIRenderer bare(SpriteCatalogue::LoadShared(std::string(HOOKLE_ASSETS_DIR) + "/sprites.json"));
    ASSERT_TRUE(bare.InitWithoutWindows(std::string(HOOKLE_ASSETS_DIR) + "/fonts"));

    for (const int scene : {GameScenes::kFirstLevelIndex, GameScenes::kMapIndex}) {
        engine.LoadSceneNow(scene);
        for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60.0f);  // into the screen's entrance
        host->Draw(false);
        bare.BeginFrame(kWidth, kHeight);
        bare.EndFrame();
        ASSERT_GT(host->ui().list(UIRenderer::Layer::InFront).VtxBuffer.Size, 100) << "a drawn screen";
        ExpectSameList(host->ui().list(UIRenderer::Layer::Behind), bare.list(UIRenderer::Layer::Behind),
                       "behind");
        ExpectSameList(host->ui().list(UIRenderer::Layer::InFront), bare.list(UIRenderer::Layer::InFront),
                       "in front");
    }
}

}  // namespace

// MultisampleTargetTest.cpp -- frames are smoothed through the multisampled target: play puts its first frame on
// screen without it and draws the next one smoothed even when nothing on screen moved (so the first picture
// does not stay), screenshots are smoothed from the start, and the smoothed picture differs from the plain
// one only along edges. Draws for real in a hidden window, so it runs under a virtual display (xvfb-run).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/DesktopHost.h"
#include "render/window/WindowTestSupport.h"
#include "platform/engine/Engine.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<DesktopHost> OpenOnLevelOne(Engine& engine, bool smoothAfterFirstPresent) {
    GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    std::string error;
    auto host = DesktopHost::Open(
        engine, {.width = 360, .height = 640, .hidden = true, .smoothAfterFirstPresent = smoothAfterFirstPresent},
        error);
    EXPECT_TRUE(host) << error;
    if (!host) return nullptr;
    engine.LoadSceneNow(GameScenes::kFirstLevelIndex);
    // The level's entrance, to a still screen.
    for (int i = 0; i < 240; ++i) {
        engine.Frame(kFrame);
        host->Present();
    }
    return host;
}

// Pixels that differ between two pictures of the same size.
size_t DifferingPixels(const Screenshot& a, const Screenshot& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++differing;
    return differing;
}

}  // namespace

TEST(MultisampleTargetTest, PlaySmoothsFromTheFrameAfterTheFirstPresentEvenOnAStillScreen) {
    if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    Engine engine;
    auto host = OpenOnLevelOne(engine, true);
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->smoothed()) << "nothing is smoothed before the play loop's first present";
    host->Draw(false);
    const Screenshot plain = host->Capture();
    // The read-back frame leaves the window's picture to be drawn again: that frame is the plain one too.
    engine.Frame(kFrame);
    EXPECT_TRUE(host->Present());
    EXPECT_FALSE(host->smoothed());

    const uint64_t before = host->presentedFrames();
    host->RunLoop(2);
    EXPECT_TRUE(host->smoothed());
    EXPECT_EQ(host->presentedFrames() - before, 1u)
        << "the still screen is drawn once more, smoothed, and then rests";

    host->Draw(false);
    const Screenshot smooth = host->Capture();
    ASSERT_EQ(smooth.rgba.size(), plain.rgba.size());
    const size_t differing = DifferingPixels(plain, smooth);
    const size_t pixels = plain.rgba.size() / 4;
    EXPECT_GT(differing, 200u) << "edges are smoothed";
    EXPECT_LT(differing, pixels / 20) << "only edges change: " << differing << " of " << pixels;
    EXPECT_GT(smooth.DistinctColours(100000), plain.DistinctColours(100000));
}

TEST(MultisampleTargetTest, ScreenshotsAreSmoothedFromTheStart) {
    if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    Engine engine;
    auto host = OpenOnLevelOne(engine, false);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->smoothed());
    // Drawn twice, the same state reads back the same: the resolve leaves nothing of the frame before.
    host->Draw(false);
    const Screenshot first = host->Capture();
    host->Draw(false);
    EXPECT_EQ(DifferingPixels(first, host->Capture()), 0u);
    EXPECT_GT(first.DistinctColours(64), 16u) << "the resolved frame is what the read-back sees";
}

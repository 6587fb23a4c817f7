// FramePacingTest.cpp -- the desktop window presents a frame only when what it draws changed: a level screen
// left alone presents nothing while the engine runs its frames, and a changed label, a running tween, a
// fade, a moved camera or a turned cluster each present again (and stop once they are still). Draws for
// real in a hidden window, so it runs under a virtual display (xvfb-run).
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "app/DesktopHost.h"
#include "render/window/WindowTestSupport.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tweens.h"
#include "render/UIRenderer.h"
#include "scenes/GameScenes.h"
#include "scenes/UIFactory.h"
#include "screens/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FramePacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
        std::string error;
        host = DesktopHost::Open(engine, {.width = 360, .height = 640, .hidden = true}, error);
        ASSERT_TRUE(host) << error;
        engine.LoadSceneNow(GameScenes::kFirstLevelIndex);
        // The level's entrance (the cluster and the panels easing in, the mode banner's two seconds).
        PresentsOver(240);
        ui = UIManager::instance;
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->levelCountText, nullptr);
    }

    // Frames the window presents over `frames` engine frames of 1/60 s, `before` running ahead of each.
    int PresentsOver(int frames, const std::function<void(int)>& before = {}) {
        const uint64_t start = host->presentedFrames();
        for (int i = 0; i < frames; ++i) {
            if (before) before(i);
            engine.Frame(kFrame);
            host->Present();
        }
        return static_cast<int>(host->presentedFrames() - start);
    }

    Engine engine;
    std::unique_ptr<DesktopHost> host;
    UIManager* ui = nullptr;
};

TEST_F(FramePacingTest, AnIdleLevelScreenPresentsNoFrameOverTwoSeconds) {
    EXPECT_EQ(PresentsOver(120), 0);
    // The screenshot path draws whatever the frame holds; the play loop still presents nothing after it.
    host->Draw(false);
    EXPECT_GT(host->Capture().DistinctColours(64), 16u) << "the read-back frame is drawn";
    EXPECT_EQ(PresentsOver(1), 1) << "the window's picture is the one before the read-back frame";
    EXPECT_EQ(PresentsOver(60), 0);
}

TEST_F(FramePacingTest, AChangedLabelPresentsOnceThenRests) {
    EXPECT_EQ(PresentsOver(1, [&](int) { ui->levelCountText->SetText("Level 77"); }), 1);
    EXPECT_EQ(PresentsOver(60), 0);
    // Its colour alone, and its visibility, are changes too.
    EXPECT_EQ(PresentsOver(1, [&](int) { ui->levelCountText->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f)); }), 1);
    EXPECT_EQ(PresentsOver(1, [&](int) { ui->levelCountText->gameObject()->SetActive(false); }), 1);
    EXPECT_EQ(PresentsOver(30), 0);
    EXPECT_EQ(PresentsOver(1, [&](int) { ui->levelCountText->gameObject()->SetActive(true); }), 1);
}

TEST_F(FramePacingTest, ARunningTweenPresentsEveryFrameOfItsRunAndThenStops) {
    Tweens::Scale(ui->levelCountText->transform(), 1.3f, 0.5f);
    EXPECT_GE(PresentsOver(30), 29);  // the frame the tween lands on may already hold its end
    PresentsOver(10);
    EXPECT_EQ(PresentsOver(60), 0);
    // A fade draws each step of its way out, and nothing once the graphic is gone.
    Tweens::Fade(*ui->levelCountText, 0.0f, 0.25f);
    EXPECT_GE(PresentsOver(15), 14);
    PresentsOver(10);
    EXPECT_EQ(PresentsOver(60), 0);
}

// The running clock changes its label once a second and its pulse holds still until the last seconds: the
// level screen then presents at most twice a second. In the last ten seconds the pulse and the red alert
// move on every frame, and every frame is presented.
TEST_F(FramePacingTest, TheRunningClockPresentsAtMostTwiceASecondUntilItsLastSeconds) {
    ui->timer = 60.0f;
    ui->isPlay = true;
    const int calm = PresentsOver(300);
    EXPECT_GE(calm, 4) << "the label's seconds are shown";
    EXPECT_LE(calm, 10) << "5 s of the running clock";
    EXPECT_EQ(ui->timerText->text(), UIManager::ClockText(ui->timer));
    ui->timer = 9.0f;
    PresentsOver(1);
    EXPECT_GE(PresentsOver(60), 58) << "the last seconds pulse";
}

TEST_F(FramePacingTest, AMovedCameraOrATurnedClusterPresentsAgain) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Turned where it stands: the same eye, so the same sides face it, but another view.
    EXPECT_EQ(PresentsOver(1,
                           [&](int) {
                               camera->transform().SetRotation(camera->transform().rotation() *
                                                               glm::angleAxis(0.02f, glm::vec3(0, 1, 0)));
                           }),
              1);
    EXPECT_EQ(PresentsOver(30), 0);
    EXPECT_EQ(PresentsOver(1,
                           [&](int) {
                               camera->transform().SetPosition(camera->transform().position() +
                                                               glm::vec3(0, 0.1f, 0));
                           }),
              1);
    EXPECT_EQ(PresentsOver(30), 0);
    GameObject* holder = GameObject::Find("levelHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(PresentsOver(10,
                           [&](int i) {
                               holder->transform().SetRotation(
                                   glm::angleAxis(0.05f * static_cast<float>(i + 1), glm::vec3(0, 1, 0)));
                           }),
              10);
    EXPECT_EQ(PresentsOver(30), 0);
}

// The level's backdrop (a plain opaque rect over the whole screen) is the frame's clear colour, not a drawn
// layer: the picture shows its colour, a change of it presents, and the camera's colour under it does not
// until the backdrop goes.
TEST_F(FramePacingTest, TheBackdropIsClearedToItsColourAndItsChangesPresent) {
    ASSERT_NE(ui->backGroundImage, nullptr);
    ASSERT_NE(ui->backGroundImage2, nullptr);
    const auto corner = [&] {
        host->Draw(false);
        return host->Capture().At(3, host->drawableSize().y * 7 / 10);  // left of the cluster, under the bar
    };
    const glm::vec3 fill(0xe8 / 255.0f, 0xf0 / 255.0f, 0xfb / 255.0f);  // background_normal
    EXPECT_LT(glm::length(corner() - fill), 0.01f);
    PresentsOver(1);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(PresentsOver(1, [&](int) { camera->backgroundColor = glm::vec4(0.2f, 0.3f, 0.4f, 1.0f); }), 0)
        << "the camera's colour lies under the backdrop";
    EXPECT_EQ(PresentsOver(1, [&](int) { ui->backGroundImage->SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f)); }), 1);
    EXPECT_LT(glm::length(corner() - fill * glm::vec3(0.5f, 1.0f, 1.0f)), 0.01f);
    PresentsOver(1);
    EXPECT_EQ(PresentsOver(1,
                           [&](int) {
                               ui->backGroundImage->gameObject()->SetActive(false);
                               ui->backGroundImage2->gameObject()->SetActive(false);
                           }),
              1);
    EXPECT_LT(glm::length(corner() - glm::vec3(0.2f, 0.3f, 0.4f)), 0.01f) << "the camera's colour shows";
}

// A panel's dimmer (a plain translucent rect over the whole screen, in front of the cluster) is not drawn as
// a blended pass: every colour under it takes its veil, and the picture is the one the blended rect gives,
// to the rounding of one 8-bit step or two. The passes under the front UI still show without it.
TEST_F(FramePacingTest, APanelsDimmerVeilsWhatLiesUnderItWithoutABlendedPass) {
    const glm::ivec2 size = host->drawableSize();
    // The backdrop, the cluster, the top bar, under a card too small to cover any of them.
    const glm::ivec2 points[] = {
        {3, size.y * 7 / 10}, {size.x * 5 / 12, size.y * 3 / 5}, {size.x / 2, size.y - 4}, {size.x - 3, 3}};
    host->Draw(false);
    const Screenshot clear = host->Capture();
    RectTransform* canvas = UIFactory::RootCanvas("veilCanvas", 50);
    GameObject* panel = UIFactory::Panel("veilPanel", canvas->transform(), "card", {4.0f, 4.0f});
    panel->SetActive(true);
    EXPECT_EQ(PresentsOver(1), 1) << "the dimmer shows";
    EXPECT_FALSE(host->ui().veil().none()) << "the dimmer is the veil, not a drawn rect";
    EXPECT_NEAR(host->ui().veil().keep, 0.4f, 0.003f);
    host->Draw(false);
    const Screenshot veiled = host->Capture();
    for (const glm::ivec2& p : points) {
        const glm::vec3 expected = clear.At(p.x, p.y) * 0.4f;  // black at 0.6 over it
        EXPECT_LT(glm::length(veiled.At(p.x, p.y) - expected), 2.5f / 255.0f)
            << p.x << "," << p.y << ": " << veiled.At(p.x, p.y).r << " for " << expected.r;
    }
    PresentsOver(1);  // the window's own picture again, after the read-back frame
    EXPECT_EQ(PresentsOver(30), 0);
    panel->GetComponent<Image>()->SetColor({0, 0, 0, 0.3f});
    EXPECT_EQ(PresentsOver(1), 1) << "another veil is another picture";
    host->DrawUnderFrontUI();
    EXPECT_TRUE(host->ui().veil().none());
    const Screenshot under = host->Capture();
    for (const glm::ivec2& p : {points[0], points[1]})  // the backdrop and the cluster; the bar is in front
        EXPECT_EQ(under.At(p.x, p.y), clear.At(p.x, p.y)) << p.x << "," << p.y;
}

}  // namespace

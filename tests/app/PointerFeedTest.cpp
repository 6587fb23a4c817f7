// PointerFeedTest.cpp -- the hosts' shared pointer mapping: window points to screen pixels, a touch owning
// the pointer over the mouse, the first finger as the pointer, the touch count and the movement axes' unit.
#include "app/PointerFeed.h"

#include <gtest/gtest.h>

#include "data/RemoteSettings.h"
#include "level/ObjectRotate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"

namespace {

using Phase = PointerFeed::Phase;

class PointerFeedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(feed.Resize({1080, 1920}, {540, 960})); }
    void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
    // One engine frame's view of the raw state.
    void Sample() { input.Sample(); }

    InputState input;
    PointerFeed feed{input};
};

TEST_F(PointerFeedTest, WindowPointsBecomeScreenPixelsFromTheBottom) {
    struct Case {
        glm::vec2 window, screen;
    };
    const Case cases[] = {{{0, 0}, {0, 1920}}, {{540, 960}, {1080, 0}}, {{135, 240}, {270, 1440}}};
    for (const Case& c : cases) {
        EXPECT_EQ(feed.ToScreen(c.window), c.screen) << c.window.x << "," << c.window.y;
    }
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(PointerFeedTest, AnEmptyDrawableKeepsTheLastSize) {
    EXPECT_FALSE(feed.Resize({0, 0}, {540, 960}));
    EXPECT_EQ(feed.drawable(), glm::ivec2(1080, 1920));
    EXPECT_EQ(Screen::width(), 1080);
}

TEST_F(PointerFeedTest, MousePressesMovesAndReleases) {
    feed.Mouse({100, 100}, Phase::Down);
    Sample();
    EXPECT_TRUE(input.pressedThisFrame());
    EXPECT_EQ(input.pointer(), glm::vec2(200, 1720));
    feed.Mouse({110, 100}, Phase::Move);
    Sample();
    EXPECT_TRUE(input.held());
    EXPECT_GT(input.axes().x, 0.0f);
    feed.Mouse({110, 100}, Phase::Up);
    Sample();
    EXPECT_TRUE(input.releasedThisFrame());
    EXPECT_FALSE(input.held());
}

// The host hands over only its screen's width: at the default speed a drag across the whole width turns the
// cluster half a turn, on a phone, a small window and a wide tablet alike.
TEST_F(PointerFeedTest, ADragAcrossTheScreenTurnsTheClusterHalfATurnOnEveryScreen) {
    for (const glm::ivec2 drawable :
         {glm::ivec2(1080, 1920), glm::ivec2(720, 1280), glm::ivec2(2048, 1536)}) {
        const glm::vec2 window = glm::vec2(drawable) / 2.0f;
        ASSERT_TRUE(feed.Resize(drawable, window));
        feed.Mouse({0, 100}, Phase::Down);
        Sample();
        feed.Mouse({window.x, 100}, Phase::Move);
        Sample();
        const float degrees =
            input.axes().x * RemoteSettings::RotateSpeed.fallback() * ObjectRotate::kDegreesPerAxisUnit;
        EXPECT_NEAR(degrees, 180.0f, 0.1f) << drawable.x << " pixels wide";
        feed.Mouse({window.x, 100}, Phase::Up);
        Sample();
    }
}

TEST_F(PointerFeedTest, ATouchOwnsThePointerOverTheMouse) {
    feed.Finger(7, {50, 50}, Phase::Down);
    feed.Mouse({400, 400}, Phase::Move);
    feed.Mouse({400, 400}, Phase::Up);
    Sample();
    EXPECT_EQ(input.pointer(), glm::vec2(100, 1820));
    EXPECT_TRUE(input.held());
    EXPECT_EQ(input.touchCount(), 1);
    feed.Finger(7, {50, 50}, Phase::Up);
    feed.Mouse({400, 400}, Phase::Move);
    Sample();
    EXPECT_EQ(input.pointer(), glm::vec2(800, 1120));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(PointerFeedTest, TheFirstFingerIsThePointerAndTheOthersOnlyCount) {
    feed.Finger(1, {10, 10}, Phase::Down);
    feed.Finger(2, {300, 300}, Phase::Down);
    feed.Finger(2, {310, 300}, Phase::Move);
    Sample();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.pointer(), glm::vec2(20, 1900));

    // The first finger lifts: a release, and the second drives the pointer from its next event.
    feed.Finger(1, {10, 10}, Phase::Up);
    Sample();
    EXPECT_TRUE(input.releasedThisFrame());
    EXPECT_EQ(input.touchCount(), 1);
    feed.Finger(2, {320, 300}, Phase::Move);
    Sample();
    EXPECT_EQ(input.pointer(), glm::vec2(640, 1320));
    EXPECT_TRUE(input.held());
}

TEST_F(PointerFeedTest, AFingerThatNeverCameDownIsIgnored) {
    feed.Finger(9, {200, 200}, Phase::Move);
    feed.Finger(9, {200, 200}, Phase::Up);
    Sample();
    EXPECT_FALSE(input.releasedThisFrame());
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.pointer(), glm::vec2(0, 0));
}

}  // namespace

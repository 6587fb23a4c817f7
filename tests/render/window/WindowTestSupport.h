// WindowTestSupport.h -- what the window tests share: whether a display is there to open a window on, and a
// fixture holding a small hidden window whose GL context the test's renderers and programs use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/DesktopHost.h"
#include "platform/engine/Engine.h"

// The tests draw for real: they run under a virtual display (xvfb-run) and skip without one.
inline bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// A hidden 64 x 64 window and its current GL context; skipped where there is no display.
class HiddenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string error;
        host = DesktopHost::Open(engine, {.width = 64, .height = 64, .hidden = true}, error);
        ASSERT_TRUE(host) << error;
    }

    Engine engine;
    std::unique_ptr<DesktopHost> host;
};

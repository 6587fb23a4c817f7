// SdlLogRoutingTest.cpp -- what SDL and the ALSA library print reaches the game's log as debug lines and
// never the terminal; debug lines are echoed only when asked for.
#include "app/SdlLogRouting.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

namespace {

// snd_pcm_open from alsa/pcm.h, reached as SDL's audio reaches it.
using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
constexpr int kPlayback = 0;

}  // namespace

TEST(SdlLogRouting, SdlsOwnLogBecomesDebugLinesOffTheTerminal) {
    SdlLogRouting::Install();
    LogCapture log;
    testing::internal::CaptureStderr();
    // What SDL prints by default: its application category from the information priority up.
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "device %s is gone", "hw:0");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(log.Contains("SDL: device hw:0 is gone"));
}

TEST(SdlLogRouting, AlsasErrorPrinterWritesDebugLinesInstead) {
    SdlLogRouting::Install();
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
    auto open = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(SdlLogRouting::alsaRouted());
    LogCapture log;
    testing::internal::CaptureStderr();
    void* pcm = nullptr;
    // A device no configuration names: ALSA reports it through its error printer.
    EXPECT_LT(open(&pcm, "hookle_no_such_device", kPlayback, 0), 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_TRUE(log.Contains("ALSA: ")) << "the report is in the log";
    EXPECT_TRUE(log.Contains("hookle_no_such_device"));
    dlclose(alsa);
}

TEST(SdlLogRouting, AnAlsaLineNamesWhereTheReportCameFrom) {
    EXPECT_EQ(SdlLogRouting::AlsaLine("pcm.c", 2666, "snd_pcm_open_noupdate", "Unknown PCM default"),
              "ALSA: pcm.c:2666 (snd_pcm_open_noupdate) Unknown PCM default");
    EXPECT_EQ(SdlLogRouting::AlsaLine(nullptr, 0, nullptr, "x"), "ALSA: ?:0 (?) x");
}

TEST(Log, DebugLinesReachCapturesAndTheTerminalOnlyWhenAskedFor) {
    LogCapture log;
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "debug echo on" : "debug echo off");
        Log::SetDebugEcho(echo);
        testing::internal::CaptureStderr();
        Log::Debug("underneath");
        Log::Info("the game's own");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, echo ? "debug: underneath\nthe game's own\n" : "the game's own\n");
    }
    Log::SetDebugEcho(false);
    EXPECT_EQ(log.Count("underneath"), 2u);
}

// DeviceStoreCrashTest.cpp -- a writer killed at random moments leaves exactly its last committed frame.
// A child process commits frame after frame; the parent kills it with SIGKILL, reopens the store and checks
// that every key agrees with one frame number, that the file was never set aside, and that a writer which
// resumes from the stored frame never goes back. The kill delays come from a seed the test prints; setting
// HOOKLE_STORE_CRASH_SEED to it replays the same delays.
#include "platform/engine/DeviceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "common/TempDir.h"
#include "platform/engine/Log.h"

namespace {

constexpr int kKills = 60;
constexpr int kMaxDelayUs = 20000;
constexpr int kCounterKeys = 8;
constexpr int kBulkKeys = 150;

std::string CounterKey(int i) { return fmt::format("k{}", i); }
std::string MarkerKey(int frame) { return fmt::format("d{}", frame); }
std::string BulkKey(int i) { return fmt::format("bulk{}", i); }
// Long enough to spill over several pages, and of a length that changes from frame to frame.
std::string TextOf(int frame) { return std::string(200 + frame % 5000, static_cast<char>('a' + frame % 26)); }
// Frames 0-4 of every ten hold the bulk keys (written at 0 with that frame's number), frames 5-9 do not.
bool HoldsBulk(int frame) { return frame % 10 < 5; }

// One frame's writes: counters and a float set to the frame, the previous frame's marker deleted and this
// one's added, and every fifth frame a large batch of keys written or deleted.
void WriteFrame(DeviceStore& store, int frame) {
    store.SetInt("frame", frame);
    for (int i = 0; i < kCounterKeys; ++i) store.SetInt(CounterKey(i), frame);
    store.SetFloat("f", static_cast<float>(frame) + 0.5f);
    store.SetString("t", TextOf(frame));
    store.DeleteKey(MarkerKey(frame - 1));
    store.SetInt(MarkerKey(frame), frame);
    if (frame % 10 == 0)
        for (int i = 0; i < kBulkKeys; ++i) store.SetInt(BulkKey(i), frame);
    if (frame % 10 == 5)
        for (int i = 0; i < kBulkKeys; ++i) store.DeleteKey(BulkKey(i));
}

// The child: resumes after the stored frame and commits frames until killed (or orphaned).
[[noreturn]] void RunWriter(const std::string& path, pid_t parent) {
    DeviceStore store(path);
    for (int frame = store.GetInt("frame", 0) + 1; getppid() == parent; ++frame) {
        WriteFrame(store, frame);
        store.Commit();
    }
    _exit(0);
}

// Checks that the store holds one whole frame and returns its number (0: nothing committed yet).
int CheckedFrame(const std::string& path) {
    DeviceStore store(path);
    const int frame = store.GetInt("frame", 0);
    SCOPED_TRACE(fmt::format("stored frame {}", frame));
    if (frame == 0) {
        EXPECT_FALSE(store.HasKey(CounterKey(0)));
        EXPECT_FALSE(store.HasKey("t"));
        return 0;
    }
    for (int i = 0; i < kCounterKeys; ++i) EXPECT_EQ(store.GetInt(CounterKey(i), -1), frame) << CounterKey(i);
    EXPECT_EQ(store.GetFloat("f", -1.0f), static_cast<float>(frame) + 0.5f);
    EXPECT_EQ(store.GetString("t"), TextOf(frame));
    EXPECT_FALSE(store.HasKey(MarkerKey(frame - 1)));
    EXPECT_EQ(store.GetInt(MarkerKey(frame), -1), frame);
    EXPECT_FALSE(store.HasKey(MarkerKey(frame + 1)));
    const int bulkFrame = frame - frame % 10;
    for (int i = 0; i < kBulkKeys; ++i) {
        if (HoldsBulk(frame) && bulkFrame > 0)
            EXPECT_EQ(store.GetInt(BulkKey(i), -1), bulkFrame) << BulkKey(i);
        else
            EXPECT_FALSE(store.HasKey(BulkKey(i))) << BulkKey(i);
    }
    return frame;
}

// The seed of the kill delays: HOOKLE_STORE_CRASH_SEED when set (a whole number), else a fresh one.
std::optional<unsigned> DelaySeed() {
    const char* set = std::getenv("HOOKLE_STORE_CRASH_SEED");
    if (!set) return std::random_device{}();
    char* end = nullptr;
    const unsigned long value = std::strtoul(set, &end, 10);
    if (*set == '\0' || *end != '\0' || value > 0xffffffffUL) return std::nullopt;
    return static_cast<unsigned>(value);
}

bool AnyFileSetAside(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(DeviceStoreCrashTest, KilledWriterLeavesTheLastCommittedFrame) {
    TempDir dir;
    const std::string path = dir.File("store.db");
    LogCapture log;
    const std::optional<unsigned> seed = DelaySeed();
    ASSERT_TRUE(seed) << "HOOKLE_STORE_CRASH_SEED is not a whole number below 2^32: "
                      << std::getenv("HOOKLE_STORE_CRASH_SEED");
    std::cout << fmt::format("kill delays from seed {} (HOOKLE_STORE_CRASH_SEED={} replays them)\n", *seed,
                             *seed);
    RecordProperty("seed", std::to_string(*seed));
    SCOPED_TRACE(fmt::format("seed {}: rerun with HOOKLE_STORE_CRASH_SEED={}", *seed, *seed));
    std::mt19937 rng(*seed);
    std::uniform_int_distribution<int> delayUs(0, kMaxDelayUs);

    int lastFrame = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        const pid_t parent = getpid();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(path, parent);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;

        const int frame = CheckedFrame(path);
        ASSERT_FALSE(testing::Test::HasFailure()) << "torn frame";
        ASSERT_GE(frame, lastFrame) << "the store went back to an older frame";
        ASSERT_FALSE(AnyFileSetAside(dir)) << "the store was found corrupt";
        lastFrame = frame;
    }
    EXPECT_GT(lastFrame, 0) << "no writer ever committed a frame";
    EXPECT_EQ(log.Count("DeviceStore:"), 0u) << "reopening after a kill should be silent";
}

}  // namespace

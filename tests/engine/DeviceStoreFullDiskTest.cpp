// DeviceStoreFullDiskTest.cpp -- the device store on a disk that fills up during a session: a commit refused
// for want of space is retried after the WAL has been checkpointed and rewound, so play keeps saving, and a
// run of failures is one line.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "common/QuotaVfs.h"
#include "common/TempDir.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Log.h"

namespace {

// A frame's writes as play makes them: the same keys with new values of the same size.
void PlayFrame(DeviceStore& store, int frame) {
    store.SetInt("LEVEL", frame);
    store.SetString("progress", fmt::format("{:0>2000}", frame));
}

TEST(DeviceStoreFullDiskTest, ACommitRefusedForSpaceGoesThroughOnceTheWalIsRewound) {
    TempDir dir;
    const std::string path = dir.File("store.db");
    QuotaVfs disk;
    LogCapture log;
    {
        DeviceStore store(path);
        PlayFrame(store, 0);
        ASSERT_TRUE(store.Commit());
        store.RequestFullSync();  // with nothing new: a checkpoint puts every page of the table in the main
                                  // file
        ASSERT_TRUE(store.Commit());
        // A session's frames pile up in the WAL until the automatic checkpoint, hundreds of pages away.
        for (int frame = 1; frame <= 60; ++frame) {
            PlayFrame(store, frame);
            ASSERT_TRUE(store.Commit());
        }
        // The disk is full now: the WAL cannot grow by a single page.
        disk.SetQuota(disk.Used());
        for (int frame = 61; frame <= 300; ++frame) {
            PlayFrame(store, frame);
            store.Commit();
        }
        EXPECT_GT(disk.refusedWrites, 0) << "the disk never filled: the test shows nothing";
        EXPECT_FALSE(store.HasPendingChanges()) << "the last frames are still waiting";
        EXPECT_LE(log.Count("failed"), 1u) << "one line per run of failures";
        EXPECT_EQ(log.Count("commit"), 2 * log.Count("failed")) << "a run that ends says so once";
    }
    disk.Unlimited();
    DeviceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("LEVEL"), 300);
    EXPECT_TRUE(reopened.GetString("progress") == fmt::format("{:0>2000}", 300));
}

// Space the player frees lets the very next commit through, with the frames kept meanwhile.
TEST(DeviceStoreFullDiskTest, FramesKeptWhileTheDiskIsFullLandWhenSpaceComesBack) {
    TempDir dir;
    const std::string path = dir.File("store.db");
    QuotaVfs disk;
    LogCapture log;
    {
        DeviceStore store(path);
        store.SetInt("LEVEL", 1);
        ASSERT_TRUE(store.Commit());
        disk.SetQuota(disk.Used());
        // New keys need new pages in the main file too: no checkpoint can make room for them.
        for (int i = 0; i < 200; ++i) store.SetString(fmt::format("key{}", i), std::string(500, 'x'));
        EXPECT_FALSE(store.Commit());
        EXPECT_FALSE(store.Commit());
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_EQ(log.Count("failed"), 1u);
        disk.Unlimited();
        EXPECT_TRUE(store.Commit());
        EXPECT_TRUE(log.Contains("succeeded after 2 failed"));
    }
    DeviceStore reopened(path);
    EXPECT_EQ(reopened.GetString("key199"), std::string(500, 'x'));
}

}  // namespace

// DeviceStoreTest.cpp -- the device store's typed keys, commits, persistence, and how it meets bad files and
// rows.
#include "platform/engine/DeviceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/TempDir.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

// Drives DeviceStore through whole sessions on a real SQLite file: one store writes, commits and
// closes, and another on the same path shows what was saved. The fixture supplies the folder, the
// path and a log capture, so tests also count the lines the store writes. Bad files and rows are
// planted with raw bytes or raw SQL while no store is open, and a forked child that is killed
// plays the crash. Scopes matter, because a store's destructor commits. Two parameterised suites
// run one body over tables of unreadable files and misfit rows.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The length is passed explicitly, so NUL bytes are written too, and the
// stream closes on return, before a store opens the path.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `sql` on the file through SQLite directly, as another program (or a damaged disk) would.
void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates the database when the path has no file yet, which the kGarbage cases that build a
    // foreign schema rely on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in: " << sql;
    // SQLite sets the message only on an error, and sqlite3_free accepts null, so this runs either
    // way.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Runs `body` in a child process that is killed with SIGKILL while its stores are still open: `body` gets
// the kill as its argument and calls it last, before any store of its own goes out of scope and commits.
void InKilledChild(const std::function<void(const std::function<void()>& kill)>& body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor or exit handler runs and pending changes stay
        // uncommitted.
        body([] { raise(SIGKILL); });
        // _exit skips exit handlers and the destructors of objects copied by the fork, so the
        // child leaves the parent's test folder alone. Status 1 then fails the parent's check for
        // a death by signal.
        _exit(1);  // `body` returned without calling the kill
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Failures inside the child are not counted in the parent; how the child ended is all that the
    // parent learns.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
}

class DeviceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    // Store files the store set aside next to its own (their journals, moved with them, not listed).
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            // Filtering out the journals makes one set-aside store count as one entry, so tests
            // can compare the size with the number of bad files.
            if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-journal"))
                found.push_back(entry.path());
        }
        return found;
    }
    // Lines the store logged (every one starts with its name).
    size_t StoreLines() const { return log_.Count("DeviceStore:"); }

    // Must stay the first member: path_ is built from it, and as members are destroyed in reverse
    // order it outlives the other two.
    TempDir dir_;
    const std::string path_ = dir_.File("store.db");
    LogCapture log_;
};

TEST_F(DeviceStoreTest, MissingKeysGiveTheDefaultOfEachRead) {
    DeviceStore store(path_);
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", 250), 250);
    EXPECT_EQ(store.GetInt("coins", -3), -3);
    EXPECT_EQ(store.GetFloat("volume"), 0.0f);
    EXPECT_EQ(store.GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "guest"), "guest");
    // Reading with a default must not create the key or leave anything to commit.
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(StoreLines(), 0u) << "an absent key is not an error";
    EXPECT_EQ(store.Path(), path_);
}

TEST_F(DeviceStoreTest, PresenceFollowsWritesDeletesAndReopen) {
    {
        DeviceStore store(path_);
        store.SetInt("a", 0);  // a zero or empty value is still present
        store.SetString("b", "");
        store.SetFloat("c", 0.0f);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        // Written and deleted before any commit, so no trace of "c" may reach the file.
        store.DeleteKey("c");
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_TRUE(store.Commit());
    }
    DeviceStore store(path_);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    store.DeleteKey("never-written");
    EXPECT_FALSE(store.HasPendingChanges()) << "deleting an absent key changes nothing";
}

TEST_F(DeviceStoreTest, ValuesSurviveReopenExactly) {
    // The length 12 (6 + 1 + 5) keeps the NUL and what follows it; without it the string would
    // stop at "before".
    const std::string withNul("before\0after", 12);
    const std::string large(200000, 'z');
    const float floats[] = {-0.0f,        0.1f,    -1.5e-7f, FLT_MIN,
                            FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::infinity()};
    {
        DeviceStore store(path_);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        // Keys run from f0 to f7 by position in floats, and the loop after the reopen rebuilds
        // them from the same index.
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat(fmt::format("f{}", i), floats[i]);
        store.SetString("utf8", "h\xC3\xA9llo \xE2\x9C\x93");
        store.SetString("nul", withNul);
        store.SetString("large", large);
        store.SetString("empty", "");
        store.SetInt("key with 'quotes' and \xC3\xA9", 7);
        EXPECT_TRUE(store.Commit());
    }
    DeviceStore store(path_);
    EXPECT_EQ(store.GetInt("min", 1), INT_MIN);
    EXPECT_EQ(store.GetInt("max", 1), INT_MAX);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default 42 is not in the list, so a lost float cannot pass. The bytes are compared
        // because == would accept 0.0f for -0.0f.
        const float read = store.GetFloat(fmt::format("f{}", i), 42.0f);
        EXPECT_EQ(std::memcmp(&read, &floats[i], sizeof read), 0) << "float " << i << ": " << read;
    }
    EXPECT_EQ(store.GetString("utf8"), "h\xC3\xA9llo \xE2\x9C\x93");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("large"), large);
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string is a stored value, so the caller's default must not replace it.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetInt("key with 'quotes' and \xC3\xA9"), 7);
    EXPECT_EQ(StoreLines(), 0u);
}

TEST_F(DeviceStoreTest, KeyRewrittenWithAnotherTypeTakesTheNewType) {
    {
        DeviceStore store(path_);
        store.SetInt("best", 3);
        EXPECT_TRUE(store.Commit());
        store.SetString("best", "three");
        EXPECT_EQ(store.GetString("best"), "three");
        // The first mismatched read logs a line and the second stays silent. Both give the
        // caller's default; the text is not converted to a number.
        EXPECT_EQ(store.GetInt("best", -1), -1);
        EXPECT_EQ(store.GetInt("best", -1), -1);
        EXPECT_EQ(log_.Count("\"best\""), 1u) << "one line per bad key, not one per read";
        EXPECT_TRUE(log_.Contains("holds Text, read as Int"));
        EXPECT_TRUE(store.Commit());
    }
    DeviceStore store(path_);
    EXPECT_EQ(store.GetString("best"), "three");
    EXPECT_EQ(store.GetFloat("best", 2.5f), 2.5f);
    // log_ spans both sessions: one line came from the first store and one from this one, since a
    // new store remembers no earlier reports.
    EXPECT_EQ(log_.Count("\"best\""), 2u);
    store.SetFloat("best", 1.25f);  // writing the key again clears the report
    EXPECT_EQ(store.GetFloat("best"), 1.25f);
    // The third line: SetFloat cleared the report for "best", so the next read as the wrong type
    // is logged again.
    EXPECT_EQ(store.GetInt("best", 9), 9);
    EXPECT_EQ(log_.Count("\"best\""), 3u);
}

TEST_F(DeviceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    {
        DeviceStore store(path_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        EXPECT_TRUE(store.Commit());
        store.DeleteKey("a");
        EXPECT_TRUE(store.HasPendingChanges());
        // The delete shows in reads at once, before it is committed.
        EXPECT_EQ(store.GetInt("a", 5), 5);
        EXPECT_TRUE(store.Commit());
    }
    DeviceStore store(path_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
}

TEST_F(DeviceStoreTest, DeleteAllKeepsOnlyLaterWrites) {
    {
        DeviceStore store(path_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "x");
        EXPECT_TRUE(store.Commit());
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasPendingChanges());
        store.SetInt("b", 2);  // the same value as before the wipe must still be saved
        store.SetInt("d", 4);
        EXPECT_TRUE(store.Commit());
    }
    DeviceStore store(path_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_EQ(store.GetInt("d"), 4);
}

TEST_F(DeviceStoreTest, RewritingTheHeldValueLeavesNothingPending) {
    DeviceStore store(path_);
    store.SetInt("i", 1);
    store.SetFloat("f", 0.0f);
    store.SetString("s", "x");
    EXPECT_TRUE(store.Commit());
    store.SetInt("i", 1);
    store.SetFloat("f", 0.0f);
    store.SetString("s", "x");
    EXPECT_FALSE(store.HasPendingChanges());
    // 0.0f == -0.0f is true, so a store that compared values with == would drop this write as
    // unchanged.
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.HasPendingChanges()) << "-0 is another value than 0";
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
    // The default 1.0f is positive, so only a stored -0.0f passes.
    EXPECT_TRUE(std::signbit(store.GetFloat("f", 1.0f)));
}

TEST_F(DeviceStoreTest, NanIsRefused) {
    DeviceStore store(path_);
    store.SetFloat("f", 2.0f);
    // The refused write leaves the earlier 2.0f in place; for the unwritten "g" below it must not
    // create the key either.
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("f"), 2.0f);
    EXPECT_TRUE(log_.Contains("NaN"));
    store.SetFloat("g", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.HasKey("g"));
}

TEST_F(DeviceStoreTest, UncommittedWritesAreLostInACrash) {
    {
        DeviceStore store(path_);
        store.SetInt("kept", 1);
        store.SetInt("deleted-later", 1);
        EXPECT_TRUE(store.Commit());
    }
    // The parent's store is closed before the fork and the child opens its own, because an SQLite
    // connection must not be carried across a fork.
    InKilledChild([&](const auto& kill) {
        DeviceStore store(path_);
        store.SetInt("kept", 2);
        store.SetInt("committed", 3);
        store.Commit();
        // Everything from here to the kill is uncommitted: a changed value, a new key, a delete
        // and a wipe, none of which may show after the crash.
        store.SetInt("kept", 99);
        store.SetInt("uncommitted", 4);
        store.DeleteKey("deleted-later");
        store.DeleteAll();
        kill();
    });
    DeviceStore store(path_);
    // 2 is the child's last commit: 1 would mean that commit was lost, 99 that a pending write got
    // out.
    EXPECT_EQ(store.GetInt("kept"), 2);
    EXPECT_EQ(store.GetInt("committed"), 3);
    EXPECT_FALSE(store.HasKey("uncommitted"));
    EXPECT_EQ(store.GetInt("deleted-later"), 1);
    EXPECT_TRUE(AsideFiles().empty());
    // Picking up what a killed writer left behind is ordinary work for the store, so it neither
    // logs nor moves the file.
    EXPECT_EQ(StoreLines(), 0u);
}

TEST_F(DeviceStoreTest, ManyDeletesAndWritesLandInOneCommit) {
    {
        DeviceStore store(path_);
        for (int i = 0; i < 1100; ++i) store.SetInt(fmt::format("level.{}.stars", i), i % 4);
        store.SetString("profile", "p");
        EXPECT_TRUE(store.Commit());
        // 1100 deletes and 10 writes go into a single commit, while "profile" has to come through
        // untouched.
        for (int i = 0; i < 1100; ++i) store.DeleteKey(fmt::format("level.{}.stars", i));
        for (int i = 0; i < 10; ++i) store.SetInt(fmt::format("new.{}", i), i);
        EXPECT_TRUE(store.Commit());
        EXPECT_FALSE(store.HasPendingChanges());
    }
    DeviceStore store(path_);
    // ASSERT stops at the first key that is still there instead of printing up to 1100 failures.
    for (int i = 0; i < 1100; ++i) ASSERT_FALSE(store.HasKey(fmt::format("level.{}.stars", i))) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(store.GetInt(fmt::format("new.{}", i), -1), i);
    EXPECT_EQ(store.GetString("profile"), "p");
}

TEST_F(DeviceStoreTest, FailedCommitKeepsChangesForTheNext) {
    DeviceStore store(path_);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Commit());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the lock now, without writing anything, so the store's commits fail until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK);  // holds the write lock
    store.SetInt("a", 2);
    store.DeleteAll();
    store.SetInt("b", 3);
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(log_.Count("failed"), 1u) << "a run of failed commits is one line";
    EXPECT_TRUE(log_.Contains(path_));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_TRUE(log_.Contains("succeeded after 2 failed"));
    DeviceStore reopened(path_);
    // The wipe, and not only the write of "b", has to survive both failed commits.
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b"), 3);
}

// A full sync with nothing new still makes earlier commits durable: they reach the main file, which a copy of
// that file alone (without its WAL) shows.
TEST_F(DeviceStoreTest, FullSyncMovesEarlierCommitsIntoTheMainFile) {
    DeviceStore store(path_);
    store.SetInt("purchase", 1);
    EXPECT_TRUE(store.Commit());
    // Copied while the store is open, so the commit may still sit in the WAL. The copy has another
    // name and therefore no WAL beside it.
    fs::copy_file(path_, dir_.File("before.db"));
    store.RequestFullSync();
    // Nothing is pending here, yet this commit may not return early: the requested sync still has
    // to move the earlier one into the main file.
    EXPECT_TRUE(store.Commit());
    fs::copy_file(path_, dir_.File("after.db"));

    EXPECT_FALSE(DeviceStore(dir_.File("before.db")).HasKey("purchase"))
        << "the commit was still only in the WAL";
    EXPECT_EQ(DeviceStore(dir_.File("after.db")).GetInt("purchase"), 1);

    // This time the sync is requested together with a new write, and one commit has to deal with
    // both.
    store.SetInt("purchase", 2);
    store.RequestFullSync();
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(DeviceStore(path_).GetInt("purchase"), 2);
}

// ---- files that are not a store ----

struct Garbage {
    // Becomes the end of the test's name, so it has to be unique in the table and made of
    // characters that gtest accepts.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// A real store large enough to have many pages.
void MakeStore(const std::string& path) {
    DeviceStore store(path);
    // 3000 values of 60 bytes are 180,000 bytes, about 44 pages of 4096 before keys and overhead,
    // so the file reaches well past the range that DamagedPages overwrites.
    for (int i = 0; i < 3000; ++i) store.SetString(fmt::format("key{}", i), std::string(60, 'x'));
    store.Commit();
}

// Opening for both in and out keeps the existing contents; out alone would empty the file first.
void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on each call, so a test can call it again to get the
// expected contents instead of keeping a copy.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// The kinds run from bytes that are no database, through real stores that were damaged, to healthy
// databases whose tables are not the store's. The last group opens without an SQLite error, so
// only a look at the schema can tell it apart.
const Garbage kGarbage[] = {
    {"RandomBytes", [](const std::string& p) { WriteBytes(p, RandomBytes(5000)); }},
    {"TextFile", [](const std::string& p) { WriteBytes(p, "coins=250\nname=guest\n"); }},
    {"Zeros", [](const std::string& p) { WriteBytes(p, std::string(8192, '\0')); }},
    {"SqliteHeaderThenGarbage",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3", 16) + RandomBytes(4000)); }},
    {"DamagedPages",
     [](const std::string& p) {
         MakeStore(p);
         // Overwrites bytes 12288 to 28671, four pages of 4096, and leaves the first three pages,
         // with the file header, intact.
         Overwrite(p, 3 * 4096, std::string(4 * 4096, '\x5a'));
     }},
    {"TruncatedStore",
     [](const std::string& p) {
         MakeStore(p);
         // The first half keeps its valid header, so the damage lies in what is missing.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"AnotherProgramsDatabase",
     [](const std::string& p) {
         RawSql(p, "CREATE TABLE scores (id INTEGER, points INTEGER); INSERT INTO scores VALUES (1, 9)");
     }},
    {"KvTableWithOtherColumns",
     [](const std::string& p) {
         // The table has the store's name, but its columns are not key, type and value.
         RawSql(p, "CREATE TABLE kv (name TEXT, data BLOB); INSERT INTO kv VALUES ('a', x'01')");
     }},
    {"KvIsAView",
     [](const std::string& p) { RawSql(p, "CREATE VIEW kv AS SELECT 1 AS key, 0 AS type, 1 AS value"); }},
};

class DeviceStoreGarbageTest : public DeviceStoreTest, public ::testing::WithParamInterface<Garbage> {};

TEST_P(DeviceStoreGarbageTest, FileIsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(path_);
    // Some makers open a DeviceStore themselves; clearing here means that the lines counted below
    // come from the stores this test opens.
    log_.Clear();
    // Read before the store opens, because opening moves the file away from path_.
    const std::string original = ReadBytes(path_);
    ASSERT_FALSE(original.empty());
    {
        DeviceStore store(path_);
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_EQ(store.GetInt("coins", 7), 7);
        // The fresh store has to be usable in the same session, not only after a restart.
        store.SetInt("coins", 11);
        EXPECT_TRUE(store.Commit());
    }
    ASSERT_EQ(StoreLines(), 1u);
    const std::string& line = log_.Lines()[0];
    EXPECT_NE(line.find(path_ + " is not a readable store"), std::string::npos) << line;

    const std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(line.find(aside[0]), std::string::npos) << "the line names where the file went: " << line;
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the bad file is kept as it was";

    DeviceStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("coins"), 11);
    // Still the single line from the first opening.
    EXPECT_EQ(StoreLines(), 1u) << "the fresh store opens cleanly";
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceStoreGarbageTest, ::testing::ValuesIn(kGarbage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceStoreTest, JournalOfABadFileGoesAsideWithIt) {
    WriteBytes(path_, RandomBytes(3000));
    // SQLite finds a journal by the database's name, so one left behind would end up beside the
    // fresh store.
    WriteBytes(path_ + "-wal", RandomBytes(2000));
    { DeviceStore store(path_); }
    const std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The seeded generator repeats itself, so this call gives the very bytes written above.
    EXPECT_EQ(ReadBytes(aside[0] + "-wal"), RandomBytes(2000)) << "the journal is kept as it was";
    EXPECT_EQ(DeviceStore(path_).GetInt("x", 5), 5);
    EXPECT_EQ(StoreLines(), 1u);
}

TEST_F(DeviceStoreTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    WriteBytes(path_, "first");
    { DeviceStore store(path_); }
    WriteBytes(path_, "second");
    { DeviceStore store(path_); }
    std::vector<std::string> contents;
    for (const std::string& file : AsideFiles()) contents.push_back(ReadBytes(file));
    // Directory iteration has no fixed order, so the contents are sorted before they are compared.
    // Finding both shows that the second move did not overwrite the first file.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// Failures of the machine say nothing about a file: nothing is moved, and the session runs from memory.
TEST_F(DeviceStoreTest, UnopenablePathKeepsKeysInMemoryAndMovesNothing) {
    // Two ways to fail: the path is itself a folder, or its parent folder does not exist.
    for (const std::string& path : {dir_.File("a-folder"), dir_.File("missing/store.db")}) {
        SCOPED_TRACE(path);
        // On the second round the folder is already there; create_directory then returns false
        // without an error.
        fs::create_directory(dir_.File("a-folder"));
        log_.Clear();
        DeviceStore store(path);
        ASSERT_EQ(StoreLines(), 1u);
        EXPECT_TRUE(log_.Contains("cannot open " + path));
        store.SetInt("a", 1);
        // Succeeds although nothing reaches a disk, unlike the store in the next test, which could
        // read its file but not save to it.
        EXPECT_TRUE(store.Commit());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_TRUE(fs::is_directory(dir_.File("a-folder")));
        EXPECT_TRUE(AsideFiles().empty());
        // AsideFiles only matches names that begin with store.db, and "a-folder" would be set
        // aside under another name, so this looks for the word anywhere.
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
}

// A readable store beside which SQLite cannot make its WAL or its index (a folder where the file should be
// holds for root too, as a read-only folder or a full disk would for a player): the saved keys are shown,
// one line says nothing will be saved, and the file is left exactly as it was.
TEST_F(DeviceStoreTest, AStoreWhoseJournalCannotBeMadeIsReadAndNothingIsSaved) {
    {
        DeviceStore store(path_);
        store.SetInt("LEVEL", 33);
        store.SetFloat("Player_Money", 500.5f);
        ASSERT_TRUE(store.Commit());
    }
    // Taken after the store has closed, so it is the settled file that each round is compared
    // with.
    const std::string bytes = ReadBytes(path_);
    for (const char* blocked : {"-wal", "-shm"}) {
        SCOPED_TRACE(blocked);
        // A folder in the journal's place stops SQLite from creating the file there.
        fs::create_directory(path_ + blocked);
        log_.Clear();
        {
            DeviceStore store(path_);
            EXPECT_EQ(store.GetInt("LEVEL"), 33);
            EXPECT_EQ(store.GetFloat("Player_Money"), 500.5f);
            ASSERT_EQ(StoreLines(), 1u) << "one line";
            EXPECT_TRUE(log_.Contains("nothing will be saved"));
            EXPECT_TRUE(log_.Contains(path_));
            // The new value lives in this session only; the reopen at the end must find 33 again.
            store.SetInt("LEVEL", 34);
            EXPECT_EQ(store.GetInt("LEVEL"), 34) << "play goes on in memory";
            EXPECT_FALSE(store.Commit()) << "a commit that saved nothing is not a success";
            EXPECT_FALSE(store.Commit());
            EXPECT_EQ(StoreLines(), 1u) << "the failed commits add no line";
        }
        EXPECT_TRUE(AsideFiles().empty());
        // Clears the way for the next round, which blocks the other name, and for the final
        // reopen.
        fs::remove(path_ + blocked);
        EXPECT_EQ(ReadBytes(path_), bytes) << "the file is untouched";
    }
    DeviceStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("LEVEL"), 33);
}

// ---- rows that do not fit their type ----

struct BadRow {
    // Used as the end of the test's name, so it must be unique in the table.
    const char* name;
    const char* typeAndValue;  // SQL for the row's type and value columns
    DeviceStore::Type readAs;
    const char* reason;  // part of the logged line
};

// The first number in each pair is the row's type: 0 is Int, 1 Float and 2 Text. The out-of-range
// rows hold the right kind of number but too large a one: 5000000000 is above INT_MAX
// (2147483647), and 1e300 is above FLT_MAX (about 3.4e38).
const BadRow kBadRows[] = {
    {"IntHoldingText", "0, 'abc'", DeviceStore::Type::Int, "Int row holding a text value"},
    {"IntHoldingReal", "0, 1.5", DeviceStore::Type::Int, "Int row holding a real value"},
    {"IntOutOfRange", "0, 5000000000", DeviceStore::Type::Int, "out of range"},
    {"FloatHoldingBlob", "1, x'00ff'", DeviceStore::Type::Float, "Float row holding a blob value"},
    {"FloatOutOfRange", "1, 1e300", DeviceStore::Type::Float, "out of range"},
    {"TextHoldingInteger", "2, 42", DeviceStore::Type::Text, "Text row holding an integer value"},
    {"TextHoldingNull", "2, NULL", DeviceStore::Type::Text, "Text row holding a null value"},
    {"UnknownType", "7, 1", DeviceStore::Type::Int, "unknown type 7"},
    {"TypeIsText", "'int', 1", DeviceStore::Type::Int, "type is a text"},
};

class DeviceStoreBadRowTest : public DeviceStoreTest, public ::testing::WithParamInterface<BadRow> {
protected:
    // Reads "bad" as the case's type and tells whether the read gave the default.
    static bool ReadGivesDefault(const DeviceStore& store, DeviceStore::Type type) {
        // None of the bad rows holds -7, -7.5 or "default", so getting one back means that the row
        // was rejected.
        switch (type) {
            case DeviceStore::Type::Int:
                return store.GetInt("bad", -7) == -7;
            case DeviceStore::Type::Float:
                return store.GetFloat("bad", -7.5f) == -7.5f;
            case DeviceStore::Type::Text:
                return store.GetString("bad", "default") == "default";
        }
        // Reached only for a value outside the enum; false then fails the test.
        return false;
    }
};

TEST_P(DeviceStoreBadRowTest, ReadGivesTheDefaultWithOneErrorLine) {
    {
        // This session creates the kv table that the raw INSERT below needs.
        DeviceStore store(path_);
        store.SetInt("good", 5);
        store.Commit();
    }
    RawSql(path_,
           fmt::format("INSERT INTO kv (key, type, value) VALUES ('bad', {})", GetParam().typeAndValue));
    {
        DeviceStore store(path_);
        // Opening reports nothing; the line appears when the key is first read.
        EXPECT_EQ(StoreLines(), 0u) << "a bad row is not a bad file";
        // The key counts as present even though its value cannot be read.
        EXPECT_TRUE(store.HasKey("bad"));
        EXPECT_TRUE(ReadGivesDefault(store, GetParam().readAs));
        // The repeated read gives the default again without a second line.
        EXPECT_TRUE(ReadGivesDefault(store, GetParam().readAs));
        ASSERT_EQ(StoreLines(), 1u);
        const std::string& line = log_.Lines()[0];
        EXPECT_NE(line.find("\"bad\""), std::string::npos) << line;
        EXPECT_NE(line.find(path_), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
        EXPECT_EQ(store.GetInt("good"), 5);

        // Writing the key replaces the bad row, type and value alike, so the reopened store reads
        // it without a new line.
        store.SetString("bad", "fixed");
        EXPECT_TRUE(store.Commit());
    }
    EXPECT_TRUE(AsideFiles().empty());
    DeviceStore store(path_);
    EXPECT_EQ(store.GetString("bad"), "fixed");
    EXPECT_EQ(StoreLines(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceStoreBadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- where the desktop game keeps its store ----

class ScopedEnv {
public:
    // Null removes the variable for the scope, whereas an empty string sets it to empty; the path
    // test needs both states.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // below.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is unset again, not left behind as empty.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // The pointer is kept, not copied, so the name must outlive this object; the callers pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(DeviceStoreTest, DefaultPathFollowsTheEnvironment) {
    const std::string home = dir_.File("home");
    const std::string xdg = dir_.File("xdg");
    // The cases show the order of choice: a non-empty HOOKLE_STORE is used as given, then
    // XDG_DATA_HOME, then .local/share under HOME. An empty HOOKLE_STORE counts as unset, and a
    // relative XDG_DATA_HOME is passed over.
    struct Case {
        const char* store;
        const char* xdgDataHome;
        std::string expected;
    } cases[] = {
        {"/somewhere/my.db", xdg.c_str(), "/somewhere/my.db"},
        {nullptr, xdg.c_str(), xdg + "/hookle/store.db"},
        {"", xdg.c_str(), xdg + "/hookle/store.db"},
        {nullptr, "relative/data", home + "/.local/share/hookle/store.db"},
        {nullptr, nullptr, home + "/.local/share/hookle/store.db"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both variables are restored at the end of each round, so no case sees the values of the
        // one before.
        ScopedEnv storeEnv("HOOKLE_STORE", c.store);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DeviceStore::DefaultPath(), c.expected);
        // Only a path that DefaultPath builds itself must have its folder made. Nothing here
        // creates home or xdg, so the whole chain comes from the call; the folder of an explicit
        // HOOKLE_STORE is not checked.
        if (!c.store || !*c.store) {
            EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
        }
    }
}

}  // namespace

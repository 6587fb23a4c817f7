// BrowserStoreBackendTest.cpp -- the device store in the browser's storage: damaged items set aside, bad
// rows, and two tabs sharing one storage (here one in-memory storage under two stores).
#include "platform/engine/BrowserStoreBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryBrowserStorage.h"

namespace {

// The storage key that holds the whole store. Log lines name it with the "browser:" prefix, as in
// kPath.
constexpr const char* kItem = "hookle.store";
constexpr const char* kPath = "browser:hookle.store";
// Where a damaged item goes while the clock is frozen at the fixture's time.
constexpr const char* kAside = "hookle.store.corrupt-20261222T215128Z";

// Runs stores over one in-memory storage with a frozen clock and a log capture. The storage
// belongs to the fixture, so it outlives each store, and a test can close a store, change the raw
// text and open it again.
class BrowserStoreBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Copies of damaged items are named after the current time to the second. Freezing the
        // clock at 2026-12-22T21:51:28Z gives the suffix 20261222T215128Z, which kAside spells
        // out.
        Clock::Set(*Clock::ParseIso("2026-12-22T21:51:28Z"));
    }
    void TearDown() override {
        Clock::Reset();
        Log::SetEcho(true);
    }

    // A store (a tab) over the shared storage.
    std::unique_ptr<DeviceStore> Open() {
        // Each call builds a separate DeviceStore with its own backend, but all of them share
        // storage_. Two stores alive together behave as two tabs, and one opened after another has
        // closed behaves as a new session.
        return std::make_unique<DeviceStore>(std::make_unique<BrowserStoreBackend>(storage_, kItem));
    }
    std::optional<std::string> Stored(const std::string& item = kItem) { return storage_->Get(item); }
    // Gives 0 when the item is absent. The text must be a readable store, since parse and at()
    // throw on anything else, so don't call this while a damaged item is in place.
    uint64_t StoredRevision() {
        const std::optional<std::string> text = Stored();
        if (!text) return 0;
        return nlohmann::json::parse(*text).at("revision").get<uint64_t>();
    }
    // Counts from the start of the test, not since the last check, because log_ lives as long as
    // the fixture. Expected counts therefore add up across several stores.
    size_t StoreLines() const { return log_.Count("DeviceStore:"); }

    std::shared_ptr<MemoryBrowserStorage> storage_ = std::make_shared<MemoryBrowserStorage>();
    LogCapture log_;
};

// ---- items that are not a store ----

struct Damaged {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    const char* reason;  // part of the logged line
};

// The cases run from text that doesn't parse, through JSON of the wrong shape, to a format number
// other than 1. NotUtf8 is an ordinary literal, not a raw one, because the \xff escape has to
// become a real byte, and that byte can't occur in UTF-8.
const Damaged kDamaged[] = {
    {"NotJson", "coins=250", "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"Truncated", R"({"format":1,"revision":4,"keys":{"coins":{"t":0,"v":25)", "not valid JSON"},
    {"NotUtf8", "{\"format\":1,\"revision\":1,\"keys\":{\"\xff\":{\"t\":0,\"v\":1}}}", "not valid JSON"},
    {"AnArray", "[1,2,3]", "a JSON array"},
    {"LaterFormat", R"({"format":2,"revision":3,"keys":{}})", "unknown format 2"},
    {"NoFormat", R"({"revision":3,"keys":{}})", "no format"},
    {"KeysNotAnObject", R"({"format":1,"revision":3,"keys":[]})", "without its revision number"},
    {"NegativeRevision", R"({"format":1,"revision":-1,"keys":{}})", "without its revision number"},
};

class BrowserStoreDamagedTest : public BrowserStoreBackendTest,
                                public ::testing::WithParamInterface<Damaged> {};

// Opening must do the whole rescue: copy the text aside, log one line and start empty. The commits
// that follow then write a normal store under the original key without making a second copy.
TEST_P(BrowserStoreDamagedTest, ItemIsKeptAsideAndAFreshStoreStarts) {
    const std::string& original = GetParam().text;
    storage_->Set(kItem, original);
    {
        auto store = Open();
        EXPECT_TRUE(store->Keys().empty());
        // An ASSERT, because Lines()[0] below would read past the end if nothing had been logged.
        ASSERT_EQ(StoreLines(), 1u);
        const std::string& line = log_.Lines()[0];
        EXPECT_NE(line.find(fmt::format("{} is not a readable store", kPath)), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
        EXPECT_NE(line.find(kAside), std::string::npos) << "the line names the copy: " << line;
        store->SetInt("coins", 11);
        EXPECT_TRUE(store->Commit());
        // Nothing is pending at this second commit. It still reports success, and it must not set
        // anything aside either.
        EXPECT_TRUE(store->Commit());
    }
    EXPECT_EQ(Stored(kAside), original) << "the damaged item is kept as it was";
    EXPECT_FALSE(Stored(std::string(kAside) + "-2")) << "set aside once, not again at the first write";
    EXPECT_EQ(Open()->GetInt("coins"), 11);
    EXPECT_EQ(StoreLines(), 1u) << "the fresh store opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrowserStoreDamagedTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock is frozen, so both copies want the same name. The second gets "-2" instead of
// replacing the first. Each temporary store closes at once, and opening alone is enough to make
// the copy.
TEST_F(BrowserStoreBackendTest, SecondDamagedItemInTheSameSecondGetsItsOwnName) {
    for (const char* text : {"first", "second"}) {
        storage_->Set(kItem, text);
        Open();
    }
    EXPECT_EQ(Stored(kAside), "first");
    EXPECT_EQ(Stored(std::string(kAside) + "-2"), "second");
}

// A full storage cannot take the copy: writing over the item would destroy it, so the session runs in memory.
TEST_F(BrowserStoreBackendTest, DamagedItemThatCannotBeSetAsideIsLeftAlone) {
    const std::string garbage(1000, '#');
    storage_->Set(kItem, garbage);
    // The quota has room for the 1000 characters already stored but not for a copy as well, which
    // would need at least 2000. It is set after the item so that the item itself gets in.
    storage_->SetQuota(1500);
    {
        auto store = Open();
        ASSERT_EQ(StoreLines(), 1u);
        EXPECT_TRUE(log_.Contains("could not be set aside; keeping keys in memory for this session"));
        store->SetInt("coins", 3);
        // Commit reports success here although the storage is not touched. The session's keys live
        // in memory only, and the checks after this block show the item unchanged.
        EXPECT_TRUE(store->Commit());
        EXPECT_EQ(store->GetInt("coins"), 3);
    }
    EXPECT_EQ(Stored(), garbage);
    EXPECT_FALSE(Stored(kAside));
    EXPECT_EQ(StoreLines(), 1u);
}

// Something else writes over the item while a session runs: the next commit keeps that text aside and writes
// every key of the session, not only its pending ones.
TEST_F(BrowserStoreBackendTest, ItemDamagedDuringTheSessionIsSetAsideAtTheNextCommit) {
    {
        auto store = Open();
        store->SetInt("level", 7);
        ASSERT_TRUE(store->Commit());
    }
    // This store loads "level" from storage, so that key isn't pending when "coins" is set.
    // Finding both after the commit shows that the whole table was written, not just the change.
    auto store = Open();
    // Overwritten after the store has opened, so the damage can only be noticed at the commit.
    storage_->Set(kItem, "{oops");
    store->SetInt("coins", 40);
    EXPECT_TRUE(store->Commit());
    ASSERT_EQ(StoreLines(), 1u);
    EXPECT_TRUE(log_.Contains("was overwritten with something that is not a store"));
    EXPECT_EQ(Stored(kAside), "{oops");
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("level"), 7);
    EXPECT_EQ(reopened->GetInt("coins"), 40);

    // When the copy is refused too, the commit fails and leaves the item for a later try.
    storage_->Set(kItem, "{again");
    // The damaged text has to go in before this, since a quota of 0 refuses every later write. The
    // change to "coins" stays pending after the failed commit, so it isn't lost.
    storage_->SetQuota(0);
    store->SetInt("coins", 41);
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(Stored(), "{again");
}

// ---- rows that do not fit their type ----

struct BadRow {
    // Names one stored row that can't be read, the type to ask for it as, and the part of the log
    // line that explains why.
    const char* name;
    const char* json;
    DeviceStore::Type readAs;
    const char* reason;  // part of the logged line
};

// In these rows "t" is the type, with 0 for Int, 1 for Float and 2 for Text; "v" is the value and
// "x" a text in hex. The range cases sit just outside what the types hold: 5000000000 is past the
// 32-bit limit of 2147483647, and 1e39 is past the largest float, about 3.4e38. 1e300 fits a
// double but not a float.
const BadRow kBadRows[] = {
    {"IntHoldingText", R"({"t":0,"v":"abc"})", DeviceStore::Type::Int, "Int row holding a string value"},
    {"IntHoldingReal", R"({"t":0,"v":1.5})", DeviceStore::Type::Int, "Int row holding a number value"},
    {"IntOutOfRange", R"({"t":0,"v":5000000000})", DeviceStore::Type::Int, "out of range"},
    {"IntWithoutValue", R"({"t":0})", DeviceStore::Type::Int, "Int row holding a null value"},
    {"FloatNotANumber", R"({"t":1,"v":"abc"})", DeviceStore::Type::Float, "not a number"},
    {"FloatNaN", R"({"t":1,"v":"nan"})", DeviceStore::Type::Float, "not a number"},
    {"FloatTextOutOfRange", R"({"t":1,"v":"1e39"})", DeviceStore::Type::Float, "out of range"},
    {"FloatNumberOutOfRange", R"({"t":1,"v":1e300})", DeviceStore::Type::Float, "out of range"},
    {"FloatHoldingBoolean", R"({"t":1,"v":true})", DeviceStore::Type::Float, "Float row holding a boolean"},
    {"TextHoldingNumber", R"({"t":2,"v":42})", DeviceStore::Type::Text, "Text row holding a number value"},
    {"TextBadHex", R"({"t":2,"x":"zz"})", DeviceStore::Type::Text, "not hex"},
    {"NoType", R"({"v":1})", DeviceStore::Type::Int, "row without a type"},
    {"TypeIsText", R"({"t":"int","v":1})", DeviceStore::Type::Int, "type is a string"},
    {"UnknownType", R"({"t":7,"v":1})", DeviceStore::Type::Int, "unknown type 7"},
    {"NotAnObject", "5", DeviceStore::Type::Int, "not an object"},
};

class BrowserStoreBadRowTest : public BrowserStoreBackendTest, public ::testing::WithParamInterface<BadRow> {
protected:
    // Reads "bad" as the case's type and tells whether the read gave the default.
    static bool ReadGivesDefault(const DeviceStore& store, DeviceStore::Type type) {
        // The defaults are values that no row in the table holds, so getting one back means the
        // row was refused. -7.5 has an exact float form, so == can be used.
        switch (type) {
            case DeviceStore::Type::Int:
                return store.GetInt("bad", -7) == -7;
            case DeviceStore::Type::Float:
                return store.GetFloat("bad", -7.5f) == -7.5f;
            case DeviceStore::Type::Text:
                return store.GetString("bad", "default") == "default";
        }
        return false;
    }
};

// A bad row costs one key, not the store. Each store logs it once, at the first read and not at
// opening, so two reads in the first session give one line and a read in the second session brings
// the total to two.
TEST_P(BrowserStoreBadRowTest, ReadGivesTheDefaultWithOneLineAndTheRowIsKeptUntilWritten) {
    // Doubled braces come out of fmt as single ones. The lone {} takes the case's JSON as it
    // stands, so "bad" can hold any value, even the bare 5 of NotAnObject.
    storage_->Set(kItem,
                  fmt::format(R"({{"format":1,"revision":3,"keys":{{"bad":{},"good":{{"t":0,"v":5}}}}}})",
                              GetParam().json));
    {
        auto store = Open();
        EXPECT_EQ(StoreLines(), 0u) << "a bad row is not a bad item";
        // The key counts as present, yet no type is reported for it. Code that checks only HasKey
        // can still get the default from a read.
        EXPECT_TRUE(store->HasKey("bad"));
        EXPECT_FALSE(store->TypeHeld("bad"));
        EXPECT_TRUE(ReadGivesDefault(*store, GetParam().readAs));
        EXPECT_TRUE(ReadGivesDefault(*store, GetParam().readAs));
        ASSERT_EQ(StoreLines(), 1u);
        const std::string& line = log_.Lines()[0];
        EXPECT_NE(line.find("\"bad\""), std::string::npos) << line;
        EXPECT_NE(line.find(kPath), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
        EXPECT_EQ(store->GetInt("good"), 5);
        // Writing the neighbouring key saves the whole table, which is when an unreadable row
        // could be dropped. The next session checks that it is still there.
        store->SetInt("good", 6);  // rewrites the whole item
        EXPECT_TRUE(store->Commit());
    }
    {
        auto store = Open();
        EXPECT_TRUE(ReadGivesDefault(*store, GetParam().readAs)) << "the row was written back as it was";
        EXPECT_EQ(StoreLines(), 2u);
        EXPECT_EQ(store->GetInt("good"), 6);
        // Writing the key replaces the bad row, whatever type it claimed. The last read then logs
        // nothing and the count stays at 2.
        store->SetString("bad", "fixed");
        EXPECT_TRUE(store->Commit());
    }
    EXPECT_EQ(Open()->GetString("bad"), "fixed");
    EXPECT_FALSE(Stored(kAside));
    EXPECT_EQ(StoreLines(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrowserStoreBadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- two tabs ----

TEST_F(BrowserStoreBackendTest, RevisionCountsTheWritesThatReachTheStorage) {
    // The revision moves only when a write lands. Here it goes 1, 2, stays at 2 for an unchanged
    // value and for a refused write, then becomes 3 on the retry.
    auto store = Open();
    EXPECT_FALSE(Stored()) << "opening writes nothing";
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(StoredRevision(), 1u);
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(StoredRevision(), 2u);
    store->SetInt("a", 2);
    // Even a requested full sync writes nothing when the value set is the one already held, and
    // Commit still returns true.
    store->RequestFullSync();
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(StoredRevision(), 2u) << "nothing changed, nothing written";
    storage_->SetQuota(0);
    store->SetInt("a", 3);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(StoredRevision(), 2u);
    storage_->SetQuota(std::numeric_limits<size_t>::max());
    // No new SetInt is needed: the value 3 was still pending from the refused commit. The failed
    // try did not use up a revision number.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(StoredRevision(), 3u);
    EXPECT_EQ(Open()->GetInt("a"), 3);
}

// Tab A and tab B open the same saved table; each then writes without seeing the other's write.
TEST_F(BrowserStoreBackendTest, StaleTabKeepsTheOtherTabsKeysAndItsOwnWin) {
    {
        auto store = Open();
        store->SetInt("coins", 100);
        store->SetInt("level", 1);
        store->SetInt("sound", 1);
        store->SetInt("old", 1);
        ASSERT_TRUE(store->Commit());
    }
    // Both tabs load revision 1 here, before either writes. Opening B after A's commit would leave
    // no conflict to test.
    auto a = Open();
    auto b = Open();
    b->SetInt("coins", 150);
    b->SetInt("music", 0);
    b->DeleteKey("old");
    ASSERT_TRUE(b->Commit());
    EXPECT_EQ(StoredRevision(), 2u);

    // A still holds revision 1 but finds 2 in storage. Its two pending keys are laid over B's
    // table, so coins goes from 150 to 120, while B's "music" and its deletion of "old" stay. The
    // result is saved as revision 3.
    a->SetInt("coins", 120);
    a->SetInt("level", 2);
    ASSERT_TRUE(a->Commit());
    EXPECT_EQ(StoredRevision(), 3u) << "one past the revision it found";
    EXPECT_EQ(log_.Count("written by another tab"), 1u);
    {
        auto c = Open();
        EXPECT_EQ(c->GetInt("coins"), 120) << "A's own change wins";
        EXPECT_EQ(c->GetInt("level"), 2);
        EXPECT_EQ(c->GetInt("music", -1), 0) << "B's key survives";
        EXPECT_FALSE(c->HasKey("old")) << "B's deletion survives";
        EXPECT_EQ(c->GetInt("sound"), 1);
    }
    EXPECT_EQ(a->GetInt("music", -1), -1) << "a tab reads what it loaded plus its own writes";

    // Now B is the stale one.
    b->SetInt("sound", 0);
    ASSERT_TRUE(b->Commit());
    auto c = Open();
    EXPECT_EQ(c->GetInt("coins"), 120) << "B's earlier value does not come back";
    EXPECT_EQ(c->GetInt("level"), 2);
    EXPECT_EQ(c->GetInt("sound", -1), 0);
    EXPECT_EQ(log_.Count("written by another tab"), 2u) << "one line per tab, not per merge";
}

// One order of commits between a tab that wipes and a tab that writes. The expected keys are
// compared as a whole list, so their order matters too.
struct WipeRace {
    const char* name;
    bool wipeFirst;  // the wiping tab commits before the writing tab
    std::vector<std::string> expected;
};

const WipeRace kWipeRaces[] = {
    // B's pending write lands on the wiped table; B's untouched keys do not come back.
    {"WipeThenStaleWrite", true, {"fresh", "theirs"}},
    // A's pending wipe covers everything, B's newer keys included.
    {"WriteThenStaleWipe", false, {"fresh"}},
};

class BrowserStoreWipeRaceTest : public BrowserStoreBackendTest,
                                 public ::testing::WithParamInterface<WipeRace> {};

// A wipe applies to the table found at commit time, not the one loaded. If A goes first, storage
// holds only "fresh" and B adds "theirs", without bringing back "progress" or "coins". If B goes
// first, A's wipe removes "theirs" as well. Either way there are three writes, hence revision 3.
TEST_P(BrowserStoreWipeRaceTest, DeleteAllCoversTheTableItFinds) {
    {
        auto store = Open();
        store->SetInt("progress", 9);
        store->SetInt("coins", 100);
        ASSERT_TRUE(store->Commit());
    }
    auto a = Open();
    auto b = Open();
    // The wipe must come before "fresh" is set, because a key written after DeleteAll survives it.
    a->DeleteAll();
    a->SetInt("fresh", 1);
    b->SetInt("theirs", 2);
    if (GetParam().wipeFirst) {
        ASSERT_TRUE(a->Commit());
        ASSERT_TRUE(b->Commit());
    } else {
        ASSERT_TRUE(b->Commit());
        ASSERT_TRUE(a->Commit());
    }
    EXPECT_EQ(Open()->Keys(), GetParam().expected);
    EXPECT_EQ(StoredRevision(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Orders, BrowserStoreWipeRaceTest, ::testing::ValuesIn(kWipeRaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The player clears the site's data while a tab runs: the tab's next commit writes back all it holds.
TEST_F(BrowserStoreBackendTest, ClearedStorageGetsTheWholeTableBack) {
    auto store = Open();
    store->SetInt("level", 4);
    ASSERT_TRUE(store->Commit());
    // With the item gone there is nothing to merge into, so the store writes "level" too, although
    // only "coins" is pending. The revision carries on from the 1 it remembers to 2 and doesn't
    // restart.
    storage_->Clear();
    store->SetInt("coins", 5);
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"coins", "level"}));
    EXPECT_EQ(StoredRevision(), 2u);
}

}  // namespace

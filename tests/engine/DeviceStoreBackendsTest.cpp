// DeviceStoreBackendsTest.cpp -- the device store behaves alike over each of its backends: the same cases run
// through an SQLite file and through the browser's storage (in memory here), each reopened as a new session.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "common/TempDir.h"
#include "platform/engine/BrowserStoreBackend.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryBrowserStorage.h"

namespace {

// An SQLite file; another connection holding the write lock makes commits fail.
class SqliteMedium {
public:
    // A failed ASSERT can end a test between BlockWrites and UnblockWrites, so the lock is also
    // released here, before path_ and dir_ are destroyed.
    ~SqliteMedium() { UnblockWrites(); }
    std::unique_ptr<DeviceStore> Open() { return std::make_unique<DeviceStore>(path_); }
    void BlockWrites() {
        ASSERT_EQ(sqlite3_open(path_.c_str(), &blocker_), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first statement
        // that needs it, and the store's commits would still go through. A failed ASSERT here
        // returns from this helper only, not from the test.
        ASSERT_EQ(sqlite3_exec(blocker_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void UnblockWrites() {
        // Makes a second call harmless: the destructor runs this again after a test has already
        // unblocked.
        if (!blocker_) return;
        sqlite3_exec(blocker_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(blocker_);
        blocker_ = nullptr;
    }

private:
    TempDir dir_;
    // Built from dir_, so it has to stay declared after it: members are initialised in declaration
    // order.
    std::string path_ = dir_.File("store.db");
    sqlite3* blocker_ = nullptr;
};

// The browser's storage; a full storage makes commits fail.
class BrowserMedium {
public:
    std::unique_ptr<DeviceStore> Open() {
        // Each call wraps the same storage_ in a new backend under the same name, so a later store
        // finds what an earlier one committed.
        return std::make_unique<DeviceStore>(std::make_unique<BrowserStoreBackend>(storage_, "hookle.store"));
    }
    // What is already saved has to stay readable at quota 0, because the failed-commit test opens
    // a second store while writes are blocked.
    void BlockWrites() { storage_->SetQuota(0); }
    void UnblockWrites() { storage_->SetQuota(std::numeric_limits<size_t>::max()); }

private:
    // Shared with the backends, so the contents outlive each store that is closed between
    // sessions.
    std::shared_ptr<MemoryBrowserStorage> storage_ = std::make_shared<MemoryBrowserStorage>();
};

// The fixture is built anew for each test, so each one starts with its own medium. Because the
// base depends on Medium, the tests have to reach these members through this->.
template <class Medium>
class DeviceStoreBackendsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    Medium medium_;
    LogCapture log_;
};

struct MediumNames {
    template <class T>
    static std::string GetName(int) {
        // Whatever is not SqliteMedium is named "Browser", so a third medium needs a branch of its
        // own or two suites would share a name.
        return std::is_same_v<T, SqliteMedium> ? "Sqlite" : "Browser";
    }
};
using Media = ::testing::Types<SqliteMedium, BrowserMedium>;
TYPED_TEST_SUITE(DeviceStoreBackendsTest, Media, MediumNames);

using Saved = std::variant<int, float, std::string>;
// The alternative held by value decides which setter and getter the test uses for the key.
struct RoundTrip {
    std::string key;
    Saved value;
};

// Copies the bit pattern instead of converting the number: 0x007fffff has a zero exponent and all
// 23 fraction bits set, which is the largest denormal.
float Bits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Keys must be distinct, because the test compares the number of stored keys with the number of
// cases. Strings with an embedded NUL need their length spelled out: "before\0after" is 6 + 1 + 5
// = 12 bytes, and without the 12 it would end at "before".
const std::vector<RoundTrip>& RoundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"int.zero", 0},
        {"float.zero", 0.0f},
        {"float.negative-zero", -0.0f},
        {"float.smallest-denormal", FLT_TRUE_MIN},
        {"float.largest-denormal", Bits(0x007fffff)},
        {"float.denormal", 1e-40f},
        {"float.smallest-normal", FLT_MIN},
        {"float.max", FLT_MAX},
        {"float.lowest", -FLT_MAX},
        {"float.huge", 3.0e38f},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.minus-infinity", -std::numeric_limits<float>::infinity()},
        {"float.tenth", 0.1f},
        {"float.third", 1.0f / 3.0f},
        {"float.whole", 16777216.0f},
        {"float.after-one", std::nextafter(1.0f, 2.0f)},
        {"float.negative", -1.5e-7f},
        {"text.empty", std::string()},
        {"text.utf8", std::string("h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB2")},
        {"text.nul", std::string("before\0after", 12)},
        {"text.controls", std::string("\x01\x1f\n\r\t\b\f\"\\/\x7f")},
        {"text.not-utf8", std::string("\xff\xfe\xC3(\xED\xA0\x80")},
        {"text.json-lookalike", std::string(R"({"t":0,"v":1}","revision":9)")},
        {"text.large", std::string(200000, 'z')},
        {"key with 'quotes', \"doubles\" and \xC3\xA9", 7},
        {std::string("key\0nul", 7), 8},
        {"key.not-utf8.\xff\xc0", std::string("\x80")},
        {"", 9},
    };
    return cases;
}

TYPED_TEST(DeviceStoreBackendsTest, ValuesSurviveReopenExactly) {
    {
        auto store = this->medium_.Open();
        for (const RoundTrip& c : RoundTrips()) {
            // get_if gives null for the alternatives not held, so exactly one of the three setters
            // runs for a case.
            if (const int* i = std::get_if<int>(&c.value)) store->SetInt(c.key, *i);
            if (const float* f = std::get_if<float>(&c.value)) store->SetFloat(c.key, *f);
            if (const std::string* s = std::get_if<std::string>(&c.value)) store->SetString(c.key, *s);
        }
        ASSERT_TRUE(store->Commit());
    }
    auto store = this->medium_.Open();
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(fmt::format("key {:?}", c.key));
        ASSERT_TRUE(store->HasKey(c.key));
        if (const int* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(store->GetInt(c.key, 12345), *i);
        } else if (const float* f = std::get_if<float>(&c.value)) {
            // The defaults 12345, 42 and "default" match none of the cases, so a value that was
            // lost cannot pass as one that was read.
            const float read = store->GetFloat(c.key, 42.0f);
            // Compared byte by byte because == treats -0.0f and 0.0f as equal and would miss a
            // lost sign.
            EXPECT_EQ(std::memcmp(&read, f, sizeof read), 0) << read << " for " << *f;
        } else {
            EXPECT_EQ(store->GetString(c.key, "default"), std::get<std::string>(c.value));
        }
    }
    // The reads above would not notice a stray extra key; the count does.
    EXPECT_EQ(store->Keys().size(), RoundTrips().size());
    EXPECT_EQ(this->log_.Count("DeviceStore:"), 0u);
}

TYPED_TEST(DeviceStoreBackendsTest, DeletionsSurviveReopen) {
    {
        auto store = this->medium_.Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "x");
        ASSERT_TRUE(store->Commit());
        // "a" is already saved by now, so this commit has to remove a stored entry and not merely
        // forget a pending write.
        store->DeleteKey("a");
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = this->medium_.Open();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b", "c"}));
        // The wipe and the two writes after it share one commit, which must apply them in that
        // order or "b" and "d" would vanish.
        store->DeleteAll();
        store->SetInt("b", 2);  // the value held before the wipe, written again
        store->SetFloat("d", 4.5f);
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = this->medium_.Open();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b", "d"}));
        EXPECT_EQ(store->GetInt("b"), 2);
        EXPECT_EQ(store->GetFloat("d"), 4.5f);
        store->DeleteKey("d");
        store->SetString("b", "two");  // another type under the same key
    }                                  // the destructor commits
    auto store = this->medium_.Open();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(store->GetString("b"), "two");
}

TYPED_TEST(DeviceStoreBackendsTest, FailedCommitKeepsChangesForTheNext) {
    auto store = this->medium_.Open();
    store->SetInt("a", 1);
    store->SetInt("kept", 5);
    ASSERT_TRUE(store->Commit());

    this->medium_.BlockWrites();
    // The wipe on the next line overtakes this write, so neither 1 nor 2 may remain under "a" once
    // a commit succeeds.
    store->SetInt("a", 2);
    store->DeleteAll();
    store->SetInt("b", 3);
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(this->log_.Count("failed"), 1u) << "a run of failed commits is one line";
    EXPECT_TRUE(this->log_.Contains(store->Path()));
    // Opened while writes are still blocked; the 1 comes from the first commit, so neither the new
    // value nor the wipe has leaked out.
    EXPECT_EQ(this->medium_.Open()->GetInt("a"), 1) << "a failed commit changes nothing saved";

    this->medium_.UnblockWrites();
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(this->log_.Contains("succeeded after 2 failed"));
    // Only "b" is left: the wipe was kept through both failures together with the write that
    // followed it.
    auto reopened = this->medium_.Open();
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(reopened->GetInt("b"), 3);
}

}  // namespace

// DeviceStore.cpp -- the device store on SQLite: opening (and setting aside a bad file), loading, committing.
#include "platform/engine/DeviceStore.h"

#include <algorithm>

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID";
// The main thread cannot wait longer than this for a lock; a failed commit is retried the next frame.
constexpr int kBusyTimeoutMs = 10;
constexpr size_t kSkippedKeysNamed = 5;

const char* TypeName(DeviceStore::Type type) {
    switch (type) {
        case DeviceStore::Type::Int:
            return "Int";
        case DeviceStore::Type::Float:
            return "Float";
        case DeviceStore::Type::Text:
            return "Text";
    }
    return "?";
}

template <class T>
constexpr DeviceStore::Type TypeOf() {
    if constexpr (std::is_same_v<T, int>)
        return DeviceStore::Type::Int;
    else if constexpr (std::is_same_v<T, float>)
        return DeviceStore::Type::Float;
    else
        return DeviceStore::Type::Text;
}

// Alternatives 1..3 of the store's Value are the types Int, Float, Text (0 is an unreadable row).
template <class Value>
DeviceStore::Type HeldType(const Value& value) {
    return static_cast<DeviceStore::Type>(value.index() - 1);
}

const char* StorageClassName(int storageClass) {
    switch (storageClass) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "a null";
    }
}

// The first column of the first row of `sql` ("" when there is no row), or nullopt on an SQLite error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::string> result;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        result = text ? reinterpret_cast<const char*>(text) : "";
    } else if (rc == SQLITE_DONE) {
        result = "";
    }
    sqlite3_finalize(stmt);
    return result;
}

// "2026-12-22T21:51:28Z" -> "20261222T215128Z": no colons, so the name is valid on every file system.
std::string FileStamp() {
    std::string stamp = Clock::FormatIso(Clock::UtcNow());
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    return stamp;
}

// Renames a bad store and its journals to "<path>.corrupt-<stamp>[-n]"; the new name, or "" with `error`.
std::string MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::string base = path + ".corrupt-" + FileStamp();
    std::string aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A journal left beside the fresh file would be replayed into it: it goes with the file it belongs to.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = fmt::format("moved the file to {} but not its {} ({})", aside, suffix, ec.message());
            return "";
        }
    }
    fs::remove(path + "-shm", ec);  // the WAL index is rebuilt from the WAL
    return aside;
}

}  // namespace

void DeviceStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void DeviceStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

DeviceStore::DeviceStore(std::string path) : path_(std::move(path)) {
    std::string error;
    OpenResult result = Open(path_, error);
    if (result == OpenResult::NotAStore) {
        std::string moveError;
        const std::string aside = MoveAside(path_, moveError);
        if (aside.empty()) {
            Log::Error(
                fmt::format("DeviceStore: {} is not a readable store ({}) and could not be moved aside ({}); "
                            "keeping keys in memory for this session",
                            path_, error, moveError));
        } else {
            Log::Error(
                fmt::format("DeviceStore: {} is not a readable store ({}); moved it to {} and started a "
                            "fresh store",
                            path_, error, aside));
            result = Open(path_, error);
            if (result != OpenResult::Ok)
                Log::Error(
                    fmt::format("DeviceStore: cannot create a fresh store at {} ({}); keeping keys in memory "
                                "for this session",
                                path_, error));
        }
    } else if (result == OpenResult::Unavailable) {
        Log::Error(fmt::format("DeviceStore: cannot open {} ({}); keeping keys in memory for this session",
                               path_, error));
    }
    if (result != OpenResult::Ok && Open(":memory:", error) != OpenResult::Ok)
        Log::Error(fmt::format(
            "DeviceStore: cannot open an in-memory store either ({}); nothing will be saved", error));
}

DeviceStore::~DeviceStore() {
    Commit();
}

DeviceStore::OpenResult DeviceStore::Open(const std::string& file, std::string& error) {
    Close();
    values_.clear();
    const bool inMemory = file == ":memory:";
    std::error_code ec;
    const bool existed = !inMemory && fs::exists(file, ec);

    sqlite3* raw = nullptr;
    const int openRc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    sqlite3* db = db_.get();
    // Only a file that exists and that SQLite cannot read as ours is set aside; a lock, a full disk or a
    // missing folder says nothing about the file.
    auto fail = [&](std::string what) {
        const int code = db ? sqlite3_errcode(db) : openRc;
        error = db && code != SQLITE_OK ? fmt::format("{}: {}", what, sqlite3_errmsg(db)) : std::move(what);
        Close();
        switch (code & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_NOMEM:
            case SQLITE_READONLY:
            case SQLITE_FULL:
                return OpenResult::Unavailable;
            default:
                return existed ? OpenResult::NotAStore : OpenResult::Unavailable;
        }
    };
    if (openRc != SQLITE_OK) return fail("open");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // A damaged page found now is reported and set aside; found later, it would fail every commit.
    if (existed) {
        const std::optional<std::string> check = QueryText(db, "PRAGMA quick_check(1)");
        if (!check) return fail("integrity check");
        if (*check != "ok") return fail(fmt::format("integrity check: {}", *check));
    }
    const std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL");
    if (!mode) return fail("journal mode");
    if (!inMemory && *mode != "wal")
        Log::Warning(fmt::format("DeviceStore: {} cannot use a WAL journal, using {}", file, *mode));
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("synchronous");
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("schema");

    struct {
        StmtPtr& stmt;
        const char* sql;
    } statements[] = {
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
        {upsert_,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {delete_, "DELETE FROM kv WHERE key = ?1"},
        {deleteAll_, "DELETE FROM kv"},
    };
    for (auto& [stmt, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
            return fail("table kv");
        stmt.reset(prepared);
    }
    std::string loadError;
    if (!Load(loadError)) return fail(std::move(loadError));
    return OpenResult::Ok;
}

bool DeviceStore::Load(std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "SELECT key, type, value FROM kv", -1, &raw, nullptr) != SQLITE_OK) {
        error = "table kv";
        return false;
    }
    StmtPtr select(raw);
    std::vector<std::string> skipped;
    size_t skippedCount = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key = keyText ? std::string(keyText, sqlite3_column_bytes(raw, 0)) : std::string();
        const sqlite3_int64 type = sqlite3_column_int64(raw, 1);
        if (!keyText || sqlite3_column_type(raw, 1) != SQLITE_INTEGER || type < 0 || type > 2) {
            // Possibly a type from a newer build: left in the file, not loaded.
            if (skipped.size() < kSkippedKeysNamed) skipped.push_back(keyText ? key : "<null>");
            ++skippedCount;
            continue;
        }
        const int storage = sqlite3_column_type(raw, 2);
        Value value;
        switch (static_cast<Type>(type)) {
            case Type::Int: {
                const sqlite3_int64 n = sqlite3_column_int64(raw, 2);
                if (storage != SQLITE_INTEGER)
                    value = Unreadable{fmt::format("Int row with {} value", StorageClassName(storage))};
                else if (n < INT32_MIN || n > INT32_MAX)
                    value = Unreadable{fmt::format("Int row with {} out of 32-bit range", n)};
                else
                    value = static_cast<int>(n);
                break;
            }
            case Type::Float: {
                const double d = sqlite3_column_double(raw, 2);
                if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
                    value = Unreadable{fmt::format("Float row with {} value", StorageClassName(storage))};
                else if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
                    value = Unreadable{fmt::format("Float row with {} out of float range", d)};
                else
                    value = static_cast<float>(d);
                break;
            }
            case Type::Text: {
                if (storage != SQLITE_TEXT) {
                    value = Unreadable{fmt::format("Text row with {} value", StorageClassName(storage))};
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
                    value = std::string(text, sqlite3_column_bytes(raw, 2));
                }
                break;
            }
        }
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) {
        error = fmt::format("reading table kv: {}", sqlite3_errmsg(db_.get()));
        values_.clear();
        return false;
    }
    if (skippedCount > 0) {
        Log::Warning(fmt::format("DeviceStore: {}: skipped {} row(s) of unknown type (keys {:?}{})", path_,
                                 skippedCount, fmt::join(skipped, ", "),
                                 skippedCount > skipped.size() ? ", ..." : ""));
    }
    return true;
}

void DeviceStore::Close() {
    for (StmtPtr* stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) stmt->reset();
    db_.reset();
}

template <class T>
T DeviceStore::Get(const std::string& key, const T& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    if (const auto* bad = std::get_if<Unreadable>(&it->second)) {
        Log::Error(fmt::format("DeviceStore: key {:?} in {} is unreadable ({}); returned the default", key,
                               path_, bad->reason));
    } else {
        Log::Error(fmt::format("DeviceStore: key {:?} holds {}, read as {}; returned the default", key,
                               TypeName(HeldType(it->second)), TypeName(TypeOf<T>())));
    }
    return defaultValue;
}

int DeviceStore::GetInt(const std::string& key, int defaultValue) const {
    return Get(key, defaultValue);
}
float DeviceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get(key, defaultValue);
}
std::string DeviceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

void DeviceStore::Set(const std::string& key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(value));
    } else {
        if (it->second == value) return;  // a frame that rewrites what it read costs no commit
        it->second = std::move(value);
    }
    dirty_.insert(key);
}

void DeviceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void DeviceStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Log::Error(fmt::format("DeviceStore: SetFloat({:?}) with NaN ignored", key));
        return;
    }
    Set(key, value);
}

void DeviceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool DeviceStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void DeviceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_.insert(key);
}

void DeviceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
}

bool DeviceStore::WritePending(std::string& error) {
    sqlite3* db = db_.get();
    auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_.get());
    if (ok && deleteAllPending_) ok = run(deleteAll_.get());
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
        const auto found = values_.find(*key);
        sqlite3_stmt* stmt = found == values_.end() ? delete_.get() : upsert_.get();
        // SQLITE_STATIC: the key and text outlive the step, which ends before this iteration does.
        sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (found != values_.end()) {
            const Value& value = found->second;
            sqlite3_bind_int(stmt, 2, static_cast<int>(HeldType(value)));
            if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(stmt, 3, *i);
            if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(stmt, 3, *f);
            if (const std::string* s = std::get_if<std::string>(&value))
                sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        }
        ok = run(stmt);
    }
    if (ok) ok = run(commit_.get());
    if (!ok && !sqlite3_get_autocommit(db)) run(rollback_.get());
    return ok;
}

bool DeviceStore::Checkpoint(std::string& error) {
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) error = fmt::format("checkpoint: {}", sqlite3_errmsg(db_.get()));
    return rc == SQLITE_OK;
}

bool DeviceStore::Commit() {
    const bool pending = HasPendingChanges();
    if (!pending && !fullSyncRequested_) return true;
    if (!db_) return false;  // the constructor reported it
    std::string error;
    bool ok;
    if (pending) {
        // In WAL mode synchronous=FULL syncs the WAL at commit, which also covers every earlier commit in it.
        if (fullSyncRequested_) sqlite3_exec(db_.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        ok = WritePending(error);
        if (fullSyncRequested_)
            sqlite3_exec(db_.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    } else {
        // Nothing new, but earlier commits may sit unsynced in the WAL: a checkpoint syncs the WAL, copies it
        // into the database file and syncs that.
        ok = Checkpoint(error);
    }
    if (!ok) {
        Log::Error(fmt::format("DeviceStore: commit to {} failed ({}); {} change(s) kept for the next commit",
                               path_, error, dirty_.size() + (deleteAllPending_ ? 1 : 0)));
        return false;
    }
    dirty_.clear();
    deleteAllPending_ = false;
    fullSyncRequested_ = false;
    return true;
}

void DeviceStore::RequestFullSync() {
    fullSyncRequested_ = true;
}

bool DeviceStore::HasPendingChanges() const {
    return deleteAllPending_ || !dirty_.empty();
}

const std::string& DeviceStore::Path() const {
    return path_;
}

std::string DeviceStore::DefaultPath() {
    if (const char* store = std::getenv("HOOKLE_STORE"); store && *store) return store;
    fs::path dir;
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        dir = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share";
    } else {
        Log::Warning(
            "DeviceStore: neither XDG_DATA_HOME nor HOME is set; keeping the store in the working folder");
        dir = ".";
    }
    dir /= "hookle";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error(fmt::format("DeviceStore: cannot create {} ({})", dir.string(), ec.message()));
    return (dir / "store.db").string();
}

std::optional<DeviceStore::Type> DeviceStore::TypeHeld(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<Unreadable>(it->second)) return std::nullopt;
    return HeldType(it->second);
}

std::vector<std::string> DeviceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

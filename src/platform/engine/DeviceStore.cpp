// DeviceStore.cpp -- the device store on SQLite: opening (and setting aside a bad file), loading, committing.
#include "platform/engine/DeviceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>

#include <fmt/format.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID";
// The main thread cannot wait longer than this for a lock; a failed commit is retried the next frame.
constexpr int kBusyTimeoutMs = 10;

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

// What keeps an existing file from being this store ("" when it holds table kv as this store writes it, or no
// table at all, as a new file does), or nullopt on an SQLite error. Other tables are left alone: a later
// build may add one beside kv.
std::optional<std::string> SchemaProblem(sqlite3* db) {
    const std::optional<std::string> kvType =
        QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'kv'");
    if (!kvType) return std::nullopt;
    if (kvType->empty()) {
        const std::optional<std::string> other =
            QueryText(db, "SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 1");
        if (!other) return std::nullopt;
        return other->empty()
                   ? ""
                   : fmt::format("no table kv but a table {:?}: another program's database", *other);
    }
    if (*kvType != "table") return fmt::format("the name kv belongs to a {}, not a table", *kvType);
    const std::optional<std::string> columns = QueryText(
        db,
        "SELECT group_concat(name || ':' || pk, ',') FROM (SELECT name, pk FROM pragma_table_info('kv') "
        "ORDER BY cid)");
    if (!columns) return std::nullopt;
    if (*columns != "key:1,type:0,value:0")
        return fmt::format("table kv has columns ({}), not (key, type, value) keyed by key", *columns);
    return "";
}

// Errors that come from the machine (a lock, memory, permissions, the disk) rather than from the file's
// bytes: moving the file aside would not help and would hide a good store.
bool SaysNothingAboutFile(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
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
    std::error_code ec;
    const bool existed = file != ":memory:" && fs::exists(file, ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        error = fmt::format("open: {}", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        Close();
        return SaysNothingAboutFile(rc) || !existed ? OpenResult::Unavailable : OpenResult::NotAStore;
    }
    const OpenResult result = Configure(file, existed, error);
    if (result != OpenResult::Ok) Close();
    return result;
}

DeviceStore::OpenResult DeviceStore::Configure(const std::string& file, bool existed, std::string& error) {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Only an existing file whose bytes SQLite rejects, or that holds something else, is set aside.
    auto fail = [&](const std::string& what) {
        const int code = sqlite3_errcode(db);
        error = code != SQLITE_OK ? fmt::format("{}: {}", what, sqlite3_errmsg(db)) : what;
        // Closing the last connection would delete a WAL it could not use; it belongs with the file set aside.
        int keepWal = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepWal);
        return SaysNothingAboutFile(code) || !existed ? OpenResult::Unavailable : OpenResult::NotAStore;
    };
    if (existed) {
        // A damaged page found now is reported and set aside; found later, it would fail every commit.
        const std::optional<std::string> check = QueryText(db, "PRAGMA quick_check(1)");
        if (!check) return fail("integrity check");
        if (*check != "ok") return fail(fmt::format("integrity check: {}", *check));
        const std::optional<std::string> problem = SchemaProblem(db);
        if (!problem) return fail("reading the schema");
        if (!problem->empty()) return fail(*problem);
    }
    const std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL");
    if (!mode) return fail("journal mode");
    if (file != ":memory:" && *mode != "wal")
        Log::Warning(fmt::format("DeviceStore: {} cannot use a WAL journal, using {}", file, *mode));
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("synchronous");
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("creating table kv");
    if (!Prepare()) return fail("preparing statements on table kv");
    std::string loadError;
    if (!Load(loadError)) return fail(loadError);
    return OpenResult::Ok;
}

bool DeviceStore::Prepare() {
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
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) !=
            SQLITE_OK)
            return false;
        stmt.reset(prepared);
    }
    return true;
}

// The value of one row (columns key, type, value), or why it cannot be read as its type.
DeviceStore::Value DeviceStore::DecodeRow(sqlite3_stmt* row) {
    const int typeColumn = sqlite3_column_type(row, 1);
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (typeColumn != SQLITE_INTEGER || type < 0 || type > 2)
        return Unreadable{typeColumn == SQLITE_INTEGER
                              ? fmt::format("row of unknown type {}", type)
                              : fmt::format("row whose type is {}", StorageClassName(typeColumn))};
    const auto mismatch = [&](const char* typeName) {
        return Unreadable{fmt::format("{} row holding {} value", typeName, StorageClassName(storage))};
    };
    switch (static_cast<Type>(type)) {
        case Type::Int: {
            if (storage != SQLITE_INTEGER) return mismatch("Int");
            const sqlite3_int64 n = sqlite3_column_int64(row, 2);
            if (n < INT32_MIN || n > INT32_MAX)
                return Unreadable{fmt::format("Int row holding {}, out of range", n)};
            return static_cast<int>(n);
        }
        case Type::Float: {
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return mismatch("Float");
            const double d = sqlite3_column_double(row, 2);
            if (std::isnan(d) || (std::isfinite(d) && std::fabs(d) > FLT_MAX))
                return Unreadable{fmt::format("Float row holding {}, out of range", d)};
            return static_cast<float>(d);
        }
        case Type::Text: {
            if (storage != SQLITE_TEXT) return mismatch("Text");
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return std::string(text, sqlite3_column_bytes(row, 2));
        }
    }
    return Unreadable{"row of unknown type"};
}

bool DeviceStore::Load(std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "SELECT key, type, value FROM kv", -1, &raw, nullptr) != SQLITE_OK) {
        error = "reading table kv";
        return false;
    }
    StmtPtr select(raw);
    size_t nullKeys = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (!key) {
            ++nullKeys;  // no name to read it by; left in the file
            continue;
        }
        // A bad row is kept as Unreadable: reading it reports it, writing the key replaces it.
        values_.insert_or_assign(std::string(key, sqlite3_column_bytes(raw, 0)), DecodeRow(raw));
    }
    if (rc != SQLITE_DONE) {
        error = "reading table kv";
        values_.clear();
        return false;
    }
    if (nullKeys > 0)
        Log::Warning(fmt::format("DeviceStore: {}: skipped {} row(s) without a key", path_, nullKeys));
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
    ReportUnreadable(key, it->second, TypeOf<T>());
    return defaultValue;
}

void DeviceStore::ReportUnreadable(const std::string& key, const Value& held, Type asked) const {
    if (!reported_.insert(key).second) return;
    if (const auto* bad = std::get_if<Unreadable>(&held)) {
        Log::Error(fmt::format("DeviceStore: key {:?} in {} is unreadable ({}); returned the default", key,
                               path_, bad->reason));
    } else {
        Log::Error(fmt::format("DeviceStore: key {:?} in {} holds {}, read as {}; returned the default", key,
                               path_, TypeName(HeldType(held)), TypeName(asked)));
    }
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

// Same type and same value; floats compare by sign too, so writing -0.0 over 0.0 is saved.
bool DeviceStore::SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return *f == g && std::signbit(*f) == std::signbit(g);
    }
    if (const std::string* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
    return false;  // an unreadable row is always replaced
}

void DeviceStore::Set(const std::string& key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(value));
    } else {
        if (SameValue(it->second, value)) return;  // a frame that rewrites what it read costs no commit
        it->second = std::move(value);
    }
    reported_.erase(key);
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

void DeviceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    reported_.erase(key);
    dirty_.insert(key);
}

void DeviceStore::DeleteAll() {
    values_.clear();
    reported_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
}

bool DeviceStore::WritePending(std::string& error) {
    sqlite3* db = db_.get();
    auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && error.empty()) error = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);  // bound with SQLITE_STATIC: no pointer outlives the step
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_.get());
    if (ok && deleteAllPending_) ok = run(deleteAll_.get());
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
        const auto found = values_.find(*key);
        sqlite3_stmt* stmt = found == values_.end() ? delete_.get() : upsert_.get();
        sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (found != values_.end()) {
            const Value& value = found->second;
            assert(value.index() != 0 &&
                   "only Set() marks a key dirty, and it never stores an unreadable row");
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
    ReportCommit(ok, error);
    if (!ok) return false;
    dirty_.clear();
    deleteAllPending_ = false;
    fullSyncRequested_ = false;
    return true;
}

// A store that cannot be written (locked, full disk, read-only file) fails every frame: the first failure of
// a run is an error line, its end a warning, and the frames between say nothing.
void DeviceStore::ReportCommit(bool ok, const std::string& error) {
    if (!ok) {
        if (failedCommits_++ == 0)
            Log::Error(fmt::format(
                "DeviceStore: commit to {} failed ({}); {} change(s) kept, retrying at each commit", path_,
                error, dirty_.size() + (deleteAllPending_ ? 1 : 0)));
    } else if (failedCommits_ > 0) {
        Log::Warning(fmt::format("DeviceStore: commit to {} succeeded after {} failed attempt(s)", path_,
                                 failedCommits_));
        failedCommits_ = 0;
    }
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

// SqliteStoreBackend.cpp -- the device store's table in SQLite: opening (and setting aside a bad file),
// reading the rows, writing a commit's batch in one transaction.
#include "platform/engine/SqliteStoreBackend.h"

#include <sqlite3.h>

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID";
// The main thread cannot wait longer than this for a lock; a failed commit is retried the next frame.
constexpr int kBusyTimeoutMs = 10;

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

// `path` as the path part of an SQLite URI: '%', '?' and '#' escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

// Renames a bad store and its journals to "<path>.corrupt-<stamp>[-n]"; the new name, or "" with `error`.
std::string MoveAside(const std::string& path, const std::string& stamp, std::string& error) {
    std::error_code ec;
    const std::string base = path + ".corrupt-" + stamp;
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

void SqliteStoreBackend::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteStoreBackend::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqliteStoreBackend::SqliteStoreBackend(std::string path) : path_(std::move(path)) {
    std::string error;
    OpenResult result = Open(path_, error);
    if (result == OpenResult::NotAStore) {
        std::string moveError;
        const std::string aside = MoveAside(path_, AsideStamp(), moveError);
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
        // A readable file beside which SQLite cannot make its journal files (a read-only folder, a full disk,
        // something else where the WAL goes) still holds the player's progress: show it, save nothing.
        std::string readError;
        if (OpenReadOnly(readError)) {
            Log::Error(
                fmt::format("DeviceStore: cannot write {} ({}); showing its saved keys read-only, "
                            "nothing will be saved this session",
                            path_, error));
            return;
        }
        Log::Error(fmt::format("DeviceStore: cannot open {} ({}); keeping keys in memory for this session",
                               path_, error));
    }
    if (result != OpenResult::Ok && Open(":memory:", error) != OpenResult::Ok)
        Log::Error(fmt::format(
            "DeviceStore: cannot open an in-memory store either ({}); nothing will be saved", error));
}

SqliteStoreBackend::~SqliteStoreBackend() = default;

bool SqliteStoreBackend::OpenReadOnly(std::string& error) {
    std::error_code ec;
    if (path_ == ":memory:" || !fs::is_regular_file(path_, ec)) return false;
    // First as a reader that still sees a WAL left by a killed run; then, when even that needs a file it
    // cannot have, the main file alone (immutable: no locks, no WAL, no index), as a clean exit leaves it.
    const std::string uri = "file:" + UriPath(path_);
    for (const std::string& name : {uri, uri + "?immutable=1"}) {
        Close();
        rows_.clear();
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) {
            error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        const std::optional<std::string> problem = SchemaProblem(db_.get());
        if (problem && problem->empty() && ReadRows(error)) {
            readOnly_ = true;
            return true;
        }
        if (problem && !problem->empty()) error = *problem;
    }
    Close();
    rows_.clear();
    return false;
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::Open(const std::string& file, std::string& error) {
    Close();
    rows_.clear();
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

SqliteStoreBackend::OpenResult SqliteStoreBackend::Configure(const std::string& file, bool existed,
                                                             std::string& error) {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Only an existing file whose bytes SQLite rejects, or that holds something else, is set aside.
    auto fail = [&](const std::string& what) {
        const int code = sqlite3_errcode(db);
        error = code != SQLITE_OK ? fmt::format("{}: {}", what, sqlite3_errmsg(db)) : what;
        // Closing the last connection would delete a WAL it could not use; it belongs with the file set
        // aside.
        int keepWal = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepWal);
        return SaysNothingAboutFile(code) || !existed ? OpenResult::Unavailable : OpenResult::NotAStore;
    };
    if (existed) {
        // A damaged page found now is reported and set aside; found later, it would fail every commit. The
        // full check, not the quick one: rows out of key order pass the quick check, and a store serving
        // them loses writes (a key's commit lands beside its old row, and the next open reads the old one).
        const std::optional<std::string> check = QueryText(db, "PRAGMA integrity_check(1)");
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
    if (!ReadRows(loadError)) return fail(loadError);
    // SQLite may read a file whose WAL index it cannot make and refuse only the first write, at the end of
    // a frame: a write lock taken and given back now tells. A lock held by another program says nothing.
    if (file != ":memory:" &&
        sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK &&
        (sqlite3_errcode(db) & 0xff) == SQLITE_READONLY) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail("taking the write lock");
    }
    return OpenResult::Ok;
}

bool SqliteStoreBackend::Prepare() {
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
StoredValue SqliteStoreBackend::DecodeRow(sqlite3_stmt* row) {
    const int typeColumn = sqlite3_column_type(row, 1);
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (typeColumn != SQLITE_INTEGER || type < 0 || type > 2)
        return UnreadableValue{typeColumn == SQLITE_INTEGER
                                   ? fmt::format("row of unknown type {}", type)
                                   : fmt::format("row whose type is {}", StorageClassName(typeColumn))};
    const auto mismatch = [&](const char* typeName) {
        return UnreadableValue{fmt::format("{} row holding {} value", typeName, StorageClassName(storage))};
    };
    switch (type) {
        case 0: {
            if (storage != SQLITE_INTEGER) return mismatch("Int");
            const sqlite3_int64 n = sqlite3_column_int64(row, 2);
            if (n < INT32_MIN || n > INT32_MAX)
                return UnreadableValue{fmt::format("Int row holding {}, out of range", n)};
            return static_cast<int>(n);
        }
        case 1: {
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return mismatch("Float");
            const double d = sqlite3_column_double(row, 2);
            if (std::isnan(d) || (std::isfinite(d) && std::fabs(d) > FLT_MAX))
                return UnreadableValue{fmt::format("Float row holding {}, out of range", d)};
            return static_cast<float>(d);
        }
        case 2: {
            if (storage != SQLITE_TEXT) return mismatch("Text");
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return std::string(text, sqlite3_column_bytes(row, 2));
        }
    }
    return UnreadableValue{"row of unknown type"};
}

bool SqliteStoreBackend::ReadRows(std::string& error) {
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
        // A bad row is kept as unreadable: reading it reports it, writing the key replaces it.
        rows_.emplace_back(std::string(key, sqlite3_column_bytes(raw, 0)), DecodeRow(raw));
    }
    if (rc != SQLITE_DONE) {
        error = "reading table kv";
        rows_.clear();
        return false;
    }
    if (nullKeys > 0)
        Log::Warning(fmt::format("DeviceStore: {}: skipped {} row(s) without a key", path_, nullKeys));
    return true;
}

void SqliteStoreBackend::Close() {
    for (StmtPtr* stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) stmt->reset();
    db_.reset();
}

std::vector<StoredRow> SqliteStoreBackend::Load() {
    return std::move(rows_);
}

bool SqliteStoreBackend::Write(const StoreBatch& batch, std::string& error) {
    if (!db_) {
        error = "no database could be opened";  // the constructor reported why
        return false;
    }
    if (readOnly_) {
        error = "the store was opened read-only";  // the constructor said so
        return false;
    }
    if (batch.Empty()) {
        // Nothing new, but earlier commits may sit unsynced in the WAL: a checkpoint syncs the WAL, copies it
        // into the database file and syncs that.
        return !batch.fullSync || Checkpoint(error);
    }
    // In WAL mode synchronous=FULL syncs the WAL at commit, which also covers every earlier commit in it.
    if (batch.fullSync) sqlite3_exec(db_.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    bool ok = WriteRows(batch, error);
    if (!ok && RewindWal()) {
        // A full disk refuses the WAL's growth, and SQLite checkpoints only after a commit that went
        // through: the WAL, copied into the main file and cut to nothing, makes room for this commit.
        std::string retryError;
        ok = WriteRows(batch, retryError);
        if (!ok) error = retryError;
    }
    if (batch.fullSync) sqlite3_exec(db_.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return ok;
}

bool SqliteStoreBackend::WriteRows(const StoreBatch& batch, std::string& error) {
    sqlite3* db = db_.get();
    auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && error.empty()) error = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);  // bound with SQLITE_STATIC: no pointer outlives the step
        return rc == SQLITE_DONE;
    };
    auto bindKey = [](sqlite3_stmt* stmt, std::string_view key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    };
    bool ok = run(begin_.get());
    if (ok && batch.deleteAll) ok = run(deleteAll_.get());
    for (auto row = batch.upserts.begin(); ok && row != batch.upserts.end(); ++row) {
        const StoredValue& value = *row->second;
        assert(value.index() != 0 && "a commit never writes an unreadable row");
        sqlite3_stmt* stmt = upsert_.get();
        bindKey(stmt, row->first);
        sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()) - 1);
        if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(stmt, 3, *i);
        if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(stmt, 3, *f);
        if (const std::string* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        ok = run(stmt);
    }
    for (auto key = batch.deletes.begin(); ok && key != batch.deletes.end(); ++key) {
        bindKey(delete_.get(), *key);
        ok = run(delete_.get());
    }
    if (ok) ok = run(commit_.get());
    if (!ok && !sqlite3_get_autocommit(db)) run(rollback_.get());
    return ok;
}

bool SqliteStoreBackend::Checkpoint(std::string& error) {
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) error = fmt::format("checkpoint: {}", sqlite3_errmsg(db_.get()));
    return rc == SQLITE_OK;
}

bool SqliteStoreBackend::RewindWal() {
    sqlite3* db = db_.get();
    int walFrames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied) != SQLITE_OK)
        return false;
    if (walFrames <= 0 || copied < walFrames) return false;  // no WAL, or another reader still needs it
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

const std::string& SqliteStoreBackend::Path() const {
    return path_;
}

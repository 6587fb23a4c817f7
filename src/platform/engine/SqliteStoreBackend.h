// SqliteStoreBackend.h -- the device store's table in an SQLite file: `kv (key TEXT PRIMARY KEY, type
// INTEGER, value)` in WAL mode with synchronous=NORMAL, one transaction per commit through statements
// prepared once. A file that is not a readable store is reported with its path and moved aside (never
// deleted); a readable file that cannot be written (no room or no right for its journal files) is read and
// nothing is saved; a file that cannot be opened at all leaves the session in an in-memory database. The only
// file that includes sqlite3.h: the web build leaves this pair out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteStoreBackend : public StoreBackend {
public:
    // Opens (or creates) the store at `path`; ":memory:" for an in-memory store. A file that is not a
    // readable store is moved aside to "<path>.corrupt-<UTC timestamp>" with its journal and a fresh store is
    // created in its place. Every failure is logged here, in one line. Never throws.
    explicit SqliteStoreBackend(std::string path);
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    std::vector<StoredRow> Load() override;
    // One transaction; with `fullSync` it runs at synchronous=FULL, and an empty batch runs a checkpoint. A
    // refused transaction is tried once more after the WAL has been rewound (a full disk).
    bool Write(const StoreBatch& batch, std::string& error) override;
    const std::string& Path() const override;
    bool ReadOnly() const override { return readOnly_; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    enum class OpenResult { Ok, NotAStore, Unavailable };

    OpenResult Open(const std::string& file, std::string& error);
    // Opens the existing file for reading only and reads its rows; false (closed) when that fails too.
    bool OpenReadOnly(std::string& error);
    OpenResult Configure(const std::string& file, bool existed, std::string& error);
    bool Prepare();
    bool ReadRows(std::string& error);
    static StoredValue DecodeRow(sqlite3_stmt* row);
    bool WriteRows(const StoreBatch& batch, std::string& error);
    bool Checkpoint(std::string& error);
    // Copies the whole WAL into the main file and cuts it to nothing; false when there was no WAL to rewind
    // or it could not all be copied.
    bool RewindWal();
    void Close();

    std::string path_;
    std::vector<StoredRow> rows_;  // read at open, handed over by Load()
    bool readOnly_ = false;        // the file could only be read: every write is refused
    // Statements are prepared once per connection: a commit only binds and steps.
    std::unique_ptr<sqlite3, DbCloser> db_;
    StmtPtr begin_, commit_, rollback_, upsert_, delete_, deleteAll_;
};

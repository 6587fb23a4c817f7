// DeviceStore.h -- the device key-value store: typed keys (int, float, text) saved on the device.
// Reads come from an in-memory map; writes change the map at once and reach the backend in one batch per
// Commit(), so a frame's writes land together or not at all. Natively the backend is an SQLite file (one
// table `kv (key TEXT PRIMARY KEY, type INTEGER, value)`, WAL, synchronous=NORMAL: a commit survives the
// process being killed, and a commit after RequestFullSync() survives a power cut too); in the web build it
// is the browser's local storage (BrowserStoreBackend). Failures never throw: a store that is not readable is
// reported and set aside, a saved key that cannot be read as asked logs one line and gives the default, a
// failed commit keeps its changes for the next. Main thread only. Choices and their reasons:
// docs/device-store.md.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/engine/StoreBackend.h"

// Typed key-value store: reads from an in-memory map, writes land in the map at once and reach the backend in
// one batch per Commit() (the engine commits once at the end of each frame, at focus loss and at exit).
class DeviceStore {
public:
    enum class Type : int { Int = 0, Float = 1, Text = 2 };
    // Opens (or creates) the store at `path`; ":memory:" for an in-memory store. A file that is not a
    // readable store is reported with its path, moved aside to "<path>.corrupt-<UTC timestamp>" (never
    // deleted) and a fresh store is created in its place. Never throws. In the web build `path` names an item
    // of the browser's local storage ("browser:hookle.store"); see OpenBackend in DeviceStore.cpp.
    explicit DeviceStore(std::string path);
    // A store over the given backend (tests, tools, a browser storage chosen by the host).
    explicit DeviceStore(std::unique_ptr<StoreBackend> backend);
    ~DeviceStore();  // commits pending writes
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    // The saved value, or `defaultValue` when the key is absent. A key saved with another type, or a row of
    // the file that cannot be read as its type, gives the default and logs one error line naming the key and
    // the file (once per key until it is written again, so a read every frame does not flood the log).
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // Replaces the key's value and type; writing the value it already holds changes nothing. A NaN float is
    // refused with an error line (SQLite would save it as NULL, JSON has no NaN).
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    // Logs `line` as an error about `key`'s saved value (out of its range, as the reader judges), once per
    // key until it is written again, as an unreadable row is.
    void ReportBadValue(const std::string& key, const std::string& line) const;
    // The type `key` holds now; nullopt when it is absent or its saved row is unreadable.
    std::optional<Type> TypeHeld(const std::string& key) const;
    // Every key present, sorted (tools and the scenario runner's listing).
    std::vector<std::string> Keys() const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes everything changed since the last commit in one batch; returns false if the backend fails,
    // keeping the changes pending for the next try (one error line for a run of failures, one warning when it
    // ends). Cheap when nothing changed.
    bool Commit();
    // The next Commit() is made durable against power loss (full fsync), e.g. a frame that grants a purchase.
    void RequestFullSync();
    bool HasPendingChanges() const;
    const std::string& Path() const;
    // Where the desktop game keeps its store: $HOOKLE_STORE if set, else $XDG_DATA_HOME/hookle/store.db, else
    // ~/.local/share/hookle/store.db (creating the folder).
    static std::string DefaultPath();

private:
    using Value = StoredValue;

    void Set(const std::string& key, Value value);
    template <class T>
    T Get(const std::string& key, const T& defaultValue) const;
    static bool SameValue(const Value& a, const Value& b);
    void ReportUnreadable(const std::string& key, const Value& held, Type asked) const;
    void ReportCommit(bool ok, const std::string& error);

    std::string path_;
    std::unique_ptr<StoreBackend> backend_;
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // keys written or deleted since the last commit
    bool deleteAllPending_ = false;          // the next commit first empties the table
    bool fullSyncRequested_ = false;
    int failedCommits_ = 0;                             // commits failed in a row; only the first is logged
    mutable std::unordered_set<std::string> reported_;  // unreadable keys already logged
};

// StoreBackend.h -- where the device store's table persists: the rows it loads at open and the batch of
// changes each commit writes. The store keeps every key in memory; a backend only loads and writes.
// Implementations: SqliteStoreBackend (desktop, phones), BrowserStoreBackend (the web build).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A saved row whose value does not fit its type; reading the key logs `reason` and gives the default.
struct UnreadableValue {
    std::string reason;
    bool operator==(const UnreadableValue&) const = default;
};
// A row's value. Alternatives 1..3 are the store's types Int, Float, Text (their index minus one is the type
// number saved with the row); 0 is a row that cannot be read as its type.
using StoredValue = std::variant<UnreadableValue, int, float, std::string>;
using StoredRow = std::pair<std::string, StoredValue>;

// One commit's changes, applied in this order: empty the table, then write `upserts` and remove `deletes`
// (no key is in both). The pointers stay valid for the duration of Write().
struct StoreBatch {
    bool deleteAll = false;
    std::vector<std::pair<std::string_view, const StoredValue*>> upserts;  // never an unreadable value
    std::vector<std::string_view> deletes;
    bool fullSync = false;  // the commit must survive a power cut (a purchase, focus loss)

    bool Empty() const { return !deleteAll && upserts.empty() && deletes.empty(); }
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Every row saved when the backend opened (a damaged store was already reported and set aside, so this
    // is then empty). Called once, by the store that owns the backend.
    virtual std::vector<StoredRow> Load() = 0;
    // Writes the batch all together or not at all; false with `error` set leaves the saved table as it was.
    // An empty batch with `fullSync` makes earlier writes durable against power loss.
    virtual bool Write(const StoreBatch& batch, std::string& error) = 0;
    // Where the table lives, for log lines: a file path or "browser:<item>".
    virtual const std::string& Path() const = 0;
    // True when the table could be read but will not be written this session (the backend said why at
    // open); commits then fail without another line.
    virtual bool ReadOnly() const { return false; }

protected:
    // The current UTC time as "20261222T215128Z" (no colons, valid in every file system and item name), the
    // suffix of a damaged store's set-aside copy.
    static std::string AsideStamp();
};

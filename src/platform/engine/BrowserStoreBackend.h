// BrowserStoreBackend.h -- the device store's table as one item of the browser's storage (the web build has
// no SQLite). The whole table is one StoreDocument text, so each commit is a single atomic write: all or
// nothing by construction. An item that is not a store document is reported, kept under
// "<item>.corrupt-<UTC timestamp>" (never deleted) and the store starts fresh.
// Tabs share the storage: every write carries a revision number one past the one it replaces, and a tab that
// finds the stored revision moved on since its own last read or write first takes the other tab's table and
// puts only its own pending changes over it (docs/device-store.md, "Second tab").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BrowserStorage.h"
#include "platform/engine/StoreBackend.h"
#include "platform/engine/StoreDocument.h"

class BrowserStoreBackend : public StoreBackend {
public:
    // Store paths of the web build start with this: "browser:hookle.store".
    static constexpr std::string_view kPathPrefix = "browser:";

    // Reads the table from `item` of `storage`. A damaged item is set aside as a copy; when even the copy is
    // refused, the session keeps its keys in an in-memory storage and leaves the item alone. Never throws.
    BrowserStoreBackend(std::shared_ptr<BrowserStorage> storage, std::string item);

    std::vector<StoredRow> Load() override;
    // One write of the whole table at the next revision, after taking in another tab's newer table. The
    // browser has no sync of its own to ask for, so `fullSync` changes nothing.
    bool Write(const StoreBatch& batch, std::string& error) override;
    const std::string& Path() const override;  // "browser:<item>"

private:
    // Brings document_ up to what the storage holds now, before a write: false when a damaged item there
    // cannot be set aside (writing would destroy it).
    bool CatchUp(std::string& error);
    // Copies a damaged item's text to "<item>.corrupt-<stamp>[-n]"; the copy's name, or "" when refused.
    std::string SetAside(const std::string& text);

    std::shared_ptr<BrowserStorage> storage_;
    std::string item_;
    std::string path_;
    StoreDocument document_;  // the table as this store last read or wrote it, with that revision
    std::optional<std::string>
        setAside_;  // the damaged text set aside at open, overwritten by the first write
    bool mergeReported_ = false;
};

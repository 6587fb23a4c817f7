// BrowserStoreBackend.cpp -- the device store in the browser's storage: reading the item (and setting aside a
// damaged one), and each commit's catch-up with other tabs and single write.
#include "platform/engine/BrowserStoreBackend.h"

#include <utility>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/MemoryBrowserStorage.h"

BrowserStoreBackend::BrowserStoreBackend(std::shared_ptr<BrowserStorage> storage, std::string item)
    : storage_(std::move(storage)), item_(std::move(item)), path_(std::string(kPathPrefix) + item_) {
    const std::optional<std::string> text = storage_->Get(item_);
    if (!text) return;  // nothing saved yet (or no storage: the first commit will say so)
    std::string error;
    if (std::optional<StoreDocument> document = StoreDocument::Parse(*text, error)) {
        document_ = std::move(*document);
        if (document_.SkippedRows() > 0)
            Log::Warning(fmt::format("DeviceStore: {}: skipped {} row(s) without a key", path_,
                                     document_.SkippedRows()));
        return;
    }
    const std::string aside = SetAside(*text);
    if (aside.empty()) {
        Log::Error(
            fmt::format("DeviceStore: {} is not a readable store ({}) and could not be set aside; keeping "
                        "keys in memory for this session",
                        path_, error));
        storage_ = std::make_shared<MemoryBrowserStorage>();  // never writes over the damaged item
        return;
    }
    Log::Error(
        fmt::format("DeviceStore: {} is not a readable store ({}); kept it as {} and started a fresh store",
                    path_, error, aside));
    setAside_ = *text;
}

std::vector<StoredRow> BrowserStoreBackend::Load() {
    return document_.Rows();
}

bool BrowserStoreBackend::Write(const StoreBatch& batch, std::string& error) {
    if (batch.Empty()) return true;
    if (!CatchUp(error)) return false;
    // A failed write leaves document_ with the batch applied; the retry applies the same batch again, which
    // gives the same table, so nothing is undone here.
    document_.Apply(batch);
    const uint64_t revision = document_.Revision() + 1;
    if (!storage_->Set(item_, document_.Encode(revision))) {
        error = "the browser refused the write (storage full or disabled)";
        return false;
    }
    document_.SetRevision(revision);
    setAside_.reset();
    return true;
}

bool BrowserStoreBackend::CatchUp(std::string& error) {
    const std::optional<std::string> stored = storage_->Get(item_);
    // Absent (cleared by the player, or never written): this store's whole table is written back.
    if (!stored || stored->starts_with(StoreDocument::Header(document_.Revision()))) return true;
    if (setAside_ && *stored == *setAside_) return true;  // the damaged item found at open
    std::string parseError;
    if (std::optional<StoreDocument> theirs = StoreDocument::Parse(*stored, parseError)) {
        if (!mergeReported_) {
            Log::Info(
                fmt::format("DeviceStore: {} was written by another tab (revision {}, this tab's {}); "
                            "keeping its keys and writing only this tab's changes over them",
                            path_, theirs->Revision(), document_.Revision()));
            mergeReported_ = true;
        }
        document_ = std::move(*theirs);
        return true;
    }
    const std::string aside = SetAside(*stored);
    if (aside.empty()) {
        error = fmt::format(
            "another writer left an item that is not a store ({}) and it could not be set aside", parseError);
        return false;
    }
    Log::Error(
        fmt::format("DeviceStore: {} was overwritten with something that is not a store ({}); kept it as "
                    "{} and wrote this session's keys",
                    path_, parseError, aside));
    return true;
}

std::string BrowserStoreBackend::SetAside(const std::string& text) {
    const std::string base = item_ + ".corrupt-" + AsideStamp();
    std::string name = base;
    for (int n = 2; storage_->Get(name); ++n) name = base + "-" + std::to_string(n);
    return storage_->Set(name, text) ? name : "";
}

const std::string& BrowserStoreBackend::Path() const {
    return path_;
}

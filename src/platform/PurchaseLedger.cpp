// PurchaseLedger.cpp -- the local store's ledger in memory and in its JSON file: reading it back (a bad
// file set aside), writing each change through a synced temporary file moved over the old one.
#include "platform/PurchaseLedger.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace {

constexpr int kFileVersion = 1;
// The largest transaction number: the counter stops there rather than wrap.
constexpr int kMaxTransaction = std::numeric_limits<int>::max();

const char* StateName(PurchaseLedger::State state) {
    return state == PurchaseLedger::State::Owned ? "owned" : "unconfirmed";
}

// The file's entry, or nullopt for a member of the wrong shape.
std::optional<PurchaseLedger::Entry> EntryFrom(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto text = [&j](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto id = text("transactionId");
    auto product = text("productId");
    auto type = text("type");
    auto state = text("state");
    if (!id || !product || !type || !state || id->empty() || product->empty()) return std::nullopt;
    PurchaseLedger::Entry e;
    e.transactionId = *id;
    e.productId = *product;
    if (*type == ToString(ProductType::Consumable))
        e.type = ProductType::Consumable;
    else if (*type == ToString(ProductType::NonConsumable))
        e.type = ProductType::NonConsumable;
    else
        return std::nullopt;
    if (*state == StateName(PurchaseLedger::State::Owned))
        e.state = PurchaseLedger::State::Owned;
    else if (*state == StateName(PurchaseLedger::State::Unconfirmed))
        e.state = PurchaseLedger::State::Unconfirmed;
    else
        return std::nullopt;
    return e;
}

// Writes `text` to `path` so that a reader sees the old file or the new one, never a part: a synced
// temporary file renamed over it.
bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return false;
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    return !error;
}

}  // namespace

void PurchaseLedger::Open(std::string path) {
    path_ = std::move(path);
    entries_.clear();
    lastTransaction_ = 0;
    if (!path_.empty()) Load();
}

void PurchaseLedger::Load() {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) return;
    const std::optional<std::string> text = TextFile::Read(path_);
    Json doc = JsonText::ParseOrdered(text.value_or(""), false);
    // A member of another type reads as unreadable, never as an exception out of the store's start.
    const bool readable = text && doc.is_object() && doc.contains("version") &&
                          doc["version"].is_number_integer() && doc["version"] == kFileVersion &&
                          doc.contains("lastTransaction") && doc["lastTransaction"].is_number_integer() &&
                          doc.contains("purchases") && doc["purchases"].is_array();
    std::vector<Entry> entries;
    bool whole = readable;
    if (readable)
        for (const Json& j : doc["purchases"]) {
            auto entry = EntryFrom(j);
            if (!entry) {
                whole = false;
                break;
            }
            entries.push_back(*entry);
        }
    if (!whole) {
        const std::string aside = path_ + ".bad";
        std::filesystem::rename(path_, aside, error);
        Log::Error(fmt::format("purchases: {} is not a readable purchase ledger; {}, starting empty", path_,
                               error ? "it could not be moved aside" : "moved to " + aside));
        return;
    }
    // The counter as saved, kept within what a transaction number can be; NextTransactionId steps over the
    // numbers of entries held, so a counter saved behind them never gives an id twice.
    const Json& last = doc["lastTransaction"];
    lastTransaction_ =
        last.is_number_unsigned()
            ? static_cast<int>(std::min<std::uint64_t>(last.get<std::uint64_t>(), kMaxTransaction))
            : static_cast<int>(std::clamp<std::int64_t>(last.get<std::int64_t>(), 0, kMaxTransaction));
    entries_ = std::move(entries);
}

std::string PurchaseLedger::NextTransactionId() {
    // The number is taken before it is used: written with the entry that carries it.
    std::string id;
    do {
        if (lastTransaction_ < kMaxTransaction) ++lastTransaction_;
        id = fmt::format("local-{:06}", lastTransaction_);
    } while (Find(id) && lastTransaction_ < kMaxTransaction);
    return id;
}

void PurchaseLedger::Add(Entry entry) {
    entries_.push_back(std::move(entry));
}

PurchaseLedger::Entry* PurchaseLedger::Find(std::string_view transactionId) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [transactionId](const Entry& e) { return e.transactionId == transactionId; });
    return it == entries_.end() ? nullptr : &*it;
}

void PurchaseLedger::Finish(std::string_view transactionId) {
    Entry* entry = Find(transactionId);
    if (!entry) return;
    entry->awaitingAnswer = false;
    if (entry->type == ProductType::NonConsumable) {
        entry->state = State::Owned;
        return;
    }
    std::erase_if(entries_, [transactionId](const Entry& e) { return e.transactionId == transactionId; });
}

bool PurchaseLedger::Save() const {
    if (path_.empty()) return true;
    Json purchases = Json::array();
    for (const Entry& e : entries_)
        purchases.push_back(Json{{"transactionId", e.transactionId},
                                 {"productId", e.productId},
                                 {"type", ToString(e.type)},
                                 {"state", StateName(e.state)}});
    const Json doc{
        {"version", kFileVersion}, {"lastTransaction", lastTransaction_}, {"purchases", purchases}};
    if (WriteWhole(path_, doc.dump(2))) return true;
    Log::Error(
        fmt::format("purchases: cannot write the purchase ledger {}; this run's purchases are kept in "
                    "memory only",
                    path_));
    return false;
}

// PurchaseLedger.h -- the local store's own record of what it has sold: purchases delivered but not yet
// confirmed by the game, the non-consumables the player owns, and the last transaction number. A real store
// keeps this on its side, which is why a purchase survives the game dying between payment and grant.
// With a file, every change is written at once (a new file moved over the old one, synced), so a process
// killed at any moment leaves the last whole ledger. Receipts are not kept: the local store rebuilds them
// from the transaction. A file that cannot be read is reported, moved aside and the ledger starts empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/purchases.h"

class PurchaseLedger {
public:
    enum class State { Unconfirmed, Owned };
    struct Entry {
        std::string transactionId;
        std::string productId;
        ProductType type = ProductType::Consumable;
        State state = State::Unconfirmed;
        // Not kept in the file: a delivery of this entry is on its way to the listener in this run.
        bool awaitingAnswer = false;
    };

    // In memory only until a file is opened.
    PurchaseLedger() = default;

    // Reads the ledger kept in `path` (none yet: empty) and writes every later change there; "" goes back
    // to memory only. Entries already held in memory are dropped for the file's.
    void Open(std::string path);
    const std::string& Path() const { return path_; }

    // A new transaction id, unique across runs that share the file.
    std::string NextTransactionId();
    void Add(Entry entry);
    Entry* Find(std::string_view transactionId);
    // Consumables leave the ledger; non-consumables stay as owned.
    void Finish(std::string_view transactionId);
    std::vector<Entry>& Entries() { return entries_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Writes the ledger to its file (no file: nothing); false with one error line when it cannot.
    bool Save() const;

private:
    void Load();

    std::string path_;
    int lastTransaction_ = 0;
    std::vector<Entry> entries_;
};

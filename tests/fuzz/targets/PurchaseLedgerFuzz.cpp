// PurchaseLedgerFuzz.cpp -- the local store's purchase ledger opened from a file of arbitrary bytes (a
// damaged disk, a file edited by hand). Promises checked:
//   - the ledger opens cleanly or refuses cleanly: a refused file is moved aside byte for byte with one error
//     line, and the ledger starts empty;
//   - every entry read has a transaction and a product;
//   - the next transaction id is none of the ids the ledger holds (a new purchase never takes an old one's
//     place);
//   - the ledger written back and opened again holds the same entries and gives the same next id.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/PurchaseLedger.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Describe(const std::vector<PurchaseLedger::Entry>& entries) {
    std::string text;
    for (const auto& e : entries)
        text += fmt::format("{} {} {} {};", e.transactionId, e.productId, static_cast<int>(e.type),
                            static_cast<int>(e.state));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    fuzz::ScratchDir::Clear();
    const fs::path path = fuzz::ScratchDir::Path() / "store.db.purchases.json";
    const std::string bytes(fuzz::AsText(data, size));
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    PurchaseLedger ledger;
    ledger.Open(path.string());
    const fs::path aside = path.string() + ".bad";
    if (fs::exists(aside)) {
        FUZZ_CHECK(Contents(aside) == bytes, "the ledger set aside is not the file found");
        FUZZ_CHECK(ledger.Entries().empty(), "a ledger set aside still holds {} entries",
                   ledger.Entries().size());
        FUZZ_CHECK(log.Errors() == 1, "a ledger set aside with {} error lines", log.Errors());
    } else {
        FUZZ_CHECK(log.Errors() == 0, "a ledger read with an error line: {}", log.LastError());
    }
    for (const auto& entry : ledger.Entries())
        FUZZ_CHECK(!entry.transactionId.empty() && !entry.productId.empty(), "an entry without its ids");

    const std::string held = Describe(ledger.Entries());
    FUZZ_CHECK(ledger.Save(), "the ledger cannot be written back");
    PurchaseLedger again;
    again.Open(path.string());
    FUZZ_CHECK(Describe(again.Entries()) == held, "written back, the ledger reads back other entries");

    const std::string next = ledger.NextTransactionId();
    FUZZ_CHECK(ledger.Find(next) == nullptr, "the next transaction id {} is an entry's already", next);
    FUZZ_CHECK(again.NextTransactionId() == next, "written back, the ledger gives another next id");
    return 0;
}

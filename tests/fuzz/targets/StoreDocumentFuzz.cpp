// StoreDocumentFuzz.cpp -- the browser store's document from arbitrary text: as the page finds it in the
// browser's storage, parsed alone and opened by a device store. Promises checked:
//   - a text that is not a document is refused with a reason;
//   - a document written back starts with its revision's header, is valid UTF-8 without NUL bytes (the
//     browser's strings take nothing else), reads back to the same rows and writes back the same text;
//   - a store opened over the text (damaged or not) reads every key, commits a write, and a second store
//     opened after it holds the same keys and the write.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/StoreSnapshot.h"
#include "platform/engine/BrowserStoreBackend.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/MemoryBrowserStorage.h"
#include "platform/engine/StoreDocument.h"

namespace {

constexpr const char* kItem = "hookle.store";

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) without NUL.
bool BrowserSafe(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0) return false;
        int extra = 0;
        std::uint32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1, code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2, code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3, code = byte & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void CheckDocument(const std::string& text) {
    std::string error;
    const auto document = StoreDocument::Parse(text, error);
    if (!document) {
        FUZZ_CHECK(!error.empty(), "a refused document has no reason");
        return;
    }
    const std::string written = document->Encode(document->Revision());
    FUZZ_CHECK(written.starts_with(StoreDocument::Header(document->Revision())),
               "written without its header");
    FUZZ_CHECK(BrowserSafe(written), "the written document is not a browser string: {}", written);
    const auto again = StoreDocument::Parse(written, error);
    FUZZ_CHECK(again.has_value(), "the written document is refused: {}", error);
    FUZZ_CHECK(again->Rows() == document->Rows(), "the written document reads back other rows: {}", written);
    FUZZ_CHECK(again->Encode(again->Revision()) == written, "written twice, the texts differ");
}

void CheckStore(const std::string& text) {
    auto storage = std::make_shared<MemoryBrowserStorage>();
    storage->Set(kItem, text);
    StoreSnapshot first;
    {
        DeviceStore store(std::make_unique<BrowserStoreBackend>(storage, kItem));
        first = Snapshot(store);
        store.SetInt("fuzz.probe", 7);
        FUZZ_CHECK(store.Commit(), "a commit over the opened item failed");
    }
    DeviceStore reopened(std::make_unique<BrowserStoreBackend>(storage, kItem));
    first["fuzz.probe"] = "int 7";
    FUZZ_CHECK(Snapshot(reopened) == first, "the reopened store holds other keys than were committed");
    const auto item = storage->Get(kItem);
    FUZZ_CHECK(item && BrowserSafe(*item), "the item written is not a browser string");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    const std::string text(fuzz::AsText(data, size));
    CheckDocument(text);
    CheckStore(text);
    return 0;
}

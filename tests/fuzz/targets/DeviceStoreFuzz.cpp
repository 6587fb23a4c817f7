// DeviceStoreFuzz.cpp -- the device store opened from a file of arbitrary bytes (a damaged disk, a foreign
// file where the store should be). Promises checked:
//   - the store opens cleanly or refuses cleanly: a refused file is set aside byte for byte beside a fresh
//     store, never deleted, changed or half read;
//   - the store reads every key it holds and commits a write (or, for a file it may only read, says that
//     nothing is saved), and a store opened after it holds the same keys and the write.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "common/StoreSnapshot.h"
#include "platform/engine/DeviceStore.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file the store set aside, or an empty path when it set none aside.
fs::path SetAside() {
    fs::path found;
    for (const auto& entry : fs::directory_iterator(fuzz::ScratchDir::Path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
            !name.ends_with("-journal")) {
            FUZZ_CHECK(found.empty(), "two files set aside for one damaged store");
            found = entry.path();
        }
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    fuzz::ScratchDir::Clear();
    const fs::path path = fuzz::ScratchDir::Path() / "store.db";
    const std::string bytes(fuzz::AsText(data, size));
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    StoreSnapshot first;
    bool committed = false;
    {
        DeviceStore store(path.string());
        first = Snapshot(store);
        store.SetInt("fuzz.probe", 7);
        committed = store.Commit();
        // A file SQLite opens for reading only (a header that forbids writing) is shown as it is; its commits
        // fail, which the store says (when it opens or when the first commit fails).
        FUZZ_CHECK(committed || log.Errors() >= 1, "a commit failed without a line");
    }
    const fs::path aside = SetAside();
    if (!aside.empty()) {
        FUZZ_CHECK(Contents(aside) == bytes, "the file set aside is not the file found");
        FUZZ_CHECK(first.empty(), "a store set aside still served {} keys", first.size());
        FUZZ_CHECK(log.Errors() >= 1, "a file set aside without a line");
    }
    DeviceStore reopened(path.string());
    if (committed) first["fuzz.probe"] = "int 7";
    FUZZ_CHECK(Snapshot(reopened) == first, "the reopened store holds other keys than were committed");
    return 0;
}

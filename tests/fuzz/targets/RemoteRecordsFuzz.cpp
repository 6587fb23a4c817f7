// RemoteRecordsFuzz.cpp -- every settings record read from a remote text laid over its defaults (the shipped
// file where the game has one); the first byte picks the record ('0' the first of fuzz::RemoteRecords, '1'
// the next, and on round), the rest is the text. The promises are those of RecordChecks.h.
#include <cstdint>

#include "RecordChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& records = fuzz::RemoteRecords();
    records[static_cast<uint8_t>(data[0] - '0') % records.size()].check(fuzz::AsText(data + 1, size - 1));
    return 0;
}

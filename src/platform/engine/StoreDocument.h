// StoreDocument.h -- the device store's whole table as one versioned JSON text, the form the browser's
// storage keeps it in:
//   {"format":1,"revision":N,"keys":{"name":{"t":0|1|2,"v":...}},"hexKeys":[{"k":"<hex>","t":..,"v":..}]}
// t is the type (0 int, 1 float, 2 text). An int is a JSON integer; a float a string in its shortest form
// that reads back bit-exact ("0.1", "-0", "1e-45", "inf"); a text a JSON string, or {"x":"<hex>"} in place of
// "v" for bytes that are not UTF-8. A key that is not UTF-8 goes in "hexKeys". "hexKeys" is written only
// when needed. A row that cannot be read as its type is kept as it was and written back unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/StoreBackend.h"

class StoreDocument {
public:
    static constexpr int kFormat = 1;

    // The document in `text`, or nullopt with `error` saying why it is not one (not JSON, another format).
    // Bad rows do not fail the document: they are kept as unreadable.
    static std::optional<StoreDocument> Parse(const std::string& text, std::string& error);
    // The text of the document with the given revision number.
    std::string Encode(uint64_t revision) const;
    // What Encode(revision) starts with: a stored text that starts so was written at that revision.
    static std::string Header(uint64_t revision);

    // Applies one commit's changes: empty the table, then the writes and the deletions.
    void Apply(const StoreBatch& batch);
    std::vector<StoredRow> Rows() const;
    uint64_t Revision() const { return revision_; }
    void SetRevision(uint64_t revision) { revision_ = revision; }
    // Rows of the hexKeys list whose key is not hex, skipped when the document was read.
    size_t SkippedRows() const { return skippedRows_; }

private:
    struct Row {
        StoredValue value;
        std::string json;  // an unreadable row's own JSON text, written back as it was
    };

    void AddRow(std::string key, const nlohmann::json& row);

    std::map<std::string, Row, std::less<>> rows_;
    uint64_t revision_ = 0;
    size_t skippedRows_ = 0;
};

// StoreDocumentTest.cpp -- the browser store's JSON document: floats read back bit-exact across the whole
// float range, and the forms a hand-edited or foreign document may take.
#include "platform/engine/StoreDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace {

// memcpy carries the pattern over unchanged, where a cast would convert the number: 0x3f800000
// gives 1.0f, not 1065353216.0f.
float Bits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Patterns spread over all 2^32 (a prime stride), plus every exponent's edges of the mantissa in both signs.
std::vector<uint32_t> FloatPatterns() {
    std::vector<uint32_t> patterns;
    // The counter is 64 bits wide so that it can pass UINT32_MAX and end the loop; a 32-bit one
    // would wrap and run forever.
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 262139)
        patterns.push_back(static_cast<uint32_t>(bits));
    for (uint32_t sign : {0u, 0x80000000u})
        for (uint32_t exponent = 0; exponent < 256; ++exponent)
            for (uint32_t mantissa : {0u, 1u, 0x400000u, 0x7ffffeu, 0x7fffffu})
                patterns.push_back(sign | exponent << 23 | mantissa);
    // NaNs are left out of the round trip. With exponent 255 that leaves mantissa 0, the two
    // infinities.
    std::erase_if(patterns, [](uint32_t bits) { return std::isnan(Bits(bits)); });
    std::sort(patterns.begin(), patterns.end());
    // The stride and the edge list overlap, at 0 for one. A repeated pattern would be a repeated
    // key, and the row count below would no longer match.
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return patterns;
}

TEST(StoreDocumentTest, EveryFloatReadsBackBitExact) {
    const std::vector<uint32_t> patterns = FloatPatterns();
    std::vector<std::string> keys;
    std::vector<StoredValue> values;
    for (uint32_t bits : patterns) {
        keys.push_back(fmt::format("{:08x}", bits));
        values.emplace_back(Bits(bits));
    }
    StoreBatch batch;
    // The batch takes pointers into values, so that vector must be complete first: growing it
    // could move its elements.
    for (size_t i = 0; i < keys.size(); ++i) batch.upserts.emplace_back(keys[i], &values[i]);
    StoreDocument written;
    written.Apply(batch);

    std::string error;
    const std::optional<StoreDocument> read = StoreDocument::Parse(written.Encode(1), error);
    ASSERT_TRUE(read) << error;
    const std::vector<StoredRow> rows = read->Rows();
    ASSERT_EQ(rows.size(), patterns.size());
    size_t wrong = 0;
    for (const auto& [key, value] : rows) {
        const float* f = std::get_if<float>(&value);
        // The key spells the bits that went in, so a row is checked without relying on row order.
        // Comparing bits also tells -0.0 from 0.0, which == does not.
        if (!f || fmt::format("{:08x}", BitsOf(*f)) != key) {
            // Details are printed for the first five mismatches; the count goes on, so the final
            // check covers the rest.
            if (++wrong <= 5) ADD_FAILURE() << "float " << key << " read back as another value";
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(StoreDocumentTest, ReadsForeignButValidForms) {
    std::string error;
    const std::optional<StoreDocument> doc = StoreDocument::Parse(
        R"({"format":1,"revision":12,"extra":true,"keys":{"half":{"t":1,"v":0.5},"n":{"t":0,"v":-3,"note":1}},
            "hexKeys":[{"k":"ff","t":2,"x":"00ff"},{"k":"zz","t":0,"v":1},{"t":0,"v":2},7]})",
        error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->Revision(), 12u);
    // The three are "zz", which is not hex, the row with no "k", and the bare 7.
    EXPECT_EQ(doc->SkippedRows(), 3u) << "hexKeys rows without a hex key have no name to read them by";
    // The explicit length 2 keeps the leading NUL, which would otherwise end the string at once.
    const std::vector<StoredRow> expected = {{"half", 0.5f}, {"n", -3}, {"\xff", std::string("\0\xff", 2)}};
    const std::vector<StoredRow> rows = doc->Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].first);
        EXPECT_TRUE(rows[i].second == expected[i].second) << "row " << rows[i].first;
    }
}

}  // namespace

// StoreDocument.cpp -- reading and writing the store's JSON document. Writing is done by hand (a commit
// encodes the whole table, so it has to be cheap, and floats need their shortest form); reading goes through
// nlohmann-json without exceptions, checking every member's type before it is used.
#include "platform/engine/StoreDocument.h"

#include <cassert>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"

using Json = nlohmann::json;

namespace {

// Whether `text` is UTF-8 as JSON allows it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    // Unsigned bytes keep the masks and comparisons below free of sign extension, since plain char
    // may be signed.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        size_t length;
        uint32_t point;
        if (c < 0x80) {
            // ASCII, including NUL and control characters, passes here; AppendString escapes what
            // JSON cannot hold raw.
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, point = c & 0x07;
        } else {
            // A lead byte that is itself a continuation byte (0x80 to 0xBF), or 0xF8 and above,
            // cannot start a sequence.
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop reads past
        // the buffer.
        if (static_cast<size_t>(end - p) < length) return false;
        for (size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            point = (point << 6) | (p[i] & 0x3F);
        }
        // Indexed by sequence length, the smallest code point that needs that many bytes; a
        // smaller one is an overlong form. The bytes C0 80 give length 2 and point 0, below 0x80,
        // so they are refused. ED A0 80 gives 0xD800, large enough for three bytes but a
        // surrogate, so it is refused too.
        constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

// Appends `text` as a quoted JSON string. Bytes from 0x80 up are copied as they stand, so the
// caller must have checked the text with IsUtf8 or the document would not be valid JSON.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, a signed char from 0x80 up would be negative, count as below
                // 0x20 and be escaped byte by byte, breaking multi-byte characters.
                if (static_cast<unsigned char>(c) < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    out += '"';
}

// Two lowercase digits for each byte, high half first: the byte 0xC3 becomes "c3". The casts keep
// a negative char from indexing before the table. FromHex reverses it.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

// Gives nullopt for an odd length or any character that is not a hex digit; empty input gives an
// empty string, which is a valid key or text. Both letter cases are accepted, though Hex writes
// lowercase.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// The row's "t" and "v" (or "x") members, after its key.
void AppendValue(std::string& out, const StoredValue& value) {
    // The value must not be unreadable: its index is 0, and the unsigned subtraction would wrap to
    // a huge type number. Encode ensures this by writing such rows from their kept text instead.
    fmt::format_to(std::back_inserter(out), "\"t\":{}", value.index() - 1);
    if (const int* i = std::get_if<int>(&value)) {
        fmt::format_to(std::back_inserter(out), ",\"v\":{}", *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // fmt writes a float's shortest text that reads back as the same float (and "inf", "-0").
        fmt::format_to(std::back_inserter(out), ",\"v\":\"{}\"", *f);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        if (IsUtf8(*s)) {
            out += ",\"v\":";
            AppendString(out, *s);
        } else {
            // Bytes that are not UTF-8 cannot stand in a JSON string, so they go out as hex under
            // "x" in place of "v"; DecodeValue looks for "x" only when "v" is absent.
            fmt::format_to(std::back_inserter(out), ",\"x\":\"{}\"", Hex(*s));
        }
    }
}

// A float read back from the text the encoder writes; also a JSON number, as a hand-edited document may hold.
StoredValue DecodeFloat(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // The range is checked before narrowing, because converting a double beyond the float
        // range is undefined: 1e39 is a fine double but is refused here.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            return UnreadableValue{fmt::format("Float row holding {}, out of range", d)};
        return static_cast<float>(d);
    }
    if (!v.is_string()) return UnreadableValue{fmt::format("Float row holding a {} value", v.type_name())};
    const std::string& text = v.get_ref<const std::string&>();
    char* end = nullptr;
    const float f = text.empty() ? 0.0f : std::strtof(text.c_str(), &end);
    // The end pointer must reach the full size, so trailing characters ("1.5x") and an embedded
    // NUL, where strtof stops early, are both refused. Empty text is tested first because `end` is
    // still null then.
    if (text.empty() || end != text.c_str() + text.size() || std::isnan(f))
        return UnreadableValue{fmt::format("Float row holding {:?}, not a number", text)};
    // strtof gives an infinity for a finite text too large for a float: only "inf" itself is one.
    if (std::isinf(f) && text.find_first_of("iI") == std::string::npos)
        return UnreadableValue{fmt::format("Float row holding {}, out of range", text)};
    return f;
}

// Never fails outright: whatever does not fit becomes an UnreadableValue with its reason, so one
// bad row does not cost the rest of the document.
StoredValue DecodeValue(const Json& row) {
    if (!row.is_object())
        return UnreadableValue{fmt::format("row that is a {}, not an object", row.type_name())};
    const auto t = row.find("t");
    if (t == row.end() || !t->is_number_integer())
        return UnreadableValue{t == row.end() ? std::string("row without a type")
                                              : fmt::format("row whose type is a {}", t->type_name())};
    const auto v = row.find("v");
    // Stands in for a missing "v" as a JSON null, so the type checks below reject it and report
    // "null" without a separate case. It must outlive `value`, which refers to it.
    const Json none;
    const Json& value = v == row.end() ? none : *v;
    switch (t->get<int64_t>()) {
        case 0: {
            if (!value.is_number_integer())
                return UnreadableValue{fmt::format("Int row holding a {} value", value.type_name())};
            // Unsigned numbers are compared as uint64_t first: 18446744073709551615 read as
            // int64_t would turn into -1 and pass as an int.
            if (value.is_number_unsigned() ? value.get<uint64_t>() > INT_MAX
                                           : value.get<int64_t>() < INT_MIN || value.get<int64_t>() > INT_MAX)
                return UnreadableValue{fmt::format("Int row holding {}, out of range", value.dump())};
            return static_cast<int>(value.get<int64_t>());
        }
        case 1:
            return DecodeFloat(value);
        case 2: {
            if (value.is_string()) return value.get<std::string>();
            const auto x = row.find("x");
            if (v == row.end() && x != row.end() && x->is_string()) {
                if (std::optional<std::string> bytes = FromHex(x->get_ref<const std::string&>()))
                    return *bytes;
                return UnreadableValue{"Text row whose hex bytes are not hex"};
            }
            return UnreadableValue{fmt::format("Text row holding a {} value", value.type_name())};
        }
        default:
            return UnreadableValue{fmt::format("row of unknown type {}", t->dump())};
    }
}

}  // namespace

// Leaves the object open and ends with a comma, so the caller must append at least one member and
// the closing brace, as Encode does.
std::string StoreDocument::Header(uint64_t revision) {
    return fmt::format("{{\"format\":{},\"revision\":{},", kFormat, revision);
}

// A fault in the document's frame (syntax, format, revision, the containers) rejects it whole with
// `error` set; a fault in a single row only makes that row unreadable or, when its key is lost,
// skipped.
std::optional<StoreDocument> StoreDocument::Parse(const std::string& text, std::string& error) {
    const Json doc = JsonText::Parse(text, nullptr, /*allowExceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = fmt::format("a JSON {}, not a store document", doc.type_name());
        return std::nullopt;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || *format != kFormat) {
        error = format == doc.end() ? "no format" : fmt::format("unknown format {}", format->dump());
        return std::nullopt;
    }
    const auto revision = doc.find("revision");
    const auto keys = doc.find("keys");
    const auto hexKeys = doc.find("hexKeys");
    // The revision must be a non-negative integer, and only "hexKeys" may be missing, since Encode
    // leaves it out when every key is UTF-8.
    if (revision == doc.end() || !revision->is_number_unsigned() || keys == doc.end() || !keys->is_object() ||
        (hexKeys != doc.end() && !hexKeys->is_array())) {
        error = "format 1 without its revision number, keys object or hexKeys list";
        return std::nullopt;
    }
    StoreDocument result;
    result.revision_ = revision->get<uint64_t>();
    for (const auto& [key, row] : keys->items()) result.AddRow(key, row);
    if (hexKeys != doc.end()) {
        for (const Json& row : *hexKeys) {
            // Members are looked up only on objects; for anything else the iterator is a
            // placeholder that the is_object() test below keeps from being used.
            const auto k = row.is_object() ? row.find("k") : row.end();
            std::optional<std::string> key;
            if (row.is_object() && k != row.end() && k->is_string())
                key = FromHex(k->get_ref<const std::string&>());
            // Covers a row that is no object, a "k" that is missing or not a string, and a "k"
            // that is not hex.
            if (!key) {
                ++result.skippedRows_;  // no name to read it by
                continue;
            }
            // Runs after the keys object, so a key present in both takes its row from hexKeys.
            result.AddRow(std::move(*key), row);
        }
    }
    return result;
}

void StoreDocument::AddRow(std::string key, const Json& row) {
    StoredValue value = DecodeValue(row);
    // An unreadable row keeps its JSON text so that Encode can write it back instead of losing it.
    // A dump is never empty (even null gives "null"), so empty text always means a readable value.
    std::string json = value.index() == 0 ? row.dump() : std::string();
    rows_.insert_or_assign(std::move(key), Row{std::move(value), std::move(json)});
}

std::string StoreDocument::Encode(uint64_t revision) const {
    std::string out = Header(revision);
    out.reserve(64 + rows_.size() * 48);
    out += "\"keys\":{";
    // Pointers into rows_ are enough, as nothing changes the table while it is encoded.
    std::vector<const decltype(rows_)::value_type*> hexRows;
    bool first = true;
    for (const auto& entry : rows_) {
        if (!IsUtf8(entry.first)) {
            hexRows.push_back(&entry);
            continue;
        }
        if (!first) out += ',';
        // Cleared only once a row is really written here: rows put off to hexKeys must not cause a
        // leading comma.
        first = false;
        AppendString(out, entry.first);
        out += ':';
        if (!entry.second.json.empty()) {
            out += entry.second.json;
            continue;
        }
        out += '{';
        AppendValue(out, entry.second.value);
        out += '}';
    }
    out += '}';
    if (!hexRows.empty()) {
        out += ",\"hexKeys\":[";
        for (size_t i = 0; i < hexRows.size(); ++i) {
            const auto& [key, row] = *hexRows[i];
            if (i > 0) out += ',';
            if (!row.json.empty()) {
                // An unreadable row kept from a hexKeys list: its own text already names its key.
                out += row.json;
                continue;
            }
            fmt::format_to(std::back_inserter(out), "{{\"k\":\"{}\",", Hex(key));
            AppendValue(out, row.value);
            out += '}';
        }
        out += ']';
    }
    out += '}';
    return out;
}

// Upserts replace the whole Row with empty text, so a newly written value also drops the text kept
// for an unreadable one; otherwise Encode would go on writing the old row. Deleting an absent key
// does nothing.
void StoreDocument::Apply(const StoreBatch& batch) {
    if (batch.deleteAll) rows_.clear();
    for (const auto& [key, value] : batch.upserts) {
        assert(value->index() != 0 && "a commit never writes an unreadable row");
        const auto it = rows_.find(key);
        if (it == rows_.end())
            rows_.emplace(std::string(key), Row{*value, {}});
        else
            it->second = Row{*value, {}};
    }
    for (const std::string_view key : batch.deletes) {
        const auto it = rows_.find(key);
        if (it != rows_.end()) rows_.erase(it);
    }
}

// Copies the rows and leaves the document intact. Unreadable rows are included with their reasons;
// rows skipped for want of a key are not.
std::vector<StoredRow> StoreDocument::Rows() const {
    std::vector<StoredRow> rows;
    rows.reserve(rows_.size());
    for (const auto& [key, row] : rows_) rows.emplace_back(key, row.value);
    return rows;
}

// JsonRecord.h -- reading and writing settings records as JSON through one field list per record.
// A record type lists its fields once, in a member template used both ways:
//
//   struct TimeData {
//       std::vector<float> levelTime;
//       template <class V> void VisitFields(V& v) { v.Field("levelTime", levelTime); }
//   };
//
// A numeric field may name the values it accepts, inclusive, after the field (for a list, each entry's):
//
//       v.Field("maxLive", maxLive, 1, 100);
//
// A field without a range accepts every value its type holds and nothing else: an int refuses 4294967295 and
// 2.5, a float refuses 6.8e50 (beyond the float range) and any infinity. A value outside the range refuses
// the whole text, with one line naming the setting and the field. Writing ignores the range.
//
// ParseOver lays a JSON text over a record: members present replace their fields (a list replaces the whole
// list, a nested record is laid over in turn), absent ones keep their values. A text that is not valid JSON,
// is not an object, or has a member of the wrong type changes nothing and writes one error line naming the
// setting: a record is never half-applied.
#pragma once

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/JsonText.h"

class JsonRecord {
public:
    // Lays `text` over `record`. An empty text changes nothing and is not an error.
    template <class R>
    static bool ParseOver(R& record, std::string_view text, std::string_view settingName) {
        if (text.empty()) return true;
        nlohmann::json json = JsonText::Parse(text, nullptr, false);
        if (json.is_discarded()) {
            ReportError(settingName, "is not valid JSON");
            return false;
        }
        return ApplyOver(record, json, settingName);
    }

    // Lays a parsed object over `record`, all or nothing.
    template <class R>
    static bool ApplyOver(R& record, const nlohmann::json& json, std::string_view settingName) {
        if (!json.is_object()) {
            ReportError(settingName, "is not a JSON object");
            return false;
        }
        R copy = record;
        Reader reader{json, {}};
        copy.VisitFields(reader);
        if (!reader.error.empty()) {
            ReportError(settingName, reader.error);
            return false;
        }
        record = std::move(copy);
        return true;
    }

    // The record as a JSON object, one member per field.
    template <class R>
    static nlohmann::json ToJson(const R& record) {
        Writer writer;
        const_cast<R&>(record).VisitFields(writer);  // the writer only reads
        return writer.out;
    }
    template <class R>
    static std::string ToText(const R& record) {
        return ToJson(record).dump();
    }

    // The 1-based line and column of the character at a parser's 1-based byte position in `text`, for error
    // lines that point into a file (nlohmann's parse_error::byte).
    static std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t byte);

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T>
    struct IsVector<std::vector<T>> : std::true_type {};

    static void ReportError(std::string_view settingName, std::string_view fault);

    // The declared range of a numeric field, or of each entry of a numeric list; a field declared without
    // one gets its type's whole range (NoRange).
    struct NoRange {};
    template <class B>
    struct Range {
        B min, max;
    };

    // Converts `json` into `out` when its type matches exactly and the value is in `range`; false (out
    // untouched) otherwise, with `error` saying why when the type matched.
    template <class T, class R = NoRange>
    static bool Convert(const nlohmann::json& json, T& out, std::string& error, const R& range = {}) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) return false;
            out = json.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!json.is_number_integer()) return false;
            T value{};
            if (!FitsInteger(json, value)) {
                error = fmt::format("{} does not fit the field's type", json.dump());
                return false;
            }
            if (!InRange(value, range, error)) return false;
            out = value;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.is_number()) return false;
            const double value = json.get<double>();
            if (!std::isfinite(value) ||
                (std::is_same_v<T, float> && std::fabs(value) > static_cast<double>(FLT_MAX))) {
                error = fmt::format("{} is beyond the field's range of numbers", json.dump());
                return false;
            }
            if (!InRange(static_cast<T>(value), range, error)) return false;
            out = static_cast<T>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) return false;
            out = json.get<std::string>();
        } else if constexpr (IsVector<T>::value) {
            if (!json.is_array()) return false;
            T list;
            list.resize(json.size());
            for (size_t i = 0; i < json.size(); ++i) {
                if (!Convert(json[i], list[i], error, range)) {
                    if (!error.empty()) error = fmt::format("entry {}: {}", i, error);
                    return false;
                }
            }
            out = std::move(list);
        } else {
            static_assert(std::is_same_v<R, NoRange>, "a nested record declares ranges on its own fields");
            // A nested record: laid over its current value.
            if (!json.is_object()) return false;
            T copy = out;
            Reader nested{json, {}};
            copy.VisitFields(nested);
            if (!nested.error.empty()) {
                error = nested.error;
                return false;
            }
            out = std::move(copy);
        }
        return true;
    }

    // Whether an integral JSON number is representable in T (the reader's own get<T> would wrap it).
    template <class T>
    static bool FitsInteger(const nlohmann::json& json, T& out) {
        if (json.is_number_unsigned()) {
            const auto n = json.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(n);
            return true;
        }
        const auto n = json.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return false;
            if (n > static_cast<std::int64_t>(std::numeric_limits<T>::max())) return false;
        } else {
            if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) return false;
        }
        out = static_cast<T>(n);
        return true;
    }

    template <class T, class R>
    static bool InRange(T value, const R& range, std::string& error) {
        if constexpr (std::is_same_v<R, NoRange>) {
            return true;
        } else {
            if (value >= range.min && value <= range.max) return true;
            error = fmt::format("{} is outside {}..{}", value, range.min, range.max);
            return false;
        }
    }

    template <class T>
    static nlohmann::json Emit(const T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (IsVector<T>::value) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& item : value) list.push_back(Emit(item));
            return list;
        } else {
            return ToJson(value);
        }
    }

    struct Reader {
        const nlohmann::json& json;
        std::string error;
        template <class T>
        void Field(const char* name, T& field) {
            Read(name, field, NoRange{});
        }
        template <class T, class B>
        void Field(const char* name, T& field, B min, B max) {
            static_assert(std::is_arithmetic_v<B>, "a range bounds a number or a list of numbers");
            Read(name, field, Range<B>{min, max});
        }

    private:
        template <class T, class R>
        void Read(const char* name, T& field, const R& range) {
            if (!error.empty()) return;
            auto it = json.find(name);
            if (it == json.end()) return;
            std::string fault;
            if (Convert(*it, field, fault, range)) return;
            if (fault.empty())
                error = fmt::format("member '{}' has the wrong type", name);
            else if (std::is_arithmetic_v<T>)
                error = fmt::format("member '{}': {}", name, fault);
            else
                error = fmt::format("in '{}': {}", name, fault);
        }
    };

    struct Writer {
        nlohmann::json out = nlohmann::json::object();
        template <class T>
        void Field(const char* name, const T& field) {
            out[name] = Emit(field);
        }
        template <class T, class B>
        void Field(const char* name, const T& field, B, B) {
            out[name] = Emit(field);
        }
    };
};

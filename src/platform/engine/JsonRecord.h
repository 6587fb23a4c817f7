// JsonRecord.h -- reading and writing settings records as JSON through one field list per record.
// A record type lists its fields once, in a member template used both ways:
//
//   struct TimeData {
//       std::vector<float> levelTime;
//       template <class V> void VisitFields(V& v) { v.Field("levelTime", levelTime); }
//   };
//
// ParseOver lays a JSON text over a record: members present replace their fields (a list replaces the whole
// list, a nested record is laid over in turn), absent ones keep their values. A text that is not valid JSON,
// is not an object, or has a member of the wrong type changes nothing and writes one error line naming the
// setting: a record is never half-applied.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class JsonRecord {
public:
    // Lays `text` over `record`. An empty text changes nothing and is not an error.
    template <class R>
    static bool ParseOver(R& record, std::string_view text, std::string_view settingName) {
        if (text.empty()) return true;
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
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

    // Converts `json` into `out` when its type matches exactly; false (out untouched) otherwise.
    template <class T>
    static bool Convert(const nlohmann::json& json, T& out, std::string& error) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) return false;
            out = json.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!json.is_number_integer()) return false;
            out = json.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.is_number()) return false;
            out = json.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) return false;
            out = json.get<std::string>();
        } else if constexpr (IsVector<T>::value) {
            if (!json.is_array()) return false;
            T list;
            list.resize(json.size());
            for (size_t i = 0; i < json.size(); ++i)
                if (!Convert(json[i], list[i], error)) return false;
            out = std::move(list);
        } else {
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
            if (!error.empty()) return;
            auto it = json.find(name);
            if (it == json.end()) return;
            std::string nested;
            if (!Convert(*it, field, nested))
                error = nested.empty() ? std::string("member '") + name + "' has the wrong type"
                                       : std::string("in '") + name + "': " + nested;
        }
    };

    struct Writer {
        nlohmann::json out = nlohmann::json::object();
        template <class T>
        void Field(const char* name, const T& field) {
            out[name] = Emit(field);
        }
    };
};

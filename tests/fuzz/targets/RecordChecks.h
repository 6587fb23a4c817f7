// RecordChecks.h -- the promises of a settings record read from outside text, checked for one text: shared by
// the record target and the remote file target.
//   - a refused text leaves the record exactly as it was and writes one error line; an accepted one none;
//   - an accepted text keeps what it said: every member the record knows reads back as given (an integer
//     that does not fit is refused, never wrapped);
//   - every field of an accepted record lies within the range its record declares;
//   - the record written back as text reads back accepted and equal (a value the writer cannot write, such
//     as an infinity, is refused on the way in).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "boosters/Booster.h"
#include "economy/NoAdsOfferCount.h"
#include "level/TimeData.h"
#include "platform/engine/JsonRecord.h"
#include "progression/ChallengeLevelData.h"
#include "progression/LevelData.h"
#include "progression/LiveSettings.h"

namespace fuzz {

using nlohmann::json;

// Lays `text` over `record` as the game does: through the record's own reader when it has one (a record
// with checks of its own after the JSON), else through JsonRecord.
template <class R>
bool ReadOver(R& record, std::string_view text, const char* setting) {
    if constexpr (requires { record.OverwriteFromRemote(text, setting); })
        return record.OverwriteFromRemote(text, setting);
    else
        return JsonRecord::ParseOver(record, text, setting);
}

inline std::string ShippedText(const char* file) {
    std::ifstream in(std::string(HOOKLE_ASSETS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record as the game has it before a remote text: its initial values, laid over by the shipped file
// when there is one (a file name under assets/).
template <class R>
R Defaults(const char* shippedFile) {
    R record{};
    if (shippedFile) {
        QuietLog log;
        FUZZ_CHECK(ReadOver(record, ShippedText(shippedFile), shippedFile),
                   "the shipped {} is not read as its record", shippedFile);
    }
    return record;
}

// Whether `out` (the record's JSON after reading `in`) holds every value `in` gave: members the record does
// not know are ignored, lists match entry by entry, an integer field holds exactly the integer given.
inline bool Kept(const json& in, const json& out, std::string& where) {
    if (out.is_object()) {
        if (!in.is_object()) return where = ": an object read from a non-object", false;
        for (const auto& [name, value] : in.items()) {
            auto it = out.find(name);
            if (it != out.end() && !Kept(value, *it, where)) return where = "." + name + where, false;
        }
        return true;
    }
    if (out.is_array()) {
        if (!in.is_array() || in.size() != out.size()) return where = ": a list of another length", false;
        for (size_t i = 0; i < in.size(); ++i)
            if (!Kept(in[i], out[i], where)) return where = fmt::format("[{}]{}", i, where), false;
        return true;
    }
    if (out.is_number_integer()) {
        // The record's integer fields are signed.
        const bool same = in.is_number_integer() &&
                          (in.is_number_unsigned() ? in.get<std::uint64_t>() <= INT64_MAX &&
                                                         in.get<std::int64_t>() == out.get<std::int64_t>()
                                                   : in.get<std::int64_t>() == out.get<std::int64_t>());
        if (!same) where = fmt::format(": {} read as {}", in.dump(), out.dump());
        return same;
    }
    if (out.is_number_float()) {
        if (!in.is_number()) return where = fmt::format(": {} read as {}", in.dump(), out.dump()), false;
        const double given = in.get<double>();
        const float held = out.get<float>();
        // Beyond the float range only what rounds to the largest float may be held (as that float).
        const bool same = std::abs(given) <= FLT_MAX
                              ? static_cast<float>(given) == held
                              : std::abs(given) <= FLT_MAX * (1.0 + 0x1p-24) && std::abs(held) == FLT_MAX;
        if (!same) where = fmt::format(": {} read as {}", in.dump(), out.dump());
        return same;
    }
    if (in != out) return where = fmt::format(": {} read as {}", in.dump(), out.dump()), false;
    return true;
}

// Walks a record's fields, as JsonRecord's reader does, and notes the first value outside the range its
// record declares (each entry, for a list): an accepted record holds none.
struct RangeCheck {
    std::string fault;

    template <class T>
    void Field(const char* name, T& field) {
        Nested(name, field);
    }
    template <class T, class B>
    void Field(const char* name, T& field, B min, B max) {
        Within(name, field, min, max);
    }

private:
    template <class T>
    void Nested(const char* name, T& field) {
        if constexpr (requires(RangeCheck & check) { field.VisitFields(check); }) {
            field.VisitFields(*this);
        } else if constexpr (requires {
                                 field.begin();
                                 field.end();
                                 typename T::value_type;
                             } &&
                             !std::is_same_v<T, std::string>) {
            for (auto& entry : field) Nested(name, entry);
        }
    }
    template <class T, class B>
    void Within(const char* name, T& field, B min, B max) {
        if constexpr (requires {
                          field.begin();
                          field.end();
                          typename T::value_type;
                      }) {
            for (auto& entry : field) Within(name, entry, min, max);
        } else if (fault.empty() && !(field >= min && field <= max)) {
            fault = fmt::format("{} holds {}, outside {} to {}", name, field, min, max);
        }
    }
};

// Checks the promises above for `text` laid over `defaults`, `setting` naming it.
template <class R>
void CheckRecord(const R& defaults, std::string_view text, const char* setting) {
    QuietLog log;
    R record = defaults;
    const std::string before = JsonRecord::ToText(record);
    const bool accepted = ReadOver(record, text, setting);
    if (!accepted) {
        FUZZ_CHECK(JsonRecord::ToText(record) == before, "{}: a refused text changed the record", setting);
        FUZZ_CHECK(log.Errors() == 1, "{}: a refused text wrote {} error lines", setting, log.Errors());
        return;
    }
    FUZZ_CHECK(log.Errors() == 0, "{}: an accepted text wrote an error line: {}", setting, log.LastError());
    if (!text.empty()) {
        const json given = json::parse(text, nullptr, false);
        std::string where;
        FUZZ_CHECK(Kept(given, JsonRecord::ToJson(record), where), "{}: accepted but not kept: the member{}",
                   setting, where);
    }
    RangeCheck range;
    record.VisitFields(range);
    FUZZ_CHECK(range.fault.empty(), "{}: accepted, but {}", setting, range.fault);
    const std::string written = JsonRecord::ToText(record);
    R again = defaults;
    FUZZ_CHECK(ReadOver(again, written, setting), "{}: the text it wrote back is refused: {}", setting,
               written);
    FUZZ_CHECK(JsonRecord::ToText(again) == written, "{}: written {}, read back {}", setting, written,
               JsonRecord::ToText(again));
}

// A remote text setting that carries a record, with the check of a text for it.
struct RemoteRecord {
    const char* setting;
    std::function<void(std::string_view text)> check;
};

// Every record read from a remote text, each over the defaults the game lays it over.
inline const std::vector<RemoteRecord>& RemoteRecords() {
    static const std::vector<RemoteRecord> records = [] {
        std::vector<RemoteRecord> list;
        const auto add = [&list](const char* setting, auto defaults) {
            list.push_back({setting, [setting, defaults](std::string_view text) {
                                CheckRecord(defaults, text, setting);
                            }});
        };
        add("Live_Settings", Defaults<LiveSettings>(nullptr));
        add("TimeDataSettings", Defaults<TimeData>("time_data.json"));
        add("LevelDataSettings", Defaults<LevelData>(nullptr));
        add("Challenge_Level_Settings", Defaults<ChallengeLevelData>("challenges/challenge_settings.json"));
        add("NoAdsLevelSettings", Defaults<NoAdsOfferCount>(nullptr));
        add("Booster_Settings_New", Defaults<Booster>("boosters.json"));
        return list;
    }();
    return records;
}

}  // namespace fuzz

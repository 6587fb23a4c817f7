// analytics.cpp -- local publisher's analytics service: recorded events and reports, queued answers, and the
// remote settings with their conversions.
#include "platform/analytics.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/JsonFile.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace {
// A text value reads as the JSON scalar it spells ("30", "true", "2.5"); other text stays text.
Json AsScalar(const Json& value) {
    // Values that came from a file or from SetRemote with a real JSON type skip the parse, so only
    // text is reinterpreted.
    if (!value.is_string()) return value;
    Json parsed = JsonText::ParseOrdered(value.get_ref<const std::string&>(), false);
    // Text that does not parse, or that spells an object or array, is returned unchanged. "hello"
    // and "[1]" therefore stay strings, and the numeric readers then reject them.
    return parsed.is_discarded() || parsed.is_structured() ? value : parsed;
}

// A whole number within 32 bits; booleans are not numbers here.
std::optional<int> AsInt(const Json& v) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Unsigned values are compared as 64-bit integers before narrowing, so 2147483647 passes and
    // 2147483648 gives nullopt instead of wrapping to a negative int.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(hi) ? std::optional<int>(static_cast<int>(u)) : std::nullopt;
    }
    // Booleans, strings and null stop here, because the JSON library does not count a boolean as a
    // number.
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // The range test comes first because casting an out-of-range double to an integer is
    // undefined. The round trip through int64 then rejects fractions: 2.5 truncates to 2 and
    // differs, while 30.0 survives and reads as 30.
    if (d < lo || d > hi || d != static_cast<double>(static_cast<std::int64_t>(d))) return std::nullopt;
    return static_cast<int>(d);
}

std::optional<float> AsFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // Checked while still a double, since narrowing a value beyond the float range is undefined.
    // For example, 1e39 exceeds the largest float, about 3.4e38, and gives nullopt.
    if (d < -std::numeric_limits<float>::max() || d > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<bool> AsBool(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Numbers go through AsInt, so 1 and 1.0 both read as true and 0 as false. Any other number,
    // such as 2, is not a bool.
    auto asInt = AsInt(v);
    if (asInt && (*asInt == 0 || *asInt == 1)) return *asInt == 1;
    return std::nullopt;
}

// Both LevelReported and FindLevelReports build the record name here, so what is written and what
// is searched for cannot drift apart.
std::string LevelReportCall(LevelReport kind) {
    return std::string("level_") + ToString(kind);
}
}  // namespace

const char* ToString(LevelReport kind) {
    switch (kind) {
        case LevelReport::Started:
            return "started";
        case LevelReport::Completed:
            return "completed";
        case LevelReport::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "?";
}

std::optional<LevelReport> ParseLevelReport(std::string_view word) {
    // Matching against ToString keeps one spelling for both directions. The comparison is exact,
    // so "Started" gives nullopt, and a new enumerator must be added to this list as well as to
    // the switch.
    for (auto kind : {LevelReport::Started, LevelReport::Completed, LevelReport::Failed})
        if (word == ToString(kind)) return kind;
    return std::nullopt;
}

AnalyticsService::AnalyticsService(MainThreadQueue& queue, CallRecorder& recorder,
                                   std::string packageIdentifier)
    : LocalService(queue, recorder, "analytics"), packageIdentifier_(std::move(packageIdentifier)) {}

// ---- Operations ----

void AnalyticsService::Event(std::string_view name, std::optional<int> level, const EventParams& params) {
    Json p{{"name", name}};
    // Without a level the key is left out rather than written as null or 0, so a search in
    // FindEvents that asks for a level skips this event.
    if (level) p["level"] = *level;
    p["params"] = ParamsToJson(params);
    Record("event", std::move(p));
}

void AnalyticsService::LevelStarted(int level, std::string_view levelId, const EventParams& params) {
    LevelReported(LevelReport::Started, level, levelId, params);
}
void AnalyticsService::LevelCompleted(int level, std::string_view levelId, const EventParams& params) {
    LevelReported(LevelReport::Completed, level, levelId, params);
}
void AnalyticsService::LevelFailed(int level, std::string_view levelId, const EventParams& params) {
    LevelReported(LevelReport::Failed, level, levelId, params);
}

void AnalyticsService::LevelReported(LevelReport kind, int level, std::string_view levelId,
                                     const EventParams& params) {
    Record(LevelReportCall(kind), Json{{"level", level}, {"id", levelId}, {"params", ParamsToJson(params)}});
}

void AnalyticsService::Transaction(std::string_view currencyType, int level, std::int64_t amount,
                                   std::int64_t finalBalance, std::string_view source) {
    Record("transaction", Json{{"currencyType", currencyType},
                               {"level", level},
                               {"amount", amount},
                               {"finalBalance", finalBalance},
                               {"source", source}});
}

void AnalyticsService::ShowPrivacyView() {
    Record("show_privacy_view");
}

void AnalyticsService::IsOfferEligible(std::string_view trigger, double totalPurchaseValue,
                                       std::function<void(bool)> answer) {
    Record("is_offer_eligible", Json{{"trigger", trigger}, {"totalPurchaseValue", totalPurchaseValue}});
    // The setting is copied now, so the recorded answer and the one delivered later agree even if
    // SetOfferEligible is called in between.
    bool eligible = offerEligible_;
    Answer("is_offer_eligible_answer", Json{{"trigger", trigger}, {"eligible", eligible}},
           [answer = std::move(answer), eligible] {
               // An empty callback is allowed. Calling an empty std::function would throw, so it
               // is tested first.
               if (answer) answer(eligible);
           });
}

void AnalyticsService::IsPurchasingBarred(std::function<void(bool, const std::string&)> answer) {
    Record("is_purchasing_barred");
    bool barred = barred_;
    // The lambda keeps its own copy of the message, because SetPurchasingBarred may replace
    // barredMessage_ before the queued answer runs.
    std::string message = barredMessage_;
    Answer("is_purchasing_barred_answer", Json{{"barred", barred}, {"message", message}},
           [answer = std::move(answer), barred, message] {
               if (answer) answer(barred, message);
           });
}

void AnalyticsService::VerifyPurchase(const VerificationRequest& request, std::function<void(bool)> answer) {
    // Two prices are recorded: localPrice belongs with localCurrency, while price belongs with the
    // fixed "USD". The receipt goes through Redact before it reaches the record.
    Record("verify_purchase", Json{{"localPrice", CallRecorder::Float(request.localPrice)},
                                   {"localCurrency", request.localCurrency},
                                   {"price", CallRecorder::Float(request.price)},
                                   {"receipt", CallRecorder::Redact(request.receipt)},
                                   {"productId", request.productId},
                                   {"source", request.source},
                                   {"currency", "USD"},
                                   {"packageIdentifier", packageIdentifier_}});
    // Only this bool and the callback go into the lambda. The request is a reference that may be
    // gone by the time the answer runs.
    bool verified = verified_;
    Answer("verify_purchase_answer", Json{{"productId", request.productId}, {"verified", verified}},
           [answer = std::move(answer), verified] {
               if (answer) answer(verified);
           });
}

// ---- Remote settings ----

const Json* AnalyticsService::FindRemote(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    // The returned pointer refers into the map, so it must not be kept across RemoveRemote or
    // ClearRemote.
    auto it = remote_.find(key);
    return it == remote_.end() ? nullptr : &it->second;
}

void AnalyticsService::WrongKind(std::string_view key, const Json& value, std::string_view kind,
                                 const Json& def) const {
    // The replace handler substitutes invalid UTF-8 in the stored value. The default handler would
    // throw, and a bad setting would then break the read instead of giving the default.
    Log::Warning(fmt::format("remote setting \"{}\": {} is not {}; using the default {}", key,
                             value.dump(-1, ' ', false, Json::error_handler_t::replace), kind, def.dump()));
}

void AnalyticsService::RecordRead(std::string_view call, std::string_view key, Json value,
                                  bool fromRemote) const {
    Record(call,
           Json{{"key", key}, {"value", std::move(value)}, {"source", fromRemote ? "remote" : "default"}});
}

bool AnalyticsService::GetBool(std::string_view key, bool def) {
    // Stays empty both when the key is absent and when the value has the wrong kind. Either way
    // the default is returned and the read is recorded with source "default", but only the wrong
    // kind logs a warning.
    std::optional<bool> got;
    if (const Json* raw = FindRemote(key)) {
        got = AsBool(AsScalar(*raw));
        if (!got) WrongKind(key, *raw, "a bool", def);
    }
    bool out = got.value_or(def);
    RecordRead("get_bool", key, out, got.has_value());
    return out;
}

int AnalyticsService::GetInt(std::string_view key, int def) {
    std::optional<int> got;
    if (const Json* raw = FindRemote(key)) {
        Json v = AsScalar(*raw);
        // The text "true" has become a boolean by now, so it gives the default rather than 1.
        if (!v.is_boolean()) got = AsInt(v);
        if (!got) WrongKind(key, *raw, "a 32-bit int", def);
    }
    int out = got.value_or(def);
    RecordRead("get_int", key, out, got.has_value());
    return out;
}

float AnalyticsService::GetFloat(std::string_view key, float def) {
    std::optional<float> got;
    if (const Json* raw = FindRemote(key)) {
        // Whole numbers are accepted too: the text "30" becomes the number 30 and is returned as
        // 30.0.
        got = AsFloat(AsScalar(*raw));
        if (!got) WrongKind(key, *raw, "a float", CallRecorder::Float(def));
    }
    float out = got.value_or(def);
    RecordRead("get_float", key, CallRecorder::Float(out), got.has_value());
    return out;
}

std::string AnalyticsService::GetString(std::string_view key, std::string_view def) {
    const Json* raw = FindRemote(key);
    std::string out(def);
    // Text skips AsScalar here, so "30" comes back exactly as stored, and a stored number 30 also
    // gives "30". No value is of the wrong kind, so mere presence decides the recorded source.
    if (raw) out = raw->is_string() ? raw->get<std::string>() : raw->dump();
    RecordRead("get_string", key, out, raw != nullptr);
    return out;
}

bool AnalyticsService::LoadRemoteFile(const std::string& path) {
    auto doc = JsonFile::ReadObject(path, "remote settings", "previous values kept");
    // Returning before the loop keeps a failed load from touching remote_ or adding a record.
    if (!doc) return false;
    // The merge is one level deep. Loading {"a":1} over {"a":0,"b":2} leaves a at 1 and b at 2,
    // but a nested object is replaced whole.
    for (auto& [key, value] : doc->items()) remote_[key] = value;
    Record("load_remote_file", Json{{"path", path}, {"values", doc->size()}});
    Log::Info(fmt::format("remote settings: {} values from {}", doc->size(), path));
    return true;
}

void AnalyticsService::SetRemote(std::string_view key, Json value) {
    remote_[std::string(key)] = std::move(value);
}

void AnalyticsService::SetRemoteText(std::string_view key, std::string_view text) {
    // Builds a JSON string and does not parse it, so the choice of kind waits until a getter reads
    // the value.
    SetRemote(key, Json(text));
}

void AnalyticsService::RemoveRemote(std::string_view key) {
    // Goes through find because erasing by key would need a std::string. An absent key is simply
    // ignored.
    if (auto it = remote_.find(key); it != remote_.end()) remote_.erase(it);
}

void AnalyticsService::SetPurchasingBarred(bool barred, std::string message) {
    barred_ = barred;
    // Leaving the message out clears the earlier one, since the parameter defaults to empty.
    barredMessage_ = std::move(message);
}

// ---- Queries ----

std::vector<CallRecord> AnalyticsService::FindEvents(std::string_view name, std::optional<int> level) const {
    return Recorder().Find(ServiceName(), "event", [&](const Json& p) {
        // A missing member reads as null, which equals no name or level, so an event sent without
        // a level never matches a search for one.
        return p.value("name", Json()) == name && (!level || p.value("level", Json()) == *level);
    });
}

std::vector<CallRecord> AnalyticsService::FindLevelReports(LevelReport kind, std::optional<int> level,
                                                           std::optional<std::string_view> levelId) const {
    // The call name already selects the kind, so the predicate only narrows by level and id. A
    // filter that is not given lets every report through.
    return Recorder().Find(ServiceName(), LevelReportCall(kind), [&](const Json& p) {
        return (!level || p.value("level", Json()) == *level) &&
               (!levelId || p.value("id", Json()) == *levelId);
    });
}

std::vector<CallRecord> AnalyticsService::FindTransactions(std::int64_t amount,
                                                           std::optional<std::string_view> source) const {
    return Recorder().Find(ServiceName(), "transaction", [&](const Json& p) {
        // The sign counts: a movement recorded as -50 is found by -50, not by 50.
        return p.value("amount", Json()) == amount && (!source || p.value("source", Json()) == *source);
    });
}

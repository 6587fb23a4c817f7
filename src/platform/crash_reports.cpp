// crash_reports.cpp -- local crash and event reporting: recorded events and exceptions, and the custom keys.
#include "platform/crash_reports.h"

CrashReportService::CrashReportService(MainThreadQueue& queue, CallRecorder& recorder)
    : LocalService(queue, recorder, "crash_reports") {}

void CrashReportService::LogEvent(std::string_view name, const EventParams& params) {
    Record("log_event", Json{{"name", name}, {"params", ParamsToJson(params)}});
}

void CrashReportService::LogException(const std::exception& error) {
    Record("log_exception", Json{{"message", error.what()}});
}

// The call is recorded before the value is stored, so each set leaves its own record, while the
// map holds only the last value of a key.
void CrashReportService::SetCustomKey(std::string_view key, std::string_view value) {
    Record("set_custom_key", Json{{"key", key}, {"value", value}});
    customKeys_[std::string(key)] = std::string(value);
}

// Looks the view up directly, with no temporary string, because the map's comparator is
// std::less<>. An unset key gives nullopt; a key set to empty text gives an empty string.
std::optional<std::string> CrashReportService::CustomKey(std::string_view key) const {
    auto it = customKeys_.find(key);
    if (it == customKeys_.end()) return std::nullopt;
    return it->second;
}

std::vector<CallRecord> CrashReportService::FindEvents(std::string_view name) const {
    // A record without a "name" yields a null Json here, which equals no text, so it is passed
    // over.
    return Recorder().Find(ServiceName(), "log_event",
                           [name](const Json& p) { return p.value("name", Json()) == name; });
}

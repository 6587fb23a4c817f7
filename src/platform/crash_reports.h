// crash_reports.h -- the crash and event reporting service: the event log with typed parameters, the
// exception log for non-fatal exceptions, and custom keys attached to later reports. Local implementation:
// records every call (service "crash_reports") and keeps the current custom keys. Nothing is answered, so
// nothing goes through the queue.
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventParams.h"
#include "platform/LocalService.h"

class CrashReportService : public LocalService {
public:
    CrashReportService(MainThreadQueue& queue, CallRecorder& recorder);

    // ---- Operations the game calls ----

    // An event (record "log_event") with parameters in the given order, each a text, a 64-bit integer or a
    // double.
    void LogEvent(std::string_view name, const EventParams& params = {});
    // A caught, non-fatal exception (record "log_exception" with its message).
    void LogException(const std::exception& error);
    // Sets `key` for every later report; a second set replaces the value.
    void SetCustomKey(std::string_view key, std::string_view value);

    // ---- State and queries ----

    std::optional<std::string> CustomKey(std::string_view key) const;
    // "log_event" records named `name` since the last clear.
    std::vector<CallRecord> FindEvents(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> customKeys_;
};

// attribution.cpp -- local attribution service: revenue events recorded under redacted tokens.
#include "platform/attribution.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

AttributionService::AttributionService(MainThreadQueue& queue, CallRecorder& recorder)
    : LocalService(queue, recorder, "attribution") {}

bool AttributionService::IsWellFormedToken(std::string_view token) {
    // Exactly six characters are required, so an empty token fails here.
    if (token.size() != 6) return false;
    // The explicit ASCII ranges do not depend on the locale. "abc123" passes, while "ABC123" and
    // "abc-12" fail.
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool AttributionService::TrackRevenue(std::string_view token, double revenue, std::string_view currency) {
    // Redacted first, so that both the warning and the record use this form and neither holds the
    // raw token.
    std::string redacted = CallRecorder::Redact(token);
    bool sent = IsWellFormedToken(token);
    if (!sent)
        Log::Warning(
            fmt::format("attribution: revenue event not sent: token {} is not six lowercase letters and "
                        "digits (check the attribution tokens in the settings)",
                        redacted));
    Record("track_revenue",
           Json{{"token", redacted}, {"revenue", revenue}, {"currency", currency}, {"sent", sent}});
    return sent;
}

std::vector<CallRecord> AttributionService::FindRevenue(std::string_view token) const {
    // Records hold only redacted tokens, so the search key must be redacted the same way before
    // comparing. The sent test then leaves out events refused for a malformed token.
    std::string redacted = CallRecorder::Redact(token);
    return Recorder().Find(ServiceName(), "track_revenue", [&](const Json& p) {
        return p.value("token", Json()) == redacted && p.value("sent", false);
    });
}

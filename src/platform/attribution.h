// attribution.h -- the attribution service: revenue events, each under an event token the service issued (six
// lowercase letters and digits, one per product, from the app settings).
// Local implementation: records every call (service "attribution") with the token redacted. A malformed token
// is outside input: one warning line, and the event is recorded as not sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalService.h"

class AttributionService : public LocalService {
public:
    AttributionService(MainThreadQueue& queue, CallRecorder& recorder);

    // A revenue event under `token`: `revenue` in `currency` (ISO code). Returns whether it was sent.
    bool TrackRevenue(std::string_view token, double revenue, std::string_view currency);

    // Whether `token` has the form the service issues.
    static bool IsWellFormedToken(std::string_view token);

    // Sent revenue events under `token` since the last clear.
    std::vector<CallRecord> FindRevenue(std::string_view token) const;
};

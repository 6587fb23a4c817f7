// Clock.h -- the UTC wall clock for saved dates, apart from game time.
// Tests and scenarios move it with Advance/Set; once moved it stays frozen at the set time plus any
// advances, so runs that depend on dates are deterministic.
#pragma once

#include <chrono>
#include <optional>
#include <string>

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // Freezes the clock at `t` (tests, scenarios).
    static void Set(TimePoint t);
    // Moves the clock forward by `seconds`; freezes it at the current time first if it was live.
    static void Advance(double seconds);
    // Back to the system clock.
    static void Reset();

    // ISO 8601 UTC with whole seconds: "2026-12-22T21:51:28Z".
    static std::string FormatIso(TimePoint t);
    // Parses what FormatIso writes; nullopt for anything else.
    static std::optional<TimePoint> ParseIso(const std::string& text);
};

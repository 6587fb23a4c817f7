/*
 * Serves wall-clock time from one optional override shared by the whole process: while it is empty
 * the system clock answers, and once Set or Advance fills it time stands still until Reset. The
 * ISO functions convert the values they are given and ignore the override.
 */
#include "platform/engine/Clock.h"

#include <cstdio>
#include <ctime>

namespace {
std::optional<Clock::TimePoint>& Frozen() {
    static std::optional<Clock::TimePoint> frozen;
    return frozen;
}
}  // namespace

Clock::TimePoint Clock::UtcNow() {
    return Frozen() ? *Frozen() : std::chrono::system_clock::now();
}

void Clock::Set(TimePoint t) {
    Frozen() = t;
}

void Clock::Advance(double seconds) {
    // Read through UtcNow so that repeated advances add up from the frozen time.
    TimePoint now = UtcNow();
    Frozen() = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(seconds));
}

void Clock::Reset() {
    Frozen().reset();
}

std::string Clock::FormatIso(TimePoint t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

std::optional<Clock::TimePoint> Clock::ParseIso(const std::string& text) {
    std::tm utc{};
    int consumed = 0;
    // %n is reached only after the Z matches, so a missing Z leaves consumed at 0 and trailing
    // text leaves it short of the size; both are refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed) != 6 ||
        consumed != static_cast<int>(text.size()))
        return std::nullopt;
    if (utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 ||
        utc.tm_min > 59 || utc.tm_sec > 60)
        return std::nullopt;
    // tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    std::time_t secs = timegm(&utc);
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(secs);
}

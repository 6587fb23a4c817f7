// SavedDate.cpp -- saved instants written and read back through the engine's UTC clock.
#include "data/SavedDate.h"

#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

std::string SavedDate::NowText() {
    return Clock::FormatIso(Clock::UtcNow());
}

double SavedDate::SecondsSince(const TextKey& key) {
    return TrySecondsSince(key).value_or(0.0);
}

std::optional<double> SavedDate::TrySecondsSince(const TextKey& key) {
    const std::string text = key.Get();
    // A key never written yields its default text, "" for the date keys, which reaches the same
    // branch as garbled text and differs only in the warning.
    const std::optional<Clock::TimePoint> saved = Clock::ParseIso(text);
    if (!saved) {
        if (text.empty())
            Log::Warning(
                fmt::format("SavedDate: no saved date in \"{}\"; no time counted as elapsed", key.name()));
        else
            Log::Warning(fmt::format(
                "SavedDate: saved date \"{}\" in \"{}\" cannot be read; no time counted as elapsed", text,
                key.name()));
        return std::nullopt;
    }
    // The difference is signed: a saved 10:00:30 read at 10:00:00 gives -30, as can happen when
    // the device clock is set back.
    return std::chrono::duration<double>(Clock::UtcNow() - *saved).count();
}

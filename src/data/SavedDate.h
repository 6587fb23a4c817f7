// SavedDate.h -- the one form of the instants the game saves (heart refills, unlimited-hearts periods, the
// no-ads offers' times): ISO 8601 UTC text from the game's UTC clock, and the seconds elapsed since such a
// saved text. A missing or unreadable date counts as no time elapsed, with one warning line.
#pragma once

#include <optional>
#include <string>

#include "data/SavedKey.h"

class SavedDate {
public:
    // Now, as the saved text ("2026-01-05T10:00:00Z").
    static std::string NowText();
    // Seconds from the date saved under `key` to now; 0 with one warning when it is missing or unreadable.
    static double SecondsSince(const TextKey& key);
    // The same, with nullopt (after the same warning) in place of 0 for a date that is missing or unreadable.
    static std::optional<double> TrySecondsSince(const TextKey& key);
};

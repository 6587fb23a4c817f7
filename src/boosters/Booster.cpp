// Booster.cpp -- reading the booster record from the project file and laying the remote text over it,
// all or nothing.
#include "boosters/Booster.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

std::string Booster::FirstFault() const {
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < boosterDatas.size(); ++i) {
        const BoosterData& b = boosterDatas[i];
        // The name forms saved keys: two boosters sharing one would share their stock and tutorial.
        if (b.name.empty()) return fmt::format("booster {} has no name", i);
        // insert reports false when the name is already in the set, so the later of two equal
        // entries is the one named.
        if (!names.insert(b.name).second) return fmt::format("booster {} repeats the name '{}'", i, b.name);
        // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass the
        // latter alone.
        if (!std::isfinite(b.price) || b.price < 0.0f)
            return fmt::format("booster '{}' has the price {}, not a number of coins", b.name, b.price);
        if (!std::isfinite(b.coolDown) || b.coolDown < 0.0f)
            return fmt::format("booster '{}' has the cooldown {}, not a number of seconds", b.name,
                               b.coolDown);
        if (b.startCount < 0)
            return fmt::format("booster '{}' has a negative free stock {}", b.name, b.startCount);
    }
    return {};
}

bool Booster::OverwriteFromRemote(std::string_view text, std::string_view settingName) {
    // Parsing works on a copy, so a text that fails halfway leaves this record untouched; starting
    // from the current values keeps the members the text omits.
    Booster candidate = *this;
    if (!JsonRecord::ParseOver(candidate, text, settingName)) return false;
    if (const std::string fault = candidate.FirstFault(); !fault.empty()) {
        Log::Error(fmt::format("Setting '{}' not applied: {}", settingName, fault));
        return false;
    }
    *this = std::move(candidate);
    return true;
}

Booster Booster::LoadProject(const std::string& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    Booster record;
    // The path stands in for the setting name, so a fault is logged against the file, followed by
    // the line below. The record starts out empty here, so a file without "boosterDatas" that
    // parses gives no boosters and no fault.
    if (!text || text->empty() || !record.OverwriteFromRemote(*text, path)) {
        Log::Error(fmt::format("Booster record {} cannot be read; the level screens show no boosters", path));
        return Booster{};
    }
    return record;
}

// PlayMoves.cpp -- the move limits through the game's own rules and records.
#include "PlayMoves.h"

#include <fmt/format.h>

#include <filesystem>

#include "data/RemoteSettings.h"
#include "level/MoveControl.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"
#include "scenes/ChallengePanelBuilder.h"
#include "screens/ListEntry.h"

// MoveLimit takes the piece count first and the level number last, the reverse of this method's
// order; both are ints, so a swap would still build.
int PlayMoves::ForLevel(int number, int pieces) {
    return MoveControl::MoveLimit(pieces, RemoteSettings::OffsetMoveCount.fallback(), number);
}

int PlayMoves::ForChallenge(int n, bool hard, int pieces, const ChallengeLevelData& settings) {
    const int scene = ForLevel(ChallengePanelBuilder::ReachLevel(n, hard), pieces);
    // Challenge n counts from 1: normal entries start at index 0 and hard ones at kHardOffset, so
    // challenge 3 is entry 2 or kHardOffset + 2.
    const auto* entry =
        ListEntry(settings.challengeDatas, n - 1 + (hard ? ChallengeLevelData::kHardOffset : 0),
                  "the challenge settings");
    // A missing entry or a count of 0 or less leaves the scene's limit. With a scene limit of 30,
    // a count of 25 gives 25 and one of 40 gives 30.
    return entry && entry->MoveCount > 0 ? std::min(scene, entry->MoveCount) : scene;
}

std::optional<ChallengeLevelData> PlayMoves::LoadChallengeSettings(const std::string& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    ChallengeLevelData settings;
    if (!text || !JsonRecord::ParseOver(settings, *text, "challenge_settings.json")) {
        Log::Error(fmt::format("Challenge settings '{}' cannot be read", path));
        return std::nullopt;
    }
    return settings;
}

int PlayMoves::NumberInName(const std::string& path, bool& challenge) {
    const std::string stem = std::filesystem::path(path).stem().string();
    for (const auto& [prefix, isChallenge] : {std::pair{"level_", false}, std::pair{"challenge_", true}}) {
        const std::string p = prefix;
        // At least one digit must follow the prefix and nothing else may: "level_037" gives 37,
        // while "level_" and "level_3b" are refused.
        if (stem.starts_with(p) && stem.size() > p.size() &&
            stem.find_first_not_of("0123456789", p.size()) == std::string::npos) {
            challenge = isChallenge;
            return std::stoi(stem.substr(p.size()));
        }
    }
    // `challenge` is set on this path too, so the caller never reads a stale value.
    challenge = false;
    return 0;
}

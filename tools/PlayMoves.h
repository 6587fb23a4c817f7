// PlayMoves.h -- the moves a play of a level or a challenge gets, as the game gives them: the level scene's
// move limit (MoveControl, from the pieces and the level reached) and, in a challenge, the lower of that
// and the challenge's own move count for the difficulty (the challenge settings file).
#pragma once

#include <optional>
#include <string>

#include "progression/ChallengeLevelData.h"

class PlayMoves {
public:
    static int ForLevel(int number, int pieces);
    static int ForChallenge(int n, bool hard, int pieces, const ChallengeLevelData& settings);
    // The challenge settings record from `path`; nullopt with one error line when it cannot be read.
    static std::optional<ChallengeLevelData> LoadChallengeSettings(const std::string& path);
    // The level number in a file name such as "level_037.json" (37), or the challenge number in
    // "challenge_04.json" (4, with `challenge` set); 0 when the name is neither.
    static int NumberInName(const std::string& path, bool& challenge);
};

// ChallengeData.h -- one challenge's definition as the scene holds it: the number on its buttons, the
// rewards, move counts and hard countdown (copied in from the challenge settings), the device-store keys of
// its two difficulties' states and the level numbers that unlock them. Lists of two: normal at 0, hard at 1.
#pragma once

#include <string>
#include <vector>

struct ChallengeData {
    int levelID = 0;
    std::vector<int> moveCount{0, 0};
    float challengeTime = 0.0f;  // seconds of the hard challenge's countdown
    std::vector<int> reward{0, 0};
    std::string buttonNormalID;
    std::string buttonHardID;
    std::vector<int> reachLevel{1, 1};
};

// ChallengeLevelData.h -- the challenge settings record: entry k is the normal difficulty of challenge k + 1,
// entry k + 11 its hard difficulty. Its JSON form is the file assets/challenges/challenge_settings.json and
// the remote setting "Challenge_Level_Settings", which is laid over it in a challenge scene.
#pragma once

#include <vector>

struct ChallengeLevelData {
    // Offset of a challenge's hard entry from its normal one; also the most challenges the record can hold.
    static constexpr int kHardOffset = 11;

    struct ChallengeData {
        int LevelNumber = 0;  // carried; not read
        int Reward = 0;
        int MoveCount = 0;
        float Time = 0.0f;    // seconds; read from hard entries only
        bool IsHard = false;  // carried; not read

        template <class V>
        void VisitFields(V& v) {
            v.Field("LevelNumber", LevelNumber, 0, 100000);
            v.Field("Reward", Reward, 0, 1000000);
            v.Field("MoveCount", MoveCount, 0, 10000);
            v.Field("Time", Time, 0.0f, 86400.0f);
            v.Field("IsHard", IsHard);
        }
    };

    std::vector<ChallengeData> challengeDatas;

    template <class V>
    void VisitFields(V& v) {
        v.Field("challengeDatas", challengeDatas);
    }
};

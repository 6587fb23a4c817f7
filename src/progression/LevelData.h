// LevelData.h -- the per-level difficulty record: entry k of `levelModes` is the mode of level number k + 1
// (0 normal, 1 hard, 2 very hard). Its JSON form is also the remote setting "LevelDataSettings".
#pragma once

#include <vector>

struct LevelData {
    std::vector<int> levels;
    std::vector<int> levelModes;

    template <class V>
    void VisitFields(V& v) {
        v.Field("levels", levels, 0, 100000);
        v.Field("levelModes", levelModes, 0, 2);
    }
};

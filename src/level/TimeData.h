// TimeData.h -- the level clock record: the seconds of each level scene (entry k belongs to build index
// k + 2) and the level numbers it was made for. Its JSON form is also the remote setting's.
#pragma once

#include <vector>

struct TimeData {
    std::vector<int> levels;
    std::vector<float> seconds;

    template <class V>
    void VisitFields(V& v) {
        v.Field("levels", levels, 0, 100000);
        v.Field("seconds", seconds, 0.0f, 86400.0f);  // 0 is a level without a clock
    }
};

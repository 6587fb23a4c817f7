// TimePopupIcon.h -- the restart values of the pop-up icons' countdowns: entry i is the number of seconds
// countdown i starts again from when it runs out.
#pragma once

#include <vector>

struct TimePopupIcon {
    std::vector<float> time;

    template <class V>
    void VisitFields(V& v) {
        v.Field("time", time);
    }
};

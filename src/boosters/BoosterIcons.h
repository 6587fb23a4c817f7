// BoosterIcons.h -- the booster row's pictures for one level mode (0 normal, 1 hard, 2 very hard): one icon
// per booster, the bar behind the row and the picture a locked booster shows.
#pragma once

#include <string>
#include <vector>

struct BoosterIcons {
    std::vector<std::string> icons;  // one sprite per booster, in booster order
    std::string bgImg;               // the booster bar's background
    std::string lockIcon;            // shown on a locked booster
};

// LevelSO.h -- an editor data asset holding level difficulty records; the map does not read it.
#pragma once

#include <vector>

#include "progression/LevelData.h"

struct LevelSO {
    std::vector<LevelData> levelData;
};

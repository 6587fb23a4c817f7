// LevelValidator.h -- the shape rules a parsed level must keep: at least one piece, every piece a chain of
// distinct face-adjacent cells, no cell shared by two pieces, at most one tutorial piece.
#pragma once

#include <string>

#include "level/LevelFile.h"

class LevelValidator {
public:
    // The first broken rule as "piece N: fault" (or a level-wide fault), or an empty string when the
    // level keeps every rule.
    static std::string FirstFault(const LevelFile& level);

    // "[x,y,z]", the form cells take in messages.
    static std::string CellText(GridCell cell);
};

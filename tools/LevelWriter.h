// LevelWriter.h -- the text of a level file (docs/levels.md), one piece per line, in the form LevelFile
// reads back to an equal level.
#pragma once

#include <string>

#include "level/LevelFile.h"

class LevelWriter {
public:
    static std::string ToJson(const LevelFile& level);
    // Writes the text to `path`; false (with one error line in the log) when the file cannot be written.
    static bool Save(const LevelFile& level, const std::string& path);
};

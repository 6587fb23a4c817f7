// SheetOptions.h -- the levelsheet command line: the output file, which regular levels and whether the
// challenge levels go on the sheet, and the thumbnail size.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SheetOptions {
    std::string out;
    bool levels = true;  // the regular levels' section
    int firstLevel = 1;
    int lastLevel = 100;      // clamped to the levels the build has
    bool challenges = false;  // the challenge levels' section
    int thumb = 140;          // thumbnail side in pixels

    // Parses `args` (without the program name). --challenges alone makes a sheet of the challenge levels
    // only; with --levels the sheet holds both sections. nullopt and `error` on a bad argument.
    static std::optional<SheetOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

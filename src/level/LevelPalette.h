// LevelPalette.h -- the named colours a level file may give its pieces, and the reading of a colour text
// (a palette name or "#rrggbb"). The palette keeps clusters readable: bright, well-separated hues.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelFile.h"

class LevelPalette {
public:
    // The colour that `text` names: a palette name (lower case) or "#rrggbb" (hex digits of either case).
    // nullopt when it is neither.
    static std::optional<LevelColour> Resolve(std::string_view text);
    // Every palette name, in palette order.
    static std::vector<std::string> Names();
};

// LevelWriter.cpp -- hand-laid JSON so that level files stay readable and diff well, a piece a line.
#include "LevelWriter.h"

#include <fmt/format.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "level/LevelGeometry.h"
#include "platform/engine/Log.h"

namespace {

// The separator goes in front of each cell but the first, so no trailing comma can appear; a piece
// without cells gives "[]".
std::string Cells(const LevelPiece& piece) {
    std::string out = "[";
    for (size_t i = 0; i < piece.cells.size(); ++i) {
        const GridCell& c = piece.cells[i];
        out += fmt::format("{}[{}, {}, {}]", i ? ", " : "", c.x, c.y, c.z);
    }
    return out + "]";
}

}  // namespace

std::string LevelWriter::ToJson(const LevelFile& level) {
    std::string out = "{\n";
    // An empty name leaves the whole line out. dump() supplies the quotes and escapes, so a quote
    // or backslash in the text cannot break the JSON.
    if (!level.name.empty()) out += fmt::format("  \"name\": {},\n", nlohmann::json(level.name).dump());
    out += "  \"pieces\": [\n";
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& p = level.pieces[i];
        // Doubled braces are fmt's way to print one brace. "tutorial" appears just when set, and
        // the last piece gets no comma because JSON forbids a trailing one.
        out += fmt::format("    {{\"cells\": {}, \"direction\": \"{}\", \"colour\": {}{}}}{}\n", Cells(p),
                           LevelGeometry::DirectionName(p.direction), nlohmann::json(p.colour.text).dump(),
                           p.tutorial ? ", \"tutorial\": true" : "", i + 1 < level.pieces.size() ? "," : "");
    }
    return out + "  ]\n}\n";
}

bool LevelWriter::Save(const LevelFile& level, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << ToJson(level);
    // A failed open also leaves the stream in a failed state, so this one test covers it.
    if (!out) {
        Log::Error(fmt::format("Level file '{}' cannot be written", path));
        return false;
    }
    return true;
}

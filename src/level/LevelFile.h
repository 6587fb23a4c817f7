// LevelFile.h -- one level as its file describes it: a cluster of bent-bar pieces on a unit grid, each with
// its cells, its slide direction and its colour. The loader never throws: a bad file is rejected with one
// error line that names the file, the piece (by 0-based index) and the fault. Format: docs/levels.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

// A grid cell: the unit cube centred on these integer coordinates, in level space.
using GridCell = glm::ivec3;

enum class SlideDirection { PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };

struct LevelColour {
    std::string text;  // as written in the file: a palette name or "#rrggbb"
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const LevelColour&) const = default;
};

struct LevelPiece {
    std::vector<GridCell> cells;  // a chain: each cell face-adjacent to the next
    SlideDirection direction = SlideDirection::PlusY;
    LevelColour colour;
    bool tutorial = false;  // the piece of the first-level drag tutorial
    bool operator==(const LevelPiece&) const = default;
};

struct LevelLoadResult;

class LevelFile {
public:
    // Coordinates are kept within +-kMaxCoordinate so that the game's 100-unit path rays always reach
    // across the whole cluster.
    static constexpr int kMaxCoordinate = 40;
    // A level's size limits: far past any level a player can read on a phone (the shipped ones have under
    // 50 pieces of up to 6 cells), and small enough that a level within them loads in a moment.
    static constexpr size_t kMaxPieces = 1000;
    static constexpr size_t kMaxCellsPerPiece = 1000;
    static constexpr size_t kMaxCells = 10000;  // all pieces together

    std::string name;  // optional display name; empty when the file has none
    std::vector<LevelPiece> pieces;

    // Reads and parses the file at `path`; the error names the path as given.
    static LevelLoadResult Load(const std::string& path);
    // Parses `text`; `sourceName` is the file name the error message uses.
    static LevelLoadResult Parse(std::string_view text, std::string_view sourceName);

    // Index of the tutorial piece, or -1 when the level has none.
    int TutorialPiece() const;

    bool operator==(const LevelFile&) const = default;
};

// A parsed level, or the one error line that rejected it (already written to the log).
struct LevelLoadResult {
    std::optional<LevelFile> level;
    std::string error;

    bool ok() const { return level.has_value(); }
};

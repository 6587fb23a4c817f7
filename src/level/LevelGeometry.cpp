// LevelGeometry.cpp -- direction tables, leading cells, pivots and bounds.
#include "level/LevelGeometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include <glm/common.hpp>

namespace {

// Answers geometric questions about cells, pieces and whole levels without keeping any state. One
// table ties each slide direction to its file name and its grid step; the name lookups read it
// directly, and the unit vector, leading cells and leading face are all derived from the step. The
// level's bounds come from one shared scan, and the cluster centre is the midpoint of the two
// bounds.
struct DirectionEntry {
    SlideDirection direction;
    std::string_view name;
    GridCell step;
};

// Rows must stay in the order of the SlideDirection enumerators, because EntryFor uses the
// enumerator's value as the index.
constexpr std::array<DirectionEntry, 6> kDirections{{
    {SlideDirection::PlusX, "+x", {1, 0, 0}},
    {SlideDirection::MinusX, "-x", {-1, 0, 0}},
    {SlideDirection::PlusY, "+y", {0, 1, 0}},
    {SlideDirection::MinusY, "-y", {0, -1, 0}},
    {SlideDirection::PlusZ, "+z", {0, 0, 1}},
    {SlideDirection::MinusZ, "-z", {0, 0, -1}},
}};

// MinusY has the value 3 and so finds row 3, "-y". A value outside the six enumerators would index
// past the table.
const DirectionEntry& EntryFor(SlideDirection direction) {
    return kDirections[static_cast<size_t>(direction)];
}

bool HasCells(const LevelFile& level) {
    return std::any_of(level.pieces.begin(), level.pieces.end(),
                       [](const LevelPiece& p) { return !p.cells.empty(); });
}

// `pick` works on each axis separately, so the result need not be a cell of the level: the minimum
// of (2,5,1) and (4,3,1) is (2,3,1).
template <class Pick>
GridCell Bound(const LevelFile& level, Pick pick) {
    if (!HasCells(level)) return GridCell(0);
    bool first = true;
    GridCell bound(0);
    for (const LevelPiece& piece : level.pieces)
        for (const GridCell& cell : piece.cells) {
            // The first cell seeds the bound. Starting from zero would give a cluster lying wholly
            // at positive coordinates a minimum of 0.
            bound = first ? cell : pick(bound, cell);
            first = false;
        }
    return bound;
}

}  // namespace

std::string_view LevelGeometry::DirectionName(SlideDirection direction) {
    return EntryFor(direction).name;
}

std::optional<SlideDirection> LevelGeometry::DirectionFromName(std::string_view name) {
    for (const DirectionEntry& e : kDirections)
        if (e.name == name) return e.direction;
    return std::nullopt;
}

GridCell LevelGeometry::Step(SlideDirection direction) {
    return EntryFor(direction).step;
}

glm::vec3 LevelGeometry::Unit(SlideDirection direction) {
    return glm::vec3(Step(direction));
}

// With cells (0,0,0), (1,0,0), (1,1,0) sliding +x, cell 0 has cell 1 ahead of it, so the result is
// {1, 2}. Both branches return the same indices; only the cost differs.
std::vector<size_t> LevelGeometry::LeadingCells(const LevelPiece& piece) {
    const GridCell step = Step(piece.direction);
    std::vector<size_t> leading;
    if (piece.cells.size() <= kLinearSearchCells) {
        for (size_t i = 0; i < piece.cells.size(); ++i) {
            const GridCell ahead = piece.cells[i] + step;
            if (std::find(piece.cells.begin(), piece.cells.end(), ahead) == piece.cells.end())
                leading.push_back(i);
        }
        return leading;
    }
    const std::unordered_set<GridCell, CellHash> cells(piece.cells.begin(), piece.cells.end());
    for (size_t i = 0; i < piece.cells.size(); ++i)
        if (!cells.contains(piece.cells[i] + step)) leading.push_back(i);
    return leading;
}

glm::vec3 LevelGeometry::Pivot(const LevelPiece& piece) {
    return piece.cells.empty() ? glm::vec3(0.0f) : glm::vec3(piece.cells.front());
}

glm::vec3 LevelGeometry::LeadingFaceCentre(GridCell cell, SlideDirection direction) {
    return glm::vec3(cell) + 0.5f * Unit(direction);
}

GridCell LevelGeometry::MinCell(const LevelFile& level) {
    return Bound(level, [](GridCell a, GridCell b) { return glm::min(a, b); });
}

GridCell LevelGeometry::MaxCell(const LevelFile& level) {
    return Bound(level, [](GridCell a, GridCell b) { return glm::max(a, b); });
}

// Converted to float before halving, so bounds 0 and 3 give 1.5, not 1.
glm::vec3 LevelGeometry::ClusterCentre(const LevelFile& level) {
    return (glm::vec3(MinCell(level)) + glm::vec3(MaxCell(level))) * 0.5f;
}

// The same cell gives a sum of 0 and a diagonal neighbour 2 or 3, so neither counts.
bool LevelGeometry::FaceAdjacent(GridCell a, GridCell b) {
    const GridCell d = a - b;
    return std::abs(d.x) + std::abs(d.y) + std::abs(d.z) == 1;
}

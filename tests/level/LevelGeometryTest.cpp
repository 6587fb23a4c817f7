// Shared level geometry: direction tables, leading cells (the ray origins), pivots and cluster bounds.
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelGeometry.h"

namespace {

// These tests check the geometry helpers on small pieces whose answers can be worked out by hand.
// This builder sets only cells and direction and leaves the colour and tutorial flag at their
// defaults, as the expected results depend on neither. Cell order matters: the first cell is the
// pivot, and leading cells are given as indices into the list.
LevelPiece Piece(std::vector<GridCell> cells, SlideDirection direction) {
    LevelPiece piece;
    piece.cells = std::move(cells);
    piece.direction = direction;
    return piece;
}

TEST(LevelGeometry, DirectionsRoundTripAndStepOneCell) {
    const std::vector<std::pair<SlideDirection, GridCell>> table{
        {SlideDirection::PlusX, {1, 0, 0}}, {SlideDirection::MinusX, {-1, 0, 0}},
        {SlideDirection::PlusY, {0, 1, 0}}, {SlideDirection::MinusY, {0, -1, 0}},
        {SlideDirection::PlusZ, {0, 0, 1}}, {SlideDirection::MinusZ, {0, 0, -1}}};
    // The name is taken from the direction and read back, so this proves that the two functions
    // agree, not how a name is spelt.
    for (const auto& [direction, step] : table) {
        const std::string_view name = LevelGeometry::DirectionName(direction);
        EXPECT_EQ(LevelGeometry::DirectionFromName(name), direction) << name;
        EXPECT_EQ(LevelGeometry::Step(direction), step) << name;
        EXPECT_EQ(LevelGeometry::Unit(direction), glm::vec3(step)) << name;
    }
    // Names must match exactly: a missing sign, a capital letter or a trailing space is refused.
    for (const char* bad : {"", "x", "+X", "up", "+x "})
        EXPECT_FALSE(LevelGeometry::DirectionFromName(bad)) << bad;
}

struct LeadingCase {
    const char* label;
    LevelPiece piece;
    std::vector<size_t> leading;
};

TEST(LevelGeometry, LeadingCellsHaveNoOwnCellRightAhead) {
    // Only the next cell along the direction counts. In the L, cell 1 has cell 2 above it, leaving
    // 0 and 2. In the U, cell 0 leads although cell 4 is two steps above it, because the cell
    // between them is not the piece's own.
    const std::vector<LeadingCase> cases{
        {"bar along its direction", Piece({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, SlideDirection::PlusY), {2}},
        {"bar against its direction", Piece({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, SlideDirection::MinusY), {0}},
        {"bar across its direction",
         Piece({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, SlideDirection::PlusZ),
         {0, 1, 2}},
        {"L bend", Piece({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, SlideDirection::PlusY), {0, 2}},
        // Both arms of a U lead: the cell behind the gap still tests the gap.
        {"U with a gap ahead",
         Piece({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, SlideDirection::PlusY),
         {0, 3, 4}},
        {"single cell", Piece({{4, 4, 4}}, SlideDirection::MinusX), {0}},
    };
    for (const LeadingCase& c : cases) EXPECT_EQ(LevelGeometry::LeadingCells(c.piece), c.leading) << c.label;
}

TEST(LevelGeometry, PivotIsTheFirstCellCentreAndRayOriginsSitInTheGap) {
    const LevelPiece piece = Piece({{2, -1, 3}, {2, 0, 3}}, SlideDirection::MinusX);
    EXPECT_EQ(LevelGeometry::Pivot(piece), glm::vec3(2, -1, 3));
    // A piece without cells gives the origin and must not read a first cell.
    EXPECT_EQ(LevelGeometry::Pivot(LevelPiece{}), glm::vec3(0));
    // Colliders are 0.9 of a cell: faces at 0.45 from the centre, the next cell's at 0.55.
    EXPECT_EQ(LevelGeometry::LeadingFaceCentre({2, 0, 3}, SlideDirection::MinusX), glm::vec3(1.5f, 0, 3));
    // Half a cell from the centre lies between the faces at 0.45 and 0.55, so the origin is inside
    // neither collider.
    EXPECT_EQ(LevelGeometry::LeadingFaceCentre({0, 0, 0}, SlideDirection::PlusZ), glm::vec3(0, 0, 0.5f));
}

TEST(LevelGeometry, ClusterBoundsSpanEveryPiece) {
    LevelFile level;
    level.pieces = {Piece({{-2, 0, 1}, {-2, 1, 1}}, SlideDirection::PlusX),
                    Piece({{3, -4, 0}}, SlideDirection::PlusX)};
    // Each axis is taken separately: x comes from the first piece, y and z from the second, so the
    // corner need not be an occupied cell.
    EXPECT_EQ(LevelGeometry::MinCell(level), GridCell(-2, -4, 0));
    EXPECT_EQ(LevelGeometry::MaxCell(level), GridCell(3, 1, 1));
    // Midway between the corners, as in (-2 + 3) / 2 = 0.5; whole-number division would lose the
    // halves.
    EXPECT_EQ(LevelGeometry::ClusterCentre(level), glm::vec3(0.5f, -1.5f, 0.5f));
    EXPECT_EQ(LevelGeometry::ClusterCentre(LevelFile{}), glm::vec3(0));
}

TEST(LevelGeometry, FaceAdjacencyIsOneStepOnOneAxis) {
    const GridCell o(0, 0, 0);
    for (GridCell n : {GridCell(1, 0, 0), GridCell(0, -1, 0), GridCell(0, 0, 1)})
        EXPECT_TRUE(LevelGeometry::FaceAdjacent(o, n));
    // A cell is not its own neighbour, and neither diagonals nor a step of two count.
    for (GridCell n : {GridCell(0, 0, 0), GridCell(1, 1, 0), GridCell(2, 0, 0), GridCell(1, 1, 1)})
        EXPECT_FALSE(LevelGeometry::FaceAdjacent(o, n));
}

}  // namespace

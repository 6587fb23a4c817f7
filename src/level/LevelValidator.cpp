// LevelValidator.cpp -- chain, duplicate, overlap and tutorial checks, in file order.
#include "level/LevelValidator.h"

#include <fmt/format.h>

#include <map>
#include <tuple>
#include <unordered_map>

#include "level/LevelGeometry.h"

namespace {

// Checks a parsed level rule by rule and stops at the first fault. FirstFault runs the shape check
// over all pieces before the overlap check, and the tutorial check last, so a broken chain in
// piece 5 is reported ahead of an overlap between pieces 0 and 1. An empty string means the rule
// holds, and CellText gives the messages their common cell form.
struct CellOrder {
    bool operator()(GridCell a, GridCell b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

struct Owner {
    size_t piece;
    size_t cell;
};

// Repeats need their own check, because adjacency alone would accept a chain that doubles back: in
// (0,0,0), (1,0,0), (0,0,0) every step shares a face, yet cell 2 repeats cell 0.
std::string PieceShapeFault(const LevelPiece& piece) {
    if (piece.cells.empty()) return "has no cells";
    // The first cell that repeats an earlier one, named with that earlier one's index.
    std::unordered_map<GridCell, size_t, LevelGeometry::CellHash> first;
    first.reserve(piece.cells.size());
    for (size_t i = 0; i < piece.cells.size(); ++i) {
        const auto [it, added] = first.emplace(piece.cells[i], i);
        if (!added)
            return fmt::format("cell {} {} repeats cell {}", i, LevelValidator::CellText(piece.cells[i]),
                               it->second);
    }
    // Starts at 1 to compare each cell with the one before, so a single-cell piece passes.
    for (size_t i = 1; i < piece.cells.size(); ++i)
        if (!LevelGeometry::FaceAdjacent(piece.cells[i - 1], piece.cells[i]))
            return fmt::format(
                "cells {} {} and {} {} are not face-adjacent (a piece is a chain of cells, each "
                "sharing a face with the next)",
                i - 1, LevelValidator::CellText(piece.cells[i - 1]), i,
                LevelValidator::CellText(piece.cells[i]));
    return {};
}

std::string OverlapFault(const LevelFile& level) {
    // The map needs CellOrder because glm vectors have no operator<.
    std::map<GridCell, Owner, CellOrder> owners;
    for (size_t p = 0; p < level.pieces.size(); ++p)
        for (size_t c = 0; c < level.pieces[p].cells.size(); ++c) {
            const GridCell cell = level.pieces[p].cells[c];
            // emplace leaves an existing entry alone, so `it` still names the earlier owner. That
            // owner is a different piece, since the shape check has already refused repeats within
            // one.
            auto [it, added] = owners.emplace(cell, Owner{p, c});
            if (!added)
                return fmt::format("piece {}: cell {} {} overlaps cell {} of piece {}", p, c,
                                   LevelValidator::CellText(cell), it->second.cell, it->second.piece);
        }
    return {};
}

std::string TutorialFault(const LevelFile& level) {
    // Holds the index of the tutorial piece found so far; -1 means none yet, as 0 is a valid
    // index.
    int first = -1;
    for (size_t p = 0; p < level.pieces.size(); ++p) {
        if (!level.pieces[p].tutorial) continue;
        if (first >= 0)
            return fmt::format(
                "piece {}: a second tutorial piece (piece {} is one already; a level has at most "
                "one)",
                p, first);
        first = static_cast<int>(p);
    }
    return {};
}

}  // namespace

std::string LevelValidator::FirstFault(const LevelFile& level) {
    if (level.pieces.empty()) return "no pieces (a level needs at least one)";
    for (size_t p = 0; p < level.pieces.size(); ++p) {
        std::string fault = PieceShapeFault(level.pieces[p]);
        if (!fault.empty()) return fmt::format("piece {}: {}", p, fault);
    }
    std::string fault = OverlapFault(level);
    if (!fault.empty()) return fault;
    return TutorialFault(level);
}

std::string LevelValidator::CellText(GridCell cell) {
    return fmt::format("[{},{},{}]", cell.x, cell.y, cell.z);
}

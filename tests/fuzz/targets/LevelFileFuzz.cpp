// LevelFileFuzz.cpp -- the level file loader over arbitrary text. Promises checked:
//   - a rejected file has its error, the one error line written to the log;
//   - an accepted level is one the game can play: at least one piece, every piece a chain of distinct
//     face-adjacent cells within the coordinate limit, no cell shared by two pieces, at most one tutorial
//     piece; the validator finds nothing in it;
//   - written back as a level file it reads back equal;
//   - the solver's rounds and stuck pieces account for every piece exactly once.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "FuzzSupport.h"
#include "LevelSolver.h"
#include "LevelWriter.h"
#include "level/LevelFile.h"
#include "level/LevelGeometry.h"
#include "level/LevelValidator.h"

namespace {

void CheckPlayable(const LevelFile& level) {
    FUZZ_CHECK(!level.pieces.empty(), "an accepted level has no pieces");
    std::set<std::tuple<int, int, int>> taken;
    int tutorials = 0;
    for (size_t p = 0; p < level.pieces.size(); ++p) {
        const LevelPiece& piece = level.pieces[p];
        FUZZ_CHECK(!piece.cells.empty(), "piece {} has no cells", p);
        tutorials += piece.tutorial ? 1 : 0;
        for (size_t c = 0; c < piece.cells.size(); ++c) {
            const GridCell cell = piece.cells[c];
            for (int axis = 0; axis < 3; ++axis)
                FUZZ_CHECK(std::abs(cell[axis]) <= LevelFile::kMaxCoordinate, "piece {} cell {} is outside",
                           p, c);
            FUZZ_CHECK(taken.insert({cell.x, cell.y, cell.z}).second, "piece {} cell {} is taken twice", p,
                       c);
            if (c > 0)
                FUZZ_CHECK(LevelGeometry::FaceAdjacent(piece.cells[c - 1], cell),
                           "piece {} cells {} and {} share no face", p, c - 1, c);
        }
        FUZZ_CHECK(!LevelGeometry::LeadingCells(piece).empty(), "piece {} has no leading cell", p);
    }
    FUZZ_CHECK(tutorials <= 1, "{} tutorial pieces", tutorials);
    const std::string fault = LevelValidator::FirstFault(level);
    FUZZ_CHECK(fault.empty(), "the validator finds a fault in an accepted level: {}", fault);
}

void CheckSolution(const LevelFile& level) {
    const LevelSolution solution = LevelSolver(level).Solve();
    std::set<size_t> seen;
    for (const auto& round : solution.rounds)
        for (size_t piece : round) FUZZ_CHECK(seen.insert(piece).second, "piece {} removed twice", piece);
    for (size_t piece : solution.stuck)
        FUZZ_CHECK(seen.insert(piece).second, "piece {} both gone and stuck", piece);
    FUZZ_CHECK(seen.size() == level.pieces.size(), "the solution accounts for {} of {} pieces", seen.size(),
               level.pieces.size());
    FUZZ_CHECK(solution.solvable == solution.stuck.empty(), "solvable {} with {} stuck", solution.solvable,
               solution.stuck.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    const LevelLoadResult loaded = LevelFile::Parse(fuzz::AsText(data, size), "fuzz.json");
    if (!loaded.ok()) {
        FUZZ_CHECK(!loaded.error.empty(), "a rejected file has no error");
        FUZZ_CHECK(log.Errors() == 1 && log.LastError() == loaded.error,
                   "a rejected file wrote {} error lines, the last '{}' for '{}'", log.Errors(),
                   log.LastError(), loaded.error);
        return 0;
    }
    FUZZ_CHECK(log.Errors() == 0, "an accepted file wrote an error line: {}", log.LastError());
    const LevelFile& level = *loaded.level;
    CheckPlayable(level);

    const std::string written = LevelWriter::ToJson(level);
    const LevelLoadResult again = LevelFile::Parse(written, "written.json");
    FUZZ_CHECK(again.ok(), "the level written back is rejected: {}\n{}", again.error, written);
    FUZZ_CHECK(*again.level == level, "the level written back reads back different:\n{}", written);

    CheckSolution(level);
    return 0;
}

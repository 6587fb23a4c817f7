// CarelessModel.cpp -- the precomputed blockers and view cover of each piece, and the plays counted down
// incrementally as pieces leave (a removal only ever frees and uncovers).
#include "CarelessModel.h"

#include <algorithm>

#include "CellGrid.h"
#include "LevelRandom.h"
#include "level/LevelGeometry.h"

namespace {

// The sides the cluster shows in turn: the default camera's first, then the turns about the vertical, then
// the tilts.
constexpr std::array<GridCell, 6> kTowardCamera = {GridCell(0, 0, 1),  GridCell(1, 0, 0), GridCell(0, 0, -1),
                                                   GridCell(-1, 0, 0), GridCell(0, 1, 0), GridCell(0, -1, 0)};

// A ray can cross one piece in several cells, and the rays of two leading cells can meet the same
// piece; it is listed once, so the length of a list is a number of distinct pieces.
void AddOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The running state of one play.
struct Play {
    std::vector<bool> removed;
    // Per piece: how many of its blockers still stand; at 0 the piece is free to leave.
    std::vector<int> blockersLeft;
    // Indexed by view, piece and cell, like cover_, from which each play starts with its own copy.
    std::array<std::vector<std::vector<int>>, 6> coverLeft;
    std::array<std::vector<int>, 6> cellsInView;  // per view, per piece: cells with nothing in front
};

}  // namespace

// Walks rays through the cell grid once, so that Forecast can run many plays on counters alone.
// blockers_ and cover_ hold the starting counts; holds_ and shades_ are the same relations
// reversed, telling which counters to lower when a piece goes.
CarelessModel::CarelessModel(const LevelFile& level) {
    const CellGrid grid(level);
    const size_t n = level.pieces.size();
    blockers_.assign(n, {});
    for (size_t p = 0; p < n; ++p) {
        const LevelPiece& piece = level.pieces[p];
        const GridCell step = LevelGeometry::Step(piece.direction);
        // Each ray runs on to the edge of the box, not just to the first hit, because a piece
        // further along still blocks after the nearer one has left. The piece's own cells never
        // count against it.
        for (size_t lead : LevelGeometry::LeadingCells(piece))
            for (GridCell c = piece.cells[lead] + step; grid.Inside(c); c += step)
                if (const int owner = grid.At(c); owner >= 0 && static_cast<size_t>(owner) != p)
                    AddOnce(blockers_[p], owner);
    }
    // Turns the relation round: if blockers_[2] is {5, 7}, then 2 is entered in holds_[5] and in
    // holds_[7]. Needs blockers_ complete for all pieces.
    holds_.assign(n, {});
    for (size_t p = 0; p < n; ++p)
        for (int q : blockers_[p]) holds_[q].push_back(static_cast<int>(p));
    for (int v = 0; v < kViews; ++v) {
        cover_[v].assign(n, {});
        shades_[v].assign(n, {});
        for (size_t p = 0; p < n; ++p) {
            const auto& cells = level.pieces[p].cells;
            cover_[v][p].assign(cells.size(), 0);
            for (size_t k = 0; k < cells.size(); ++k) {
                std::vector<int> front;
                for (GridCell c = cells[k] + kTowardCamera[v]; grid.Inside(c); c += kTowardCamera[v])
                    if (const int owner = grid.At(c); owner >= 0 && static_cast<size_t>(owner) != p)
                        AddOnce(front, owner);
                // A count of 0 means the cell is in view from this side. Each unit counted here
                // gets one matching entry in shades_ below, so the count reaches 0 exactly when
                // the last piece in front is removed.
                cover_[v][p][k] = static_cast<int>(front.size());
                for (int owner : front)
                    shades_[v][owner].push_back({static_cast<int>(p), static_cast<int>(k)});
            }
        }
    }
}

// Plays the level `runs` times from its full state and averages the results. One generator serves
// all the plays, so the draws of a play depend on those made before it, and changing the order or
// number of draws changes the forecast for a given seed.
CarelessForecast CarelessModel::Forecast(int moves, double careless, int runs, std::uint64_t seed) const {
    CarelessForecast forecast;
    forecast.runs = std::max(runs, 0);
    const int n = static_cast<int>(pieces());
    // Leaves all the rates at 0 and keeps the divisions by runs below from dividing by zero.
    if (runs <= 0 || n == 0) return forecast;
    LevelRandom random(seed);
    long lost = 0, blockedTotal = 0, turns = 0;
    double blockedShare = 0.0;
    long taps = 0;
    std::vector<int> inView;
    for (int run = 0; run < runs; ++run) {
        Play play;
        play.removed.assign(n, false);
        play.blockersLeft.resize(n);
        for (int p = 0; p < n; ++p) play.blockersLeft[p] = static_cast<int>(blockers_[p].size());
        for (int v = 0; v < kViews; ++v) {
            play.coverLeft[v] = cover_[v];
            // A piece counts as in view while at least one of its cells has nothing in front, so
            // the uncovered cells are counted rather than kept as a flag.
            play.cellsInView[v].assign(n, 0);
            for (int p = 0; p < n; ++p)
                play.cellsInView[v][p] =
                    static_cast<int>(std::count(cover_[v][p].begin(), cover_[v][p].end(), 0));
        }
        // Must run once per piece: a second call would lower the same counters again. Cells of
        // pieces already gone may be counted down too, which does no harm because removed is
        // tested before cellsInView is used.
        auto remove = [&](int piece) {
            play.removed[piece] = true;
            for (int p : holds_[piece]) --play.blockersLeft[p];
            for (int v = 0; v < kViews; ++v)
                for (const auto& [p, k] : shades_[v][piece])
                    if (--play.coverLeft[v][p][k] == 0) ++play.cellsInView[v][p];
        };
        int left = n, movesLeft = moves, view = 0, turnsInARow = 0, blocked = 0;
        while (left > 0 && movesLeft > 0) {
            // Drawn on every pass, also after a mere turn, so a player who was looking for a free
            // piece may tap carelessly at the next side.
            const bool carelessTap = random.Chance(careless);
            inView.clear();
            int blockedInView = 0;
            for (int p = 0; p < n; ++p)
                if (!play.removed[p] && play.cellsInView[view][p] > 0) {
                    inView.push_back(p);
                    blockedInView += play.blockersLeft[p] > 0;
                }
            int target = -1;
            // With nothing in view a careless tap has no target, so the step falls through to the
            // careful search and may turn the cluster.
            if (carelessTap && !inView.empty()) {
                target = inView[static_cast<size_t>(random.Below(static_cast<int>(inView.size())))];
            } else {
                for (int p : inView)
                    if (play.blockersLeft[p] == 0) {
                        target = p;
                        break;
                    }
                // Turned all the way round without a free piece in view: any free piece (the real bot would
                // find it from a slant no axis view gives).
                if (target < 0 && turnsInARow >= kViews)
                    for (int p = 0; p < n && target < 0; ++p)
                        if (!play.removed[p] && play.blockersLeft[p] == 0) target = p;
                // A turn costs no move and is no tap. The view advances 0, 1, ... 5 and back to 0,
                // so six turns in a row have shown every side.
                if (target < 0) {
                    view = (view + 1) % kViews;
                    ++turnsInARow;
                    ++turns;
                    continue;
                }
            }
            turnsInARow = 0;
            ++taps;
            // Taken before the tap changes anything: 2 blocked among 8 in view adds 0.25. A tap
            // with nothing in view adds no share but still counts in taps.
            if (!inView.empty()) blockedShare += static_cast<double>(blockedInView) / inView.size();
            // Spent before the blocked test, so a blocked tap uses up a move while the cluster
            // stays as it was.
            --movesLeft;
            if (play.blockersLeft[target] > 0) {
                ++blocked;
                continue;
            }
            remove(target);
            --left;
        }
        // Clearing the last piece with the last move is a win, since only the pieces left decide.
        // With no moves at all the loop never starts and the play is lost.
        lost += left > 0;
        blockedTotal += blocked;
    }
    forecast.lossRate = static_cast<double>(lost) / runs;
    forecast.meanBlockedTaps = static_cast<double>(blockedTotal) / runs;
    forecast.meanTurns = static_cast<double>(turns) / runs;
    // Averaged over the taps of all plays together, unlike the per-play means above; without moves
    // there are no taps to divide by.
    forecast.meanVisibleBlocked = taps ? blockedShare / static_cast<double>(taps) : 0.0;
    return forecast;
}

// LevelGenerator.cpp -- the box, the centre-out fill order, the chain shapes (straight, L/J, U, S and
// hooks: up to two bends), the way-out test against the pieces already laid, and the colouring.
#include "LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "LevelRandom.h"
#include "LevelSolver.h"
#include "level/LevelGeometry.h"
#include "level/LevelPalette.h"

namespace {

constexpr std::array<SlideDirection, 6> kDirections = {SlideDirection::PlusX, SlideDirection::MinusX,
                                                       SlideDirection::PlusY, SlideDirection::MinusY,
                                                       SlideDirection::PlusZ, SlideDirection::MinusZ};
constexpr int kShapeTries = 24;
constexpr double kMeanCells = 3.8;

// The box the cluster is packed into, with the owner of each cell.
class Box {
public:
    explicit Box(GridCell size) : size_(size), owners_(static_cast<size_t>(size.x) * size.y * size.z, -1) {}

    bool Inside(GridCell c) const {
        return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < size_.x && c.y < size_.y && c.z < size_.z;
    }
    int At(GridCell c) const { return Inside(c) ? owners_[Offset(c)] : -1; }
    void Set(GridCell c, int owner) { owners_[Offset(c)] = owner; }
    GridCell size() const { return size_; }

private:
    size_t Offset(GridCell c) const { return (static_cast<size_t>(c.z) * size_.y + c.y) * size_.x + c.x; }
    GridCell size_;
    std::vector<int> owners_;
};

GridCell BoxSize(int pieces, double fillShare, LevelRandom& random) {
    const double volume = pieces * kMeanCells / std::clamp(fillShare, 0.3, 1.0);
    const double side = std::cbrt(volume);
    GridCell size;
    for (int axis = 0; axis < 3; ++axis)
        size[axis] = std::max(2, static_cast<int>(std::lround(side + (random.Unit() - 0.5))));
    return size;
}

// Box cells nearest the centre first, ties broken by a little noise so clusters differ.
std::vector<GridCell> FillOrder(GridCell size, LevelRandom& random) {
    const glm::dvec3 centre = (glm::dvec3(size) - 1.0) * 0.5;
    std::vector<std::pair<double, GridCell>> keyed;
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const glm::dvec3 d = glm::dvec3(x, y, z) - centre;
                keyed.push_back(
                    {std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + random.Unit() * 0.8, {x, y, z}});
            }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GridCell> order;
    for (const auto& k : keyed) order.push_back(k.second);
    return order;
}

GridCell Perpendicular(GridCell axis, LevelRandom& random) {
    std::vector<GridCell> options;
    for (SlideDirection d : kDirections) {
        const GridCell s = LevelGeometry::Step(d);
        if (s.x * axis.x + s.y * axis.y + s.z * axis.z == 0) options.push_back(s);
    }
    return options[random.Below(static_cast<int>(options.size()))];
}

// A chain of `cells` cells from `start` with `bends` bends (0 to 2); segment lengths are drawn at random.
// A U whose arms would touch (a closed square) is not a bar and is redrawn as an S or a hook.
std::vector<GridCell> Chain(GridCell start, int cells, int bends, LevelRandom& random) {
    std::vector<int> segments(bends + 1, 1);
    for (int extra = cells - 1 - (bends + 1); extra > 0; --extra) ++segments[random.Below(bends + 1)];
    std::vector<GridCell> steps;
    steps.push_back(LevelGeometry::Step(kDirections[random.Below(6)]));
    for (int b = 0; b < bends; ++b) {
        GridCell next = Perpendicular(steps.back(), random);
        const bool closesSquare = b == 1 && next == -steps[0] && segments[1] == 1;
        if (closesSquare) next = steps[0];
        steps.push_back(next);
    }
    std::vector<GridCell> chain{start};
    for (size_t s = 0; s < segments.size(); ++s)
        for (int i = 0; i < segments[s]; ++i) chain.push_back(chain.back() + steps[s]);
    return chain;
}

int DrawCellCount(const GeneratorSettings& settings, LevelRandom& random) {
    // Weights for 2..6 cells: mostly three to five, so most pieces can bend.
    const std::vector<int> weights = {1, 3, 4, 3, 2};
    for (;;) {
        const int cells = 2 + random.Weighted(weights);
        if (cells >= settings.minCells && cells <= settings.maxCells) return cells;
    }
}

int DrawBends(int cells, LevelRandom& random) {
    if (cells <= 2) return 0;
    if (cells == 3) return random.Chance(0.8) ? 1 : 0;
    return random.Weighted({1, 4, 5});
}

bool Fits(const Box& box, const std::vector<GridCell>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
        if (!box.Inside(chain[i]) || box.At(chain[i]) >= 0) return false;
        for (size_t j = 0; j < i; ++j)
            if (chain[j] == chain[i]) return false;
    }
    return true;
}

// How many empty box cells lie on the piece's way out, or -1 when a piece already laid is in the way.
int RoomAhead(const Box& box, const LevelPiece& piece) {
    const GridCell step = LevelGeometry::Step(piece.direction);
    int room = 0;
    for (size_t lead : LevelGeometry::LeadingCells(piece))
        for (GridCell c = piece.cells[lead] + step; box.Inside(c); c += step) {
            if (box.At(c) >= 0) return -1;
            if (std::find(piece.cells.begin(), piece.cells.end(), c) == piece.cells.end()) ++room;
        }
    return room;
}

// Picks the slide direction for `piece` (cells set); false when every way out is blocked.
bool ChooseDirection(const Box& box, LevelPiece& piece, double depthBias, LevelRandom& random) {
    std::vector<SlideDirection> order(kDirections.begin(), kDirections.end());
    random.Shuffle(order);
    const bool deep = random.Chance(depthBias);
    int best = -1;
    for (SlideDirection d : order) {
        LevelPiece trial = piece;
        trial.direction = d;
        const int room = RoomAhead(box, trial);
        if (room < 0) continue;
        if (!deep) {
            piece.direction = d;
            return true;
        }
        if (room > best) {
            best = room;
            piece.direction = d;
        }
    }
    return best >= 0;
}

bool TryPlace(Box& box, GridCell start, const GeneratorSettings& settings, LevelRandom& random,
              std::vector<LevelPiece>& pieces) {
    for (int attempt = 0; attempt < kShapeTries; ++attempt) {
        const int cells = DrawCellCount(settings, random);
        LevelPiece piece;
        piece.cells = Chain(start, cells, DrawBends(cells, random), random);
        if (!Fits(box, piece.cells)) continue;
        if (!ChooseDirection(box, piece, settings.depthBias, random)) continue;
        for (const GridCell& c : piece.cells) box.Set(c, static_cast<int>(pieces.size()));
        pieces.push_back(std::move(piece));
        return true;
    }
    return false;
}

// Touching pieces get different colours: the most connected pieces first, each taking the least used
// colour that none of its neighbours has (ties in a seeded palette order).
bool Colour(const Box& box, std::vector<LevelPiece>& pieces, LevelRandom& random) {
    const size_t n = pieces.size();
    std::vector<std::vector<bool>> touches(n, std::vector<bool>(n, false));
    for (size_t p = 0; p < n; ++p)
        for (const GridCell& c : pieces[p].cells)
            for (SlideDirection d : kDirections) {
                const int other = box.At(c + LevelGeometry::Step(d));
                if (other >= 0 && static_cast<size_t>(other) != p) touches[p][other] = true;
            }
    std::vector<size_t> order(n);
    std::vector<int> degree(n, 0);
    for (size_t p = 0; p < n; ++p) {
        order[p] = p;
        degree[p] = static_cast<int>(std::count(touches[p].begin(), touches[p].end(), true));
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return degree[a] > degree[b]; });

    std::vector<std::string> palette = LevelPalette::Names();
    random.Shuffle(palette);
    std::vector<int> used(palette.size(), 0);
    std::vector<int> colourOf(n, -1);
    for (size_t p : order) {
        int pick = -1;
        for (size_t c = 0; c < palette.size(); ++c) {
            bool taken = false;
            for (size_t q = 0; q < n && !taken; ++q)
                taken = touches[p][q] && colourOf[q] == static_cast<int>(c);
            if (!taken && (pick < 0 || used[c] < used[pick])) pick = static_cast<int>(c);
        }
        if (pick < 0) return false;
        colourOf[p] = pick;
        ++used[pick];
        pieces[p].colour = *LevelPalette::Resolve(palette[pick]);
    }
    return true;
}

}  // namespace

std::optional<LevelFile> LevelGenerator::Generate(const GeneratorSettings& settings) {
    if (settings.pieces < 1 || settings.minCells < 2 || settings.maxCells < settings.minCells)
        return std::nullopt;
    LevelRandom random(settings.seed);
    Box box(BoxSize(settings.pieces, settings.fillShare, random));
    std::vector<LevelPiece> pieces;
    for (const GridCell& start : FillOrder(box.size(), random)) {
        if (static_cast<int>(pieces.size()) == settings.pieces) break;
        if (box.At(start) < 0) TryPlace(box, start, settings, random, pieces);
    }
    if (static_cast<int>(pieces.size()) < settings.pieces) return std::nullopt;
    if (!Colour(box, pieces, random)) return std::nullopt;

    // The cluster's box is centred near the origin in level space.
    const GridCell shift = -box.size() / 2;
    for (LevelPiece& piece : pieces)
        for (GridCell& c : piece.cells) c += shift;
    // The file order carries no hint of the laying order (which is a solution).
    random.Shuffle(pieces);

    LevelFile level;
    level.name = settings.name;
    level.pieces = std::move(pieces);
    if (!LevelSolver(level).Solve().solvable) return std::nullopt;  // reverse assembly makes this unreachable
    return level;
}

// The shipped levels: every file under assets/levels loads, can be cleared, keeps the content rules (bent
// bars of 2 to 6 cells, one free tutorial piece on level 1, no turning needed before level 4, a piece to
// turn for from level 4 on, piece counts that follow the mode rhythm), and the level time record and the
// mode list have an entry for every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "LevelRater.h"
#include "LevelView.h"
#include "level/LevelFile.h"
#include "level/LevelGeometry.h"
#include "level/TimeData.h"
#include "platform/engine/JsonRecord.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = HOOKLE_ASSETS_DIR;

// The cluster turns from the fourth level on (the rotation manager's rule); before that every piece must
// be reachable from the default camera.
constexpr int kFirstTurningLevel = 4;

std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kAssets / "levels"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool IsStraight(const LevelPiece& piece) {
    int axesUsed = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [lo, hi] =
            std::minmax_element(piece.cells.begin(), piece.cells.end(),
                                [axis](GridCell a, GridCell b) { return a[axis] < b[axis]; });
        if ((*lo)[axis] != (*hi)[axis]) ++axesUsed;
    }
    return axesUsed <= 1;
}

// Pairs of touching pieces that share a colour, as "i/j".
std::vector<std::string> SameColourNeighbours(const LevelFile& level) {
    std::vector<std::string> pairs;
    for (size_t i = 0; i < level.pieces.size(); ++i)
        for (size_t j = i + 1; j < level.pieces.size(); ++j) {
            if (level.pieces[i].colour.text != level.pieces[j].colour.text) continue;
            for (GridCell a : level.pieces[i].cells)
                for (GridCell b : level.pieces[j].cells)
                    if (LevelGeometry::FaceAdjacent(a, b)) pairs.push_back(fmt::format("{}/{}", i, j));
        }
    return pairs;
}

void CheckPieces(const LevelFile& level, const std::string& name) {
    size_t straight = 0;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const size_t cells = level.pieces[i].cells.size();
        EXPECT_TRUE(cells >= 2 && cells <= 6) << name << " piece " << i << " has " << cells << " cells";
        if (IsStraight(level.pieces[i])) ++straight;
    }
    EXPECT_LE(straight * 2, level.pieces.size()) << name << ": most pieces should have a bend";
    EXPECT_EQ(SameColourNeighbours(level), std::vector<std::string>{})
        << name << ": touching pieces share a colour";
}

void CheckTutorial(const LevelFile& level, const LevelRating& rating, int number, const std::string& name) {
    if (number != 1) {
        EXPECT_EQ(rating.tutorialPiece, -1) << name << ": only the first level has a tutorial piece";
        return;
    }
    ASSERT_GE(rating.tutorialPiece, 0) << name << ": the first level needs its tutorial piece";
    EXPECT_TRUE(rating.tutorialFreeAtStart) << name;
    const RemovedSet none(level.pieces.size(), false);
    EXPECT_FALSE(LevelView(level).IsHidden(static_cast<size_t>(rating.tutorialPiece), none)) << name;
}

// The level modes, one per level: 0 normal, 1 hard, 2 very hard.
struct ModeRecord {
    std::vector<int> modes;
    template <class V>
    void VisitFields(V& v) {
        v.Field("modes", modes);
    }
};

std::vector<int> LevelModes() {
    std::ifstream in(kAssets / "level_modes.json");
    std::stringstream text;
    text << in.rdbuf();
    ModeRecord record;
    if (!in || !JsonRecord::ParseOver(record, text.str(), "level_modes.json")) return {};
    return record.modes;
}

TEST(LevelAssets, EveryLevelLoadsCanBeClearedAndKeepsTheContentRules) {
    const std::vector<fs::path> files = LevelFiles();
    ASSERT_GE(files.size(), 12u);
    const std::vector<int> modes = LevelModes();
    ASSERT_EQ(modes.size(), files.size()) << "assets/level_modes.json needs one mode per level";
    // Normal levels never shrink from one normal level to the next; a hard level is never smaller than
    // the level before it, and the normal level after a hard one may fall back.
    size_t previousPieces = 0, previousNormalPieces = 0;
    for (size_t k = 0; k < files.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        const std::string name = files[k].filename().string();
        ASSERT_EQ(name, fmt::format("level_{:03}.json", number)) << "level files are numbered without gaps";

        LevelLoadResult loaded = LevelFile::Load(files[k].string());
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const LevelFile& level = *loaded.level;
        const LevelRating rating = LevelRater::Rate(level);

        EXPECT_TRUE(rating.solution.solvable) << LevelRater::Report(name, rating);
        const int mode = modes[k];
        EXPECT_TRUE(mode >= 0 && mode <= 2) << name << ": mode " << mode;
        EXPECT_GE(level.pieces.size(), mode == 0 ? previousNormalPieces : previousPieces)
            << name << ": levels do not shrink (mode " << mode << ")";
        previousPieces = level.pieces.size();
        if (mode == 0) previousNormalPieces = level.pieces.size();
        CheckPieces(level, name);
        CheckTutorial(level, rating, number, name);
        if (number < kFirstTurningLevel) {
            EXPECT_TRUE(rating.solvableWithoutTurning) << name << ": the cluster cannot turn yet";
        } else {
            EXPECT_FALSE(rating.hiddenAtStart.empty()) << name << ": needs a piece hidden from the camera";
            EXPECT_FALSE(rating.solvableWithoutTurning) << name << ": should need a turn of the cluster";
        }
    }
}

TEST(LevelAssets, TimeDataHasAnEntryForEveryLevelScene) {
    std::ifstream in(kAssets / "time_data.json");
    ASSERT_TRUE(in) << "assets/time_data.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    TimeData record;
    ASSERT_TRUE(JsonRecord::ParseOver(record, text.str(), "time_data.json"));

    // Entry k is the clock of the scene with build index k + 2; the first level scene is index 3.
    const size_t levelCount = LevelFiles().size();
    ASSERT_EQ(record.seconds.size(), levelCount + 1);
    ASSERT_EQ(record.levels.size(), record.seconds.size());
    for (size_t k = 0; k < record.seconds.size(); ++k) {
        EXPECT_EQ(record.levels[k], static_cast<int>(k));
        EXPECT_GT(record.seconds[k], 0.0f) << "entry " << k;
    }
}

}  // namespace

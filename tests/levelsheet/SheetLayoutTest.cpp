// SheetLayoutTest.cpp -- the contact sheet's grid: rows for partly filled sections, cells inside the sheet
// and never over each other or a title, the second section below the first; and the tool's options.
#include "SheetLayout.h"

#include <gtest/gtest.h>

#include "SheetOptions.h"

namespace {

// Checks the contact sheet's geometry and the tool's argument parsing. The broad layout test
// gathers titles, thumbnails and captions as boxes, then asks Inside() of single boxes and
// Overlap() of pairs. Overlap() compares strictly, so boxes that merely touch count as apart: one
// ending at x = 10 and one starting at x = 10 do not overlap. The option tests feed argument lists
// to SheetOptions::Parse() and look at the parsed options or the error text.
bool Overlap(const SheetRect& a, const SheetRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A box may end exactly on the edge: x 90 with width 10 fits a sheet 100 wide.
bool Inside(const SheetRect& r, int width, int height) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

TEST(SheetLayoutTest, RowsCountAPartlyFilledRow) {
    const SheetLayout layout;  // 10 columns
    const struct { int entries, rows; } cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {100, 10}, {101, 11}};
    for (const auto& c : cases) EXPECT_EQ(layout.Rows(c.entries), c.rows) << c.entries << " entries";
}

TEST(SheetLayoutTest, EveryCellAndTitleFitsTheSheetAndNoneOverlaps) {
    // With 7 columns these give a short last row (100 = 14 x 7 + 2), an exactly full one (7) and
    // an empty section, whose title still needs room of its own.
    const std::vector<std::vector<int>> sheets = {{100}, {11}, {100, 11}, {7, 23}, {0, 11}};
    for (const auto& counts : sheets) {
        SheetLayout layout;
        layout.columns = 7;
        const int w = layout.Width(), h = layout.Height(counts);
        std::vector<SheetRect> boxes;
        for (size_t s = 0; s < counts.size(); ++s) {
            boxes.push_back(layout.Title(counts, static_cast<int>(s)));
            for (int i = 0; i < counts[s]; ++i) {
                const SheetRect thumb = layout.Thumb(counts, static_cast<int>(s), i);
                const SheetRect caption = layout.Caption(counts, static_cast<int>(s), i);
                EXPECT_EQ(caption.y, thumb.y + thumb.height) << "the caption sits right under its thumbnail";
                boxes.push_back(thumb);
                boxes.push_back(caption);
            }
        }
        // Starting b at a + 1 visits a pair once and keeps a box from being compared with itself,
        // which would count as an overlap.
        for (size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(Inside(boxes[a], w, h)) << "box " << a << " of " << counts.size() << " sections";
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(Overlap(boxes[a], boxes[b])) << "boxes " << a << " and " << b;
        }
    }
}

TEST(SheetLayoutTest, ASectionStartsBelowTheLastRowOfTheOneBefore) {
    const SheetLayout layout;
    const std::vector<int> counts = {11, 3};  // the first section's second row holds one entry
    const SheetRect lastOfFirst = layout.Caption(counts, 0, 10);
    EXPECT_GE(layout.Title(counts, 1).y, lastOfFirst.y + lastOfFirst.height);
    EXPECT_EQ(layout.Thumb(counts, 0, 10).x, layout.Thumb(counts, 0, 0).x) << "entry 10 opens row 2";
    const SheetRect last = layout.Caption(counts, 1, 2);
    EXPECT_EQ(layout.Height(counts) - (last.y + last.height), layout.gap) << "one margin under the last row";
}

TEST(SheetOptionsTest, SectionsFollowLevelsAndChallenges) {
    // --challenges alone turns the levels off; they stay on when --levels is given too, or when
    // neither is. Without --levels the range stays 1 to 100.
    const struct {
        std::vector<std::string> args;
        bool levels, challenges;
        int first, last;
    } cases[] = {
        {{"--out", "a.png"}, true, false, 1, 100},
        {{"--out", "a.png", "--challenges"}, false, true, 1, 100},
        {{"--out", "a.png", "--levels", "4-9", "--challenges"}, true, true, 4, 9},
        {{"--levels", "7", "--out", "a.png"}, true, false, 7, 7},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto o = SheetOptions::Parse(c.args, error);
        // Ends the test on a failed parse, because the lines below dereference o.
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->levels, c.levels) << c.args.size();
        EXPECT_EQ(o->challenges, c.challenges);
        EXPECT_EQ(o->firstLevel, c.first);
        EXPECT_EQ(o->lastLevel, c.last);
    }
}

TEST(SheetOptionsTest, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--challenges"},
        {"--out"},
        {"--out", "a.png", "--levels", "9-4"},
        {"--out", "a.png", "--levels", "0-4"},
        {"--out", "a.png", "--levels", "-4"},
        {"--out", "a.png", "--levels", "4-"},
        {"--out", "a.png", "--levels", "4x"},
        {"--out", "a.png", "--thumb", "20"},
        {"--out", "a.png", "--thumb", "150px"},
        {"--out", "a.png", "--sheet"},
    };
    for (const auto& args : bad) {
        std::string error;
        // back() needs at least one argument, and the first case has none.
        EXPECT_FALSE(SheetOptions::Parse(args, error)) << (args.empty() ? "no args" : args.back());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

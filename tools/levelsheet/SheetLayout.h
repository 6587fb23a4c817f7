// SheetLayout.h -- where each thumbnail and its caption go on a level contact sheet: sections (regular
// levels, challenge levels) one under the other, each a title band and a grid of cells filled row by row.
// Pure arithmetic, so that the tool and its tests share it.
#pragma once

#include <vector>

struct SheetRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left
};

struct SheetLayout {
    int columns = 10;
    int thumb = 140;   // a thumbnail's side
    int caption = 34;  // the caption strip under each thumbnail
    int gap = 6;       // between cells and around the sheet
    int title = 34;    // each section's title band

    // Rows that `count` entries fill: a row that holds one entry counts.
    int Rows(int count) const;
    // The sheet's size for sections holding `counts` entries each.
    int Width() const;
    int Height(const std::vector<int>& counts) const;
    // The title band of section `section`.
    SheetRect Title(const std::vector<int>& counts, int section) const;
    // Entry `index` of section `section`: its thumbnail, and the caption strip right under it.
    SheetRect Thumb(const std::vector<int>& counts, int section, int index) const;
    SheetRect Caption(const std::vector<int>& counts, int section, int index) const;

private:
    int CellHeight() const { return thumb + caption + gap; }
    int SectionTop(const std::vector<int>& counts, int section) const;
};

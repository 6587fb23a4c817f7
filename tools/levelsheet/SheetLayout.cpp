// SheetLayout.cpp -- section tops and cell positions of the contact sheet.
#include "SheetLayout.h"

#include <cassert>
#include <cstddef>

// Turns the number of entries in each section into pixel rectangles. SectionTop stacks the title
// bands and rows of the sections above, and the other positions are offsets from it. Nothing is
// stored between calls, so the same counts must be passed for the sheet's size and for its cells.
int SheetLayout::Rows(int count) const {
    assert(columns > 0 && "a sheet needs at least one column");
    return count <= 0 ? 0 : (count + columns - 1) / columns;
}

int SheetLayout::Width() const {
    return gap + columns * (thumb + gap);
}

int SheetLayout::SectionTop(const std::vector<int>& counts, int section) const {
    assert(section >= 0 && section <= static_cast<int>(counts.size()) && "no such sheet section");
    int top = gap;
    // Each cell's height includes the gap below it. With the default sizes, one section of 100
    // entries ends at 6 + 34 + 10 * 180 = 1840, which Height gets by asking for the section after
    // the last.
    for (int s = 0; s < section; ++s) top += title + Rows(counts[static_cast<size_t>(s)]) * CellHeight();
    return top;
}

int SheetLayout::Height(const std::vector<int>& counts) const {
    return SectionTop(counts, static_cast<int>(counts.size()));
}

SheetRect SheetLayout::Title(const std::vector<int>& counts, int section) const {
    return {gap, SectionTop(counts, section), Width() - 2 * gap, title};
}

SheetRect SheetLayout::Thumb(const std::vector<int>& counts, int section, int index) const {
    assert(index >= 0 && index < counts[static_cast<size_t>(section)] && "no such entry in the section");
    const int row = index / columns, column = index % columns;
    return {gap + column * (thumb + gap), SectionTop(counts, section) + title + row * CellHeight(), thumb,
            thumb};
}

SheetRect SheetLayout::Caption(const std::vector<int>& counts, int section, int index) const {
    const SheetRect t = Thumb(counts, section, index);
    return {t.x, t.y + t.height, t.width, caption};
}

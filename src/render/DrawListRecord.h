// DrawListRecord.h -- a copy of what ImGui draw lists put on screen: their vertices, indices and each
// command's clip, texture and index range. Comparing a frame's lists with the record of the lists last drawn
// tells a frame that would draw the same pixels from one that would not, exactly (no hash to collide).
#pragma once

#include <vector>

struct ImDrawList;

class DrawListRecord {
public:
    // Whether `lists` (`count` of them, drawn in that order) draw what the record holds; the record then
    // holds them. A record never taken matches nothing.
    bool Replace(const ImDrawList* const* lists, int count);
    // Forgets the record, so the next Replace reports a difference.
    void Clear();

private:
    std::vector<unsigned char> held_, scratch_;
    bool taken_ = false;
};

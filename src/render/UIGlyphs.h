// UIGlyphs.h -- the small pictures a sprite may carry (coin, heart, star, cross, gear, restart, clock, ...),
// drawn from shapes into a Dear ImGui draw list so that no bitmap art is needed. Coordinates are window
// pixels, y down, as the draw list takes them.
#pragma once

#include <string_view>

struct ImDrawList;
struct ImVec2;

class UIGlyphs {
public:
    struct Style {
        unsigned ink = 0xffffffff;    // the glyph's main colour (ImGui ABGR)
        unsigned paper = 0xff000000;  // the colour under it, for holes and eyes
        float angle = 0.0f;           // radians, counter-clockwise on screen (a spinning shine)
    };
    // Draws glyph `name` centred on `centre` in a square of half-size `radius`; false for a name it does
    // not know (nothing is drawn).
    static bool Draw(ImDrawList& list, std::string_view name, ImVec2 centre, float radius,
                     const Style& style);
};

// Ink.h -- the colour text and glyphs are drawn in on a fill: the game's dark slate or white, whichever
// contrasts more with the fill by the WCAG relative-luminance formula. One rule for the renderer's glyphs
// and captions and for the labels the screens lay on their sprites, so a fill's text reads the same
// everywhere; docs/ui.md lists the palette it was chosen with.
#pragma once

#include "platform/engine/Color.h"

struct Ink {
    // The dark ink: the slate of the top bars' pills and the cards' headings (#2B2E45).
    static constexpr Color kDark{0.17f, 0.18f, 0.27f, 1.0f};
    static constexpr Color kLight = Color::White();

    // kDark or kLight, whichever has the higher contrast ratio with `fill` (alpha ignored).
    static Color On(const Color& fill);

    // WCAG 2 relative luminance of a colour's sRGB channels (alpha ignored), 0 (black) to 1 (white).
    static double RelativeLuminance(const Color& colour);
    // (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
    static double ContrastRatio(const Color& a, const Color& b);
};

// SheetCanvas.h -- the contact sheet's pixels: an RGBA image (top row first) that thumbnails are copied
// into, with flat boxes and text set in a TrueType font (stb_truetype) for the captions.
#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SheetLayout.h"

struct SheetColour {
    uint8_t r = 0, g = 0, b = 0;
};

class SheetFont {
public:
    // Reads a .ttf file; false (with one error line) when it cannot be read or is not a font.
    bool Load(const std::string& path);
    bool loaded() const { return loaded_; }
    const stbtt_fontinfo& info() const { return info_; }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
    bool loaded_ = false;
};

class SheetCanvas {
public:
    SheetCanvas(int width, int height, SheetColour background);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // A flat box, clipped to the canvas.
    void Fill(const SheetRect& rect, SheetColour colour);
    // Copies an RGBA image of `w` x `h` pixels (top row first) with its top-left at (x, y), clipped.
    void Blit(int x, int y, int w, int h, const std::vector<uint8_t>& rgba);
    // Sets ASCII `text` with its baseline at `baseline`, `pixels` high, from `x`; returns the advance width.
    // A font that did not load draws nothing.
    int Text(const SheetFont& font, int x, int baseline, float pixels, const std::string& text,
             SheetColour ink);

private:
    void Blend(int x, int y, SheetColour ink, uint8_t coverage);

    int width_, height_;
    std::vector<uint8_t> rgba_;
};

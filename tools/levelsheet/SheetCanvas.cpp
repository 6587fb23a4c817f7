// SheetCanvas.cpp -- boxes, copies and glyph coverage blended over the sheet.
#include "SheetCanvas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

// Paints the sheet in memory, with every write clipped to the canvas. Fill and Blit overwrite
// pixels, while Text rasterises one glyph at a time and mixes it in through Blend, using the
// glyph's coverage as opacity. A font must be loaded before Text can draw with it. It keeps the
// file's bytes for as long as it is used, because stb_truetype's font info points into them
// instead of copying them.
bool SheetFont::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    loaded_ = !bytes_.empty() &&
              stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
    if (!loaded_) Log::Error(fmt::format("levelsheet: font '{}' cannot be read; captions left blank", path));
    return loaded_;
}

SheetCanvas::SheetCanvas(int width, int height, SheetColour background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(static_cast<size_t>(width_) * height_ * 4) {
    Fill({0, 0, width_, height_}, background);
}

void SheetCanvas::Fill(const SheetRect& rect, SheetColour colour) {
    // A box from x = -5 with width 20 is cut to 0 to 15. One wholly outside ends before it starts,
    // so the loops do not run.
    const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.width, width_);
    const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.height, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 255;
        }
}

void SheetCanvas::Blit(int x, int y, int w, int h, const std::vector<uint8_t>& rgba) {
    // An image with too few bytes for its stated size is not drawn at all, as the copy would read
    // past its end.
    if (rgba.size() < static_cast<size_t>(w) * h * 4) return;
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            const uint8_t* from = &rgba[(static_cast<size_t>(row) * w + col) * 4];
            std::copy(from, from + 4, &rgba_[(static_cast<size_t>(ty) * width_ + tx) * 4]);
        }
    }
}

void SheetCanvas::Blend(int x, int y, SheetColour ink, uint8_t coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    const int a = coverage;
    // Computed in int, since the products reach 65025. Ink 38 over white at coverage 128 gives
    // (4864 + 32385) / 255 = 146; coverage 255 gives the ink itself. Alpha is left as it was.
    p[0] = static_cast<uint8_t>((ink.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((ink.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((ink.b * a + p[2] * (255 - a)) / 255);
}

int SheetCanvas::Text(const SheetFont& font, int x, int baseline, float pixels, const std::string& text,
                      SheetColour ink) {
    if (!font.loaded()) return 0;
    const stbtt_fontinfo& info = font.info();
    const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
    float pen = static_cast<float>(x);
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, which would make bytes from 128 up negative. Each byte is
        // taken as one code point, hence the limit to ASCII.
        const int c = static_cast<unsigned char>(text[i]);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(&info, scale, scale, c, &w, &h, &xoff, &yoff);
        // Only the drawing position is rounded; the pen keeps its fraction, so errors do not add
        // up along the line. The offset already contains the glyph's left bearing.
        const int left = static_cast<int>(std::lround(pen)) + xoff;
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) Blend(left + gx, baseline + yoff + gy, ink, glyph[gy * w + gx]);
        // A space has no bitmap: its size is 0, the loops are skipped and freeing null does
        // nothing.
        stbtt_FreeBitmap(glyph, nullptr);
        pen += advance * scale;
        if (i + 1 < text.size())
            pen += scale * stbtt_GetCodepointKernAdvance(&info, c, static_cast<unsigned char>(text[i + 1]));
    }
    return static_cast<int>(std::lround(pen)) - x;
}

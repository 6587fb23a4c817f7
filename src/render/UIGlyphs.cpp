// UIGlyphs.cpp -- each glyph as a few filled shapes and thick strokes in a unit square around its centre.
#include "render/UIGlyphs.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "render/UIPatchWriter.h"
#include "render/UIShapes.h"

namespace {

constexpr float kPi = 3.14159265f;

// A glyph's frame: unit coordinates (x right, y up, -1..1) to window pixels, rotated by the style's angle.
// Discs, rings, arcs and rounded rects are shape patches (smooth edges from the UI program, two triangles
// for a disc); straight strokes and polygons are ImGui's own.
struct Pen {
    Pen(ImDrawList& list, ImVec2 centre, float radius, const UIGlyphs::Style& style)
        : list(list), radius(radius), style(style), toWindow(Frame(centre, radius, style.angle)) {}

    ImDrawList& list;
    float radius;
    UIGlyphs::Style style;
    glm::mat3 toWindow;  // unit coordinates to window pixels

    static glm::mat3 Frame(ImVec2 centre, float radius, float angle) {
        const float c = std::cos(angle) * radius, s = std::sin(angle) * radius;
        return {c, -s, 0, -s, -c, 0, centre.x, centre.y, 1};
    }
    ImVec2 At(float x, float y) const {
        const glm::vec3 p = toWindow * glm::vec3(x, y, 1.0f);
        return {p.x, p.y};
    }
    float Size(float units) const { return units * radius; }
    // A window pixel in unit coordinates: how far a shape's soft edge reaches.
    float Pixel() const { return radius > 0 ? 1.0f / radius : 0.0f; }
    void Patch(const UIShapes::Patch& patch, float inner, ImU32 colour) const {
        UIPatchWriter::Write(list, patch, inner, colour, toWindow);
    }
    void Disc(float x, float y, float r, ImU32 colour) const {
        Patch(UIShapes::Disc({x, y}, r, Pixel()), 0, colour);
    }
    void Ring(float x, float y, float r, float width, ImU32 colour) const {
        Patch(UIShapes::Disc({x, y}, r + 0.5f * width, Pixel()), UIShapes::RingInner(r, width), colour);
    }
    void Line(float x0, float y0, float x1, float y1, float width, ImU32 colour) const {
        list.AddLine(At(x0, y0), At(x1, y1), colour, Size(width));
    }
    void Quad(float x0, float y0, float x1, float y1, ImU32 colour) const {
        const ImVec2 p[4] = {At(x0, y0), At(x1, y0), At(x1, y1), At(x0, y1)};
        list.AddConvexPolyFilled(p, 4, colour);
    }
    // The rect between two corners with corners of `rounding`, filled, and its outline `width` wide.
    void Rounded(float x0, float y0, float x1, float y1, float rounding, ImU32 colour) const {
        for (const UIShapes::Patch& patch :
             UIShapes::RoundedRect(Box(x0, y0, x1, y1), rounding, Pixel(), false))
            Patch(patch, 0, colour);
    }
    void RoundedOutline(float x0, float y0, float x1, float y1, float rounding, float width,
                        ImU32 colour) const {
        const UIShapes::Ring ring = UIShapes::RoundedOutline(Box(x0, y0, x1, y1), rounding, width, Pixel());
        for (const UIShapes::Patch& patch : ring.patches) Patch(patch, ring.inner, colour);
    }
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, ImU32 colour) const {
        list.AddTriangleFilled(At(x0, y0), At(x1, y1), At(x2, y2), colour);
    }
    // An arc of radius r from angle a0 to a1 (radians, counter-clockwise) as a stroke with square ends.
    void Arc(float r, float a0, float a1, float width, ImU32 colour) const {
        const UIShapes::Patch ring = UIShapes::Disc({0, 0}, r + 0.5f * width, Pixel());
        const float inner = UIShapes::RingInner(r, width);
        for (const UIShapes::Wedge& wedge : UIShapes::Sweep({0, 0}, a0, a1 - a0))
            Patch(UIShapes::Clip(UIShapes::Clip(ring, wedge[0]), wedge[1]), inner, colour);
    }

    static Rect Box(float x0, float y0, float x1, float y1) {
        return Rect::FromMinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
    }
};

constexpr ImU32 kGold = IM_COL32(255, 214, 64, 255);
constexpr ImU32 kGoldDark = IM_COL32(196, 130, 0, 255);
constexpr ImU32 kHeart = IM_COL32(255, 84, 112, 255);
constexpr ImU32 kFace = IM_COL32(70, 48, 20, 255);

void Coin(const Pen& p) {
    p.Disc(0, 0, 0.8f, kGoldDark);
    p.Disc(0, 0.04f, 0.72f, kGold);
    p.Ring(0, 0.04f, 0.48f, 0.1f, kGoldDark);
}

void Heart(const Pen& p) {
    const ImU32 ink = p.style.ink == 0xffffffff ? kHeart : p.style.ink;
    p.Disc(-0.36f, 0.25f, 0.4f, ink);
    p.Disc(0.36f, 0.25f, 0.4f, ink);
    p.Triangle(-0.74f, 0.12f, 0.74f, 0.12f, 0.0f, -0.78f, ink);
}

void Star(const Pen& p, ImU32 ink) {
    ImVec2 points[10];
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + i * kPi / 5;
        const float r = (i % 2 == 0) ? 0.85f : 0.36f;
        points[i] = p.At(r * std::cos(a), r * std::sin(a));
    }
    const ImVec2 c = p.At(0, 0);
    for (int i = 0; i < 10; ++i) p.list.AddTriangleFilled(c, points[i], points[(i + 1) % 10], ink);
}

// Gold on a dark or saturated paper; on a light (yellow) one, a deeper orange so the star still reads.
void StarOnPaper(const Pen& p) {
    const ImU32 paper = p.style.paper;
    const float r = (paper & 0xff) / 255.0f, g = ((paper >> 8) & 0xff) / 255.0f,
                b = ((paper >> 16) & 0xff) / 255.0f;
    Star(p, 0.2126f * r + 0.7152f * g + 0.0722f * b > 0.6f ? IM_COL32(255, 128, 20, 255) : kGold);
}

// A star in the ink: an empty rating star, plain on a pale tile.
void StarMark(const Pen& p) {
    Star(p, p.style.ink);
}

void Cross(const Pen& p) {
    p.Line(-0.5f, -0.5f, 0.5f, 0.5f, 0.24f, p.style.ink);
    p.Line(-0.5f, 0.5f, 0.5f, -0.5f, 0.24f, p.style.ink);
}

void Gear(const Pen& p) {
    // Eight teeth as four bars through the hub: opposite teeth share one quad.
    for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 4, c = std::cos(a), s = std::sin(a), w = 0.15f, r = 0.82f;
        const ImVec2 q[4] = {p.At(-c * r - s * w, -s * r + c * w), p.At(c * r - s * w, s * r + c * w),
                             p.At(c * r + s * w, s * r - c * w), p.At(-c * r + s * w, -s * r - c * w)};
        p.list.AddConvexPolyFilled(q, 4, p.style.ink);
    }
    p.Disc(0, 0, 0.6f, p.style.ink);
    p.Disc(0, 0, 0.26f, p.style.paper);
}

void Restart(const Pen& p) {
    p.Arc(0.55f, 0.35f * kPi, 1.95f * kPi, 0.18f, p.style.ink);
    const float a = 0.35f * kPi, x = 0.55f * std::cos(a), y = 0.55f * std::sin(a);
    p.Triangle(x - 0.32f, y + 0.14f, x + 0.2f, y + 0.3f, x + 0.08f, y - 0.28f, p.style.ink);
}

void Clock(const Pen& p) {
    p.Ring(0, 0, 0.7f, 0.14f, p.style.ink);
    p.Line(0, 0, 0, 0.48f, 0.12f, p.style.ink);
    p.Line(0, 0, 0.34f, -0.12f, 0.12f, p.style.ink);
}

void Snow(const Pen& p) {
    for (int i = 0; i < 3; ++i) {
        const float a = kPi / 2 + i * kPi / 3, c = std::cos(a) * 0.8f, s = std::sin(a) * 0.8f;
        p.Line(-c, -s, c, s, 0.13f, p.style.ink);
    }
    p.Disc(0, 0, 0.16f, p.style.ink);
}

void Ghost(const Pen& p) {
    p.Disc(0, 0.12f, 0.6f, p.style.ink);
    p.Quad(-0.6f, 0.12f, 0.6f, -0.55f, p.style.ink);
    for (float x : {-0.4f, 0.0f, 0.4f}) p.Disc(x, -0.55f, 0.2f, p.style.ink);
    p.Disc(-0.22f, 0.18f, 0.11f, p.style.paper);
    p.Disc(0.22f, 0.18f, 0.11f, p.style.paper);
}

void Magnet(const Pen& p) {
    p.Arc(0.42f, kPi, 2 * kPi, 0.3f, p.style.ink);
    p.Quad(-0.57f, 0.0f, -0.27f, 0.55f, p.style.ink);
    p.Quad(0.27f, 0.0f, 0.57f, 0.55f, p.style.ink);
    p.Quad(-0.57f, 0.4f, -0.27f, 0.7f, IM_COL32(210, 214, 224, 255));
    p.Quad(0.27f, 0.4f, 0.57f, 0.7f, IM_COL32(210, 214, 224, 255));
}

void Gift(const Pen& p) {
    p.Quad(-0.6f, -0.7f, 0.6f, 0.15f, p.style.ink);
    p.Quad(-0.72f, 0.15f, 0.72f, 0.42f, p.style.ink);
    p.Quad(-0.1f, -0.7f, 0.1f, 0.42f, p.style.paper);
    p.Ring(-0.22f, 0.58f, 0.17f, 0.1f, p.style.ink);
    p.Ring(0.22f, 0.58f, 0.17f, 0.1f, p.style.ink);
}

void Video(const Pen& p) {
    p.Rounded(-0.75f, 0.45f, 0.3f, -0.45f, 0.15f, p.style.ink);
    p.Triangle(0.3f, 0.0f, 0.78f, 0.38f, 0.78f, -0.38f, p.style.ink);
}

// A pointing hand: the index finger up, the other three folded over the palm (their knuckles in a row
// beside it) and the thumb out to the left, so it reads as pointing and as nothing else.
void Hand(const Pen& p) {
    const ImU32 ink = IM_COL32(120, 72, 40, 255);
    const ImU32 crease = IM_COL32(90, 50, 24, 255);
    p.Rounded(-0.14f, 0.82f, 0.14f, -0.1f, 0.14f, ink);
    p.Rounded(-0.46f, 0.2f, 0.46f, -0.62f, 0.25f, ink);
    for (float x : {0.09f, 0.27f, 0.45f}) p.Disc(x + 0.0f, 0.22f, 0.1f, ink);
    p.Line(0.16f, 0.12f, 0.16f, -0.1f, 0.05f, crease);
    p.Line(0.34f, 0.12f, 0.34f, -0.1f, 0.05f, crease);
    p.Rounded(-0.7f, 0.08f, -0.3f, -0.22f, 0.15f, ink);
}

void Rays(const Pen& p) {
    const ImU32 ink = p.style.ink;
    const ImU32 clear = ink & 0x00ffffff;
    const ImVec2 c = p.At(0, 0);
    for (int i = 0; i < 12; ++i) {
        const float a0 = i * kPi / 6, a1 = a0 + kPi / 14;
        const ImVec2 q0 = p.At(std::cos(a0), std::sin(a0)), q1 = p.At(std::cos(a1), std::sin(a1));
        p.list.PrimReserve(3, 3);
        const ImVec2 uv = p.list._Data->TexUvWhitePixel;
        const ImDrawIdx base = static_cast<ImDrawIdx>(p.list._VtxCurrentIdx);
        p.list.PrimWriteVtx(c, uv, ink);
        p.list.PrimWriteVtx(q0, uv, clear);
        p.list.PrimWriteVtx(q1, uv, clear);
        p.list.PrimWriteIdx(base);
        p.list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
        p.list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
    }
}

void Smile(const Pen& p) {
    p.Disc(-0.3f, 0.25f, 0.11f, kFace);
    p.Disc(0.3f, 0.25f, 0.11f, kFace);
    p.Arc(0.45f, 1.15f * kPi, 1.85f * kPi, 0.1f, kFace);
}

void Cool(const Pen& p) {
    p.Rounded(-0.62f, 0.42f, -0.08f, 0.08f, 0.12f, kFace);
    p.Rounded(0.08f, 0.42f, 0.62f, 0.08f, 0.12f, kFace);
    p.Line(-0.1f, 0.34f, 0.1f, 0.34f, 0.08f, kFace);
    p.Arc(0.45f, 1.2f * kPi, 1.8f * kPi, 0.1f, kFace);
}

// A padlock: the shackle's arch over the body, a keyhole cut in the paper.
void Lock(const Pen& p) {
    p.Arc(0.34f, 0.0f, kPi, 0.16f, p.style.ink);
    p.Quad(-0.42f, 0.0f, -0.26f, -0.2f, p.style.ink);
    p.Quad(0.26f, 0.0f, 0.42f, -0.2f, p.style.ink);
    p.Rounded(-0.62f, -0.12f, 0.62f, -0.86f, 0.14f, p.style.ink);
    p.Disc(0, -0.42f, 0.12f, p.style.paper);
    p.Quad(-0.05f, -0.42f, 0.05f, -0.66f, p.style.paper);
}

void Exit(const Pen& p) {
    p.RoundedOutline(-0.6f, 0.65f, 0.15f, -0.65f, 0.08f, 0.14f, p.style.ink);
    p.Line(-0.2f, 0.0f, 0.55f, 0.0f, 0.16f, p.style.ink);
    p.Triangle(0.42f, 0.25f, 0.8f, 0.0f, 0.42f, -0.25f, p.style.ink);
}

}  // namespace

bool UIGlyphs::Draw(ImDrawList& list, std::string_view name, ImVec2 centre, float radius,
                    const Style& style) {
    static const std::map<std::string, std::function<void(const Pen&)>, std::less<>> glyphs = {
        {"coin", Coin},   {"heart", Heart},     {"star", StarOnPaper},   {"cross", Cross},
        {"gear", Gear},   {"restart", Restart}, {"clock", Clock},        {"snow", Snow},
        {"ghost", Ghost}, {"magnet", Magnet},   {"gift", Gift},          {"video", Video},
        {"hand", Hand},   {"rays", Rays},       {"smile", Smile},        {"cool", Cool},
        {"exit", Exit},   {"lock", Lock},       {"star_mark", StarMark},
    };
    const auto it = glyphs.find(name);
    if (it == glyphs.end()) return false;
    it->second(Pen(list, centre, radius, style));
    return true;
}

// UIShapes.cpp -- rounded-rect and disc patches with their shape coordinates, half-plane cuts and sweeps.
#include "render/UIShapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// One axis of a rounded rect cut into its three bands: the four cut positions and the shape coordinate
// at each (the corner bands run from the edge, beyond it by the margin, to the corner's centre).
struct Cuts {
    float at[4];
    float shape[4];
};

Cuts AxisCuts(float lo, float hi, float radius, float margin) {
    const float reach = 1.0f + margin / radius;
    return {{lo - margin, lo + radius, hi - radius, hi + margin}, {-reach, 0.0f, 0.0f, reach}};
}

UIShapes::Patch Box(const Cuts& x, const Cuts& y, int i, int j) {
    const auto point = [&](int a, int b) {
        return UIShapes::Point{{x.at[a], y.at[b]}, {x.shape[a], y.shape[b]}};
    };
    return {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
}

}  // namespace

std::vector<UIShapes::Patch> UIShapes::RoundedRect(const Rect& rect, float radius, float margin, bool ring) {
    const float x0 = std::min(rect.xMin(), rect.xMax()), x1 = std::max(rect.xMin(), rect.xMax());
    const float y0 = std::min(rect.yMin(), rect.yMax()), y1 = std::max(rect.yMin(), rect.yMax());
    const float half = 0.5f * std::min(x1 - x0, y1 - y0);
    if (!(half > 0.0f)) return {};
    const float r = std::min(std::max(radius, margin), half);
    const float m = std::clamp(margin, 0.0f, r * (kMaxShapeReach - 1.0f));
    const Cuts x = AxisCuts(x0, x1, r, m), y = AxisCuts(y0, y1, r, m);
    std::vector<Patch> patches;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (ring && i == 1 && j == 1) continue;
            if (x.at[i + 1] <= x.at[i] || y.at[j + 1] <= y.at[j]) continue;  // a stadium's empty middle
            patches.push_back(Box(x, y, i, j));
        }
    }
    return patches;
}

UIShapes::Ring UIShapes::RoundedOutline(const Rect& rect, float radius, float width, float margin) {
    const float half = 0.5f * std::min(std::abs(rect.width), std::abs(rect.height));
    const float grow = 0.5f * width;
    const float r = std::max(std::clamp(radius, 0.0f, half), grow);
    const Rect outer{std::min(rect.xMin(), rect.xMax()) - grow, std::min(rect.yMin(), rect.yMax()) - grow,
                     std::abs(rect.width) + width, std::abs(rect.height) + width};
    return {RoundedRect(outer, r + grow, margin, true), RingInner(r, width)};
}

UIShapes::Patch UIShapes::Disc(glm::vec2 centre, float radius, float margin) {
    if (!(radius > 0.0f)) return {};
    const float m = std::clamp(margin, 0.0f, radius * (kMaxShapeReach - 1.0f));
    const float e = radius + m, reach = e / radius;
    return {{centre + glm::vec2(-e, -e), {-reach, -reach}},
            {centre + glm::vec2(e, -e), {reach, -reach}},
            {centre + glm::vec2(e, e), {reach, reach}},
            {centre + glm::vec2(-e, e), {-reach, reach}}};
}

UIShapes::Patch UIShapes::Clip(const Patch& patch, const HalfPlane& plane) {
    Patch out;
    for (size_t i = 0; i < patch.size(); ++i) {
        const Point& a = patch[i];
        const Point& b = patch[(i + 1) % patch.size()];
        const float da = glm::dot(a.position, plane.normal) - plane.limit;
        const float db = glm::dot(b.position, plane.normal) - plane.limit;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            const float t = da / (da - db);
            out.push_back({a.position + (b.position - a.position) * t, a.shape + (b.shape - a.shape) * t});
        }
    }
    return out;
}

UIShapes::HalfPlane UIShapes::LinearFill(const Rect& rect, FillMethod method, int origin, float amount) {
    const bool horizontal = method == FillMethod::Horizontal;
    const float lo = horizontal ? rect.xMin() : rect.yMin();
    const float length = horizontal ? rect.width : rect.height;
    const glm::vec2 axis = horizontal ? glm::vec2(1, 0) : glm::vec2(0, 1);
    const float share = std::clamp(amount, 0.0f, 1.0f);
    // Origin 0 grows from the low edge (left, bottom), 1 from the high edge.
    if (origin == 0) return {axis, lo + length * share};
    return {-axis, -(lo + length * (1.0f - share))};
}

std::vector<UIShapes::Wedge> UIShapes::Sweep(glm::vec2 centre, float start, float sweep) {
    const float turn = std::clamp(sweep, -2.0f * kPi, 2.0f * kPi);
    if (turn == 0.0f) return {};
    const int pieces = std::clamp(static_cast<int>(std::ceil(std::abs(turn) / (kPi / 2) - 1e-4f)), 1, 4);
    std::vector<Wedge> wedges;
    for (int k = 0; k < pieces; ++k) {
        // Both neighbours compute a shared boundary from the same expression, so their cuts meet exactly.
        const float a = start + turn * static_cast<float>(k) / static_cast<float>(pieces);
        const float b = start + turn * static_cast<float>(k + 1) / static_cast<float>(pieces);
        const float lo = std::min(a, b), hi = std::max(a, b);
        // Counter-clockwise of the ray at lo, and clockwise of the ray at hi.
        const glm::vec2 after(std::sin(lo), -std::cos(lo)), before(-std::sin(hi), std::cos(hi));
        wedges.push_back(
            {HalfPlane{after, glm::dot(centre, after)}, HalfPlane{before, glm::dot(centre, before)}});
    }
    return wedges;
}

float UIShapes::RadialStart(int origin) {
    const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    return starts[std::clamp(origin, 0, 3)];
}

float UIShapes::RadialSweep(bool clockwise, float amount) {
    return (clockwise ? -2.0f : 2.0f) * kPi * std::clamp(amount, 0.0f, 1.0f);
}

std::vector<UIShapes::ShadedQuad> UIShapes::Vignette(const Rect& rect, float depth) {
    const float x0 = std::min(rect.xMin(), rect.xMax()), x1 = std::max(rect.xMin(), rect.xMax());
    const float y0 = std::min(rect.yMin(), rect.yMax()), y1 = std::max(rect.yMin(), rect.yMax());
    const float d = std::min(depth, 0.5f * std::min(x1 - x0, y1 - y0));
    if (!(d > 0.0f)) return {};
    // Rings inset from the border (share of the depth) and their weights: a quick fall near the border,
    // then a long soft tail, so the band reads as light at the edges rather than a frame.
    constexpr float kInset[] = {0.0f, 0.35f, 1.0f};
    constexpr float kWeight[] = {1.0f, 0.4f, 0.0f};
    std::vector<ShadedQuad> quads;
    for (int k = 0; k + 1 < 3; ++k) {
        const float a = d * kInset[k], b = d * kInset[k + 1];
        const float wa = kWeight[k], wb = kWeight[k + 1];
        // The outer ring's corners, then the inner ring's, each counter-clockwise from the bottom left.
        const glm::vec2 o[4] = {{x0 + a, y0 + a}, {x1 - a, y0 + a}, {x1 - a, y1 - a}, {x0 + a, y1 - a}};
        const glm::vec2 i[4] = {{x0 + b, y0 + b}, {x1 - b, y0 + b}, {x1 - b, y1 - b}, {x0 + b, y1 - b}};
        for (int side = 0; side < 4; ++side) {
            const int next = (side + 1) % 4;
            quads.push_back({ShadedPoint{o[side], wa}, ShadedPoint{o[next], wa}, ShadedPoint{i[next], wb},
                             ShadedPoint{i[side], wb}});
        }
    }
    return quads;
}

float UIShapes::RingInner(float radius, float width) {
    const float outer = radius + 0.5f * width;
    if (!(outer > 0.0f)) return 0.0f;
    return std::clamp((radius - 0.5f * width) / outer, 0.0f, 1.0f);
}

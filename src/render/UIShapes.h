// UIShapes.h -- the UI's rounded shapes as a few flat patches whose edges are worked out per pixel: each
// patch corner carries, beside its position, the point's place in "shape coordinates", where the shape's
// edge is the unit circle (|p| = 1) around the nearest corner's centre and, for a ring, its inner edge a
// smaller circle. A rounded rect is nine patches (corners, edges, middle), a disc or ring one; the UI
// program gives every pixel the coverage of its own distance, so edges are smooth at any scale or angle
// without fringe geometry. Fills cut the patches with half planes (a straight cut or the wedges of a
// sweep), which keeps the shape coordinates exact since they are affine on each patch. Pure geometry, in
// whatever space the caller draws in; no GL, no ImGui.
#pragma once

#include <array>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/Rect.h"

class UIShapes {
public:
    // A patch corner: where it is, and its shape coordinates.
    struct Point {
        glm::vec2 position;
        glm::vec2 shape;
    };
    // A convex patch, its corners in order around it.
    using Patch = std::vector<Point>;
    // Keeps the side where dot(position, normal) <= limit.
    struct HalfPlane {
        glm::vec2 normal;
        float limit;
    };
    using Wedge = std::array<HalfPlane, 2>;
    // A corner of a shaded quad: where it is and how much of the colour it carries (0..1).
    struct ShadedPoint {
        glm::vec2 position;
        float weight;
    };
    // A convex quad, its corners in order around it, whose weight the drawing blends across it.
    using ShadedQuad = std::array<ShadedPoint, 4>;
    // A ring's patches and its inner edge in their shape coordinates.
    struct Ring {
        std::vector<Patch> patches;
        float inner = 0.0f;
    };

    // Shape coordinates stay within this distance of the corner's centre, so a caller can encode them.
    static constexpr float kMaxShapeReach = 2.0f;

    // The patches of `rect` with corners of `radius` (clamped to half the shorter side, and to at least
    // `margin` so that even a square corner has room for its soft edge), reaching `margin` beyond the
    // edge for the outer half of the edge's soft pixel. A ring leaves out the middle patch, which lies
    // wholly inside its inner edge. Empty for an empty rect.
    static std::vector<Patch> RoundedRect(const Rect& rect, float radius, float margin, bool ring);
    // An outline `width` wide centred on the edge of the rounded rect `rect`: a ring whose outer edge lies
    // half the width outside. A corner tighter than half the width gets that much rounding, so the ring's
    // inner edge stays a corner instead of the ring filling in.
    static Ring RoundedOutline(const Rect& rect, float radius, float width, float margin);
    // One square patch around a disc (or ring) of `radius` centred on `centre`, `margin` beyond its edge.
    static Patch Disc(glm::vec2 centre, float radius, float margin);
    // The part of `patch` on the kept side of `plane`, its shape coordinates interpolated (Sutherland-
    // Hodgman); empty or degenerate when nothing is left.
    static Patch Clip(const Patch& patch, const HalfPlane& plane);
    // The half plane that keeps what a Horizontal or Vertical fill of `amount` from `origin` (0 the low
    // edge, 1 the high one) shows of `rect`.
    static HalfPlane LinearFill(const Rect& rect, FillMethod method, int origin, float amount);
    // A sweep of `sweep` radians (positive counter-clockwise, in a y-up space) from angle `start` around
    // `centre`, as wedges of at most a quarter turn, each the meet of two half planes. None for 0.
    static std::vector<Wedge> Sweep(glm::vec2 centre, float start, float sweep);
    // Where a radial fill from `origin` (0 bottom, 1 right, 2 top, 3 left) starts, and its signed sweep.
    static float RadialStart(int origin);
    static float RadialSweep(bool clockwise, float amount);
    // A vignette over `rect`: a band `depth` deep along every edge, fully weighted at the rect's border and
    // fading to nothing at its inner edge (faster near the border, so the colour stays at the edges), the
    // middle left out. Bands of neighbouring edges meet on the corners' diagonals, where both give the same
    // weight. Empty for an empty rect or no depth; a depth past half the shorter side is cut to it.
    static std::vector<ShadedQuad> Vignette(const Rect& rect, float depth);
    // The inner edge of a ring `width` wide centred on an edge of `radius`, in the ring's shape
    // coordinates (its outer edge, radius + width / 2, being 1).
    static float RingInner(float radius, float width);
};

// UIShapes.h -- the outlines the UI renderer fills, in a rect's own space (y up): rounded rects, the part of
// one a horizontal or vertical fill shows, and the fan of a radial fill. Pure geometry, no GL.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/Rect.h"

class UIShapes {
public:
    using Polygon = std::vector<glm::vec2>;

    // The rounded rect's outline, counter-clockwise; the radius is clamped to half the shorter side and
    // each corner gets `segments` steps (a plain rect for radius 0).
    static Polygon RoundedRect(const Rect& rect, float radius, int segments);
    // The part of the convex `shape` inside the half plane dot(p, normal) <= limit (Sutherland-Hodgman).
    static Polygon ClipHalfPlane(const Polygon& shape, glm::vec2 normal, float limit);
    // What a Horizontal or Vertical fill of `amount` from `origin` shows of `shape` drawn in `rect`.
    static Polygon LinearFill(const Polygon& shape, const Rect& rect, FillMethod method, int origin, float amount);
    // The points of a radial fill: the rect's centre first, then the shape's boundary swept from the
    // origin's side by amount x 360 degrees (clockwise or not), as a triangle fan. Empty for amount 0.
    static Polygon RadialFan(const Polygon& shape, const Rect& rect, int origin, bool clockwise, float amount);
    // Area of a simple polygon (positive when counter-clockwise).
    static float Area(const Polygon& polygon);
};

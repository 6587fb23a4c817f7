// UIShapes.cpp -- rounded outlines, half-plane clips and radial sweeps for the UI renderer.
#include "render/UIShapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Where the ray from `from` along `direction` leaves the convex `shape` (from inside it).
glm::vec2 Exit(const UIShapes::Polygon& shape, glm::vec2 from, glm::vec2 direction) {
    float best = 0.0f;
    for (size_t i = 0; i < shape.size(); ++i) {
        const glm::vec2 a = shape[i], b = shape[(i + 1) % shape.size()];
        const glm::vec2 edge = b - a;
        const float denominator = direction.x * edge.y - direction.y * edge.x;
        if (std::abs(denominator) < 1e-9f) continue;
        const glm::vec2 d = a - from;
        const float t = (d.x * edge.y - d.y * edge.x) / denominator;
        const float u = (d.x * direction.y - d.y * direction.x) / denominator;
        if (t > 0 && u >= -1e-5f && u <= 1 + 1e-5f) best = std::max(best, t);
    }
    return from + direction * best;
}

}  // namespace

UIShapes::Polygon UIShapes::RoundedRect(const Rect& rect, float radius, int segments) {
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(std::abs(rect.width), std::abs(rect.height)));
    if (r <= 0.0f || segments < 1)
        return {{rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()}, {rect.xMax(), rect.yMax()},
                {rect.xMin(), rect.yMax()}};
    Polygon out;
    const glm::vec2 centres[4] = {{rect.xMax() - r, rect.yMin() + r},
                                  {rect.xMax() - r, rect.yMax() - r},
                                  {rect.xMin() + r, rect.yMax() - r},
                                  {rect.xMin() + r, rect.yMin() + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + (kPi / 2) * static_cast<float>(i) / segments;
            out.push_back(centres[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

UIShapes::Polygon UIShapes::ClipHalfPlane(const Polygon& shape, glm::vec2 normal, float limit) {
    Polygon out;
    for (size_t i = 0; i < shape.size(); ++i) {
        const glm::vec2 a = shape[i], b = shape[(i + 1) % shape.size()];
        const float da = glm::dot(a, normal) - limit, db = glm::dot(b, normal) - limit;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

UIShapes::Polygon UIShapes::LinearFill(const Polygon& shape, const Rect& rect, FillMethod method, int origin,
                                       float amount) {
    const bool horizontal = method == FillMethod::Horizontal;
    const float lo = horizontal ? rect.xMin() : rect.yMin();
    const float length = horizontal ? rect.width : rect.height;
    const glm::vec2 axis = horizontal ? glm::vec2(1, 0) : glm::vec2(0, 1);
    // Origin 0 grows from the low edge (left, bottom), 1 from the high edge.
    if (origin == 0) return ClipHalfPlane(shape, axis, lo + length * amount);
    return ClipHalfPlane(shape, -axis, -(lo + length * (1.0f - amount)));
}

UIShapes::Polygon UIShapes::RadialFan(const Polygon& shape, const Rect& rect, int origin, bool clockwise,
                                      float amount) {
    if (amount <= 0.0f || shape.size() < 3) return {};
    const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    const float start = starts[std::clamp(origin, 0, 3)];
    const float sweep = (clockwise ? -2.0f : 2.0f) * kPi * std::min(amount, 1.0f);
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 48))));
    const glm::vec2 centre = rect.center();
    Polygon fan{centre};
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / steps;
        fan.push_back(Exit(shape, centre, {std::cos(a), std::sin(a)}));
    }
    return fan;
}

float UIShapes::Area(const Polygon& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

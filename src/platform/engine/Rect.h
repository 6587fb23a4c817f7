// Rect.h -- an axis-aligned rectangle (position of its lower-left corner and its size), the shape of every
// UI rect, clip and screen area.
#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect FromMinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside; a rect with a negative size contains nothing.
    bool Contains(glm::vec2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    // The overlap of the two rects; zero-sized (at the nearest corner) when they do not meet.
    Rect Intersect(const Rect& other) const {
        const glm::vec2 lo{std::max(xMin(), other.xMin()), std::max(yMin(), other.yMin())};
        const glm::vec2 hi{std::max(lo.x, std::min(xMax(), other.xMax())),
                           std::max(lo.y, std::min(yMax(), other.yMax()))};
        return FromMinMax(lo, hi);
    }

    bool operator==(const Rect&) const = default;
};

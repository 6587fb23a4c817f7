// Bounds.h -- an axis-aligned box in world space: what a collider reports as its extent and what the
// broadphase culls with.
#pragma once

#include <glm/glm.hpp>

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    // True when `point` lies inside or on the box.
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Grows the box to take in `point`.
    void Encapsulate(const glm::vec3& point) {
        const glm::vec3 lo = glm::min(min(), point), hi = glm::max(max(), point);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

// Veil.h -- what a plain rect laid over the whole frame (a modal panel's dimmer) makes of every colour
// under it: rgb x keep + add, the blend of the rect's colour at its alpha. Blending is a weighted mean, and
// this map is affine, so applying it to each colour drawn under the rect (the clear colour, the cluster,
// the UI before it) gives the picture the blended rect would give, without a blended pass over every pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>

struct Veil {
    glm::vec3 add{0.0f};
    float keep = 1.0f;

    // The veil of a rect of colour `rgb` (0..1) at opacity `alpha` (0..1).
    static Veil Of(glm::vec3 rgb, float alpha) { return {rgb * alpha, 1.0f - alpha}; }

    bool none() const { return keep == 1.0f && add == glm::vec3(0.0f); }
    glm::vec3 Apply(glm::vec3 rgb) const { return rgb * keep + add; }
    // One 8-bit channel `channel` (0 red, 1 green, 2 blue) under the veil, rounded to the nearest.
    uint8_t Apply(uint8_t value, int channel) const {
        const float v = static_cast<float>(value) * keep + add[channel] * 255.0f;
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    bool operator==(const Veil&) const = default;
};

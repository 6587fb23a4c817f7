// UIPatchWriter.h -- writes UIShapes patches into an ImGui draw list for the UI program. A corner's shape
// coordinates travel in its texture coordinates, above the atlas's 0..1 range, where the program reads
// them as a distance to the shape's edge instead of sampling a texel; a ring's inner edge rides along in
// whole steps of the v coordinate. The constants here are the program's too (UIDrawBackend builds its
// shader from them), so the two cannot drift apart.
#pragma once

#include <imgui.h>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "render/UIShapes.h"

class UIPatchWriter {
public:
    // Texture u from here on holds a shape coordinate, not an atlas texel.
    static constexpr float kFirstShapeU = 2.0f;
    // A shape coordinate p is stored as kShapeOffset + p; UIShapes keeps |p| within kMaxShapeReach.
    static constexpr float kShapeOffset = 5.0f;
    // v also carries a ring's inner edge: kInnerStride x its step, the edge being step / kInnerSteps.
    static constexpr float kInnerStride = 10.0f;
    static constexpr int kInnerSteps = 255;
    static_assert(kShapeOffset - UIShapes::kMaxShapeReach > kFirstShapeU &&
                      kShapeOffset + UIShapes::kMaxShapeReach < kInnerStride,
                  "an encoded shape coordinate must stay clear of the atlas and of the next inner step");

    // The texture coordinates of a point at `shape` on a shape whose inner edge is at `inner` (0 for a
    // filled shape; any inner edge above 0 is at least one step, so a ring never reads as filled).
    static ImVec2 Encode(glm::vec2 shape, float inner);
    // Draws `patch` in `colour` as a triangle fan, its positions mapped to window pixels by the affine
    // `toWindow` (a 2D matrix in homogeneous coordinates). Patches of fewer than three corners draw nothing.
    static void Write(ImDrawList& list, const UIShapes::Patch& patch, float inner, ImU32 colour,
                      const glm::mat3& toWindow);
    // Draws a shaded quad as two triangles on the atlas's white texel, each corner in `colour` with its
    // alpha scaled by the corner's weight, so the program blends the colour across the quad.
    static void WriteShaded(ImDrawList& list, const UIShapes::ShadedQuad& quad, ImU32 colour,
                            const glm::mat3& toWindow);
};

// UIPatchWriter.cpp -- patch corners into draw-list vertices with their encoded shape coordinates.
#include "render/UIPatchWriter.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>

// For shape (1, -1) and inner 0.5, 127.5 rounds to step 128, giving u = 5 + 1 = 6 and v = 5 - 1 +
// 1280 = 1284. Only v carries the step, so u is the same for filled shapes and rings.
ImVec2 UIPatchWriter::Encode(glm::vec2 shape, float inner) {
    float step = 0.0f;
    if (inner > 0.0f)
        step = std::clamp(std::round(inner * static_cast<float>(kInnerSteps)), 1.0f,
                          static_cast<float>(kInnerSteps));
    return {kShapeOffset + shape.x, kShapeOffset + shape.y + kInnerStride * step};
}

void UIPatchWriter::Write(ImDrawList& list, const UIShapes::Patch& patch, float inner, ImU32 colour,
                          const glm::mat3& toWindow) {
    if (patch.size() < 3) return;
    const int corners = static_cast<int>(patch.size());
    // A fan of n corners has n - 2 triangles, so four corners reserve 6 indices and 4 vertices;
    // the writes below must match these counts exactly.
    list.PrimReserve((corners - 2) * 3, corners);
    // Read only after PrimReserve, which may start a new vertex offset and set the current index
    // back to 0 when 16-bit indices would run out.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    // A filled shape's middle (every corner at the shape's centre) is fully covered: it takes the atlas's
    // white texel, which the program reads without working out a distance, the same coverage of 1.
    const bool middle = inner <= 0.0f && std::all_of(patch.begin(), patch.end(), [](const UIShapes::Point& p) {
                            return p.shape == glm::vec2(0.0f);
                        });
    const ImVec2 white = list._Data->TexUvWhitePixel;
    for (const UIShapes::Point& point : patch) {
        const glm::vec3 at = toWindow * glm::vec3(point.position, 1.0f);
        list.PrimWriteVtx(ImVec2(at.x, at.y), middle ? white : Encode(point.shape, inner), colour);
    }
    // Five corners give (0,1,2), (0,2,3), (0,3,4), which fills the outline correctly only if it is
    // convex and its corners are in order.
    for (int i = 1; i + 1 < corners; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
}

void UIPatchWriter::WriteShaded(ImDrawList& list, const UIShapes::ShadedQuad& quad, ImU32 colour,
                                const glm::mat3& toWindow) {
    list.PrimReserve(6, 4);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    const ImVec2 white = list._Data->TexUvWhitePixel;
    const float alpha = static_cast<float>((colour >> IM_COL32_A_SHIFT) & 0xFF);
    for (const UIShapes::ShadedPoint& point : quad) {
        const glm::vec3 at = toWindow * glm::vec3(point.position, 1.0f);
        // Alpha 200 at weight 0.5 becomes 100; the colour channels stay as they are, so the quad
        // fades out without darkening.
        const auto a = static_cast<ImU32>(std::lround(std::clamp(point.weight, 0.0f, 1.0f) * alpha));
        list.PrimWriteVtx(ImVec2(at.x, at.y), white, (colour & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT));
    }
    // The quad is split along its 0-2 diagonal, so its corners must run around the edge in order.
    for (const int i : {0, 1, 2, 0, 2, 3}) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

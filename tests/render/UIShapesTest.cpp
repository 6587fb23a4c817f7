// UIShapesTest.cpp -- the UI's shape patches: sampled over a grid, the patches cover each point once, and the
// shape coordinates interpolated there put it inside the unit circle exactly where it is inside the rounded
// rect, ring or disc; fills and sweeps keep the share their amounts say, from their origin; a vignette shades
// its border band by the distance to the border and leaves the middle clear.
#include "render/UIShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "render/UIPatchWriter.h"

namespace {

constexpr float kPi = 3.14159265f;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The shape coordinates at `at` if `patch` covers it (the patch as a fan of triangles).
std::optional<glm::vec2> ShapeAt(const UIShapes::Patch& patch, glm::vec2 at) {
    for (size_t i = 1; i + 1 < patch.size(); ++i) {
        const UIShapes::Point &a = patch[0], &b = patch[i], &c = patch[i + 1];
        const float area = Cross(b.position - a.position, c.position - a.position);
        if (std::abs(area) < 1e-9f) continue;
        const float u = Cross(at - a.position, c.position - a.position) / area;
        const float v = Cross(b.position - a.position, at - a.position) / area;
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        return a.shape + (b.shape - a.shape) * u + (c.shape - a.shape) * v;
    }
    return std::nullopt;
}

// What the UI program decides for a pixel at shape coordinates `p` of a shape with inner edge `inner`.
bool Covered(glm::vec2 p, float inner) {
    const float d = glm::length(p);
    return d <= 1.0f && d >= inner;
}

// Distance from `p` outside the rounded rect (negative inside).
float RoundedRectDistance(const Rect& rect, float radius, glm::vec2 p) {
    const glm::vec2 half = rect.size() * 0.5f;
    const glm::vec2 q = glm::abs(p - rect.center()) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

struct RoundedCase {
    const char* name;
    Rect rect;
    float radius;       // as asked
    float drawnRadius;  // after clamping
    float outline;      // 0 for a filled shape
};

TEST(UIShapesTest, PatchesCoverTheRoundedShapeOnceAndNothingElse) {
    const float margin = 1.0f;
    const RoundedCase cases[] = {
        {"panel", {10, 20, 200, 100}, 30, 30, 0},
        {"square corners get the margin", {10, 20, 200, 100}, 0, margin, 0},
        {"stadium", {10, 20, 200, 100}, 500, 50, 0},
        {"outlined panel", {10, 20, 200, 100}, 30, 30, 8},
        {"outlined stadium", {0, 0, 120, 40}, 20, 20, 6},
    };
    for (const RoundedCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIShapes::Ring ring;
        if (c.outline > 0)
            ring = UIShapes::RoundedOutline(c.rect, c.radius, c.outline, margin);
        else
            ring.patches = UIShapes::RoundedRect(c.rect, c.radius, margin, false);
        ASSERT_FALSE(ring.patches.empty());
        int wrong = 0, twice = 0, checked = 0;
        for (float y = c.rect.yMin() - 5; y <= c.rect.yMax() + 5; y += 1.37f) {
            for (float x = c.rect.xMin() - 5; x <= c.rect.xMax() + 5; x += 1.37f) {
                const glm::vec2 at(x, y);
                const float edge = RoundedRectDistance(c.rect, c.drawnRadius, at);
                const bool inside = c.outline > 0 ? std::abs(edge) < 0.5f * c.outline : edge < 0;
                const float slack =
                    c.outline > 0 ? std::abs(std::abs(edge) - 0.5f * c.outline) : std::abs(edge);
                std::optional<glm::vec2> shape;
                for (const UIShapes::Patch& patch : ring.patches) {
                    const auto here = ShapeAt(patch, at);
                    if (here && shape) ++twice;
                    if (here) shape = here;
                }
                if (slack < 0.05f) continue;  // on an edge: either answer is right
                ++checked;
                const bool drawn = shape && Covered(*shape, ring.inner);
                if (drawn != inside) ++wrong;
                if (inside) {
                    EXPECT_TRUE(shape) << x << "," << y;
                }
            }
        }
        EXPECT_GT(checked, 3000);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(twice, 0);  // the grid misses every patch border, so no point lies in two patches
    }
    EXPECT_TRUE(UIShapes::RoundedRect({0, 0, 0, 10}, 3, 1, false).empty());
}

TEST(UIShapesTest, DiscAndRingPatchesMatchTheirCircles) {
    const glm::vec2 centre(3, -2);
    const UIShapes::Patch disc = UIShapes::Disc(centre, 10, 0.5f);
    const float inner = UIShapes::RingInner(8, 4);  // edges at 6 and 10
    EXPECT_NEAR(inner, 0.6f, 1e-6f);
    for (float r : {0.0f, 5.9f, 6.1f, 9.9f, 10.1f}) {
        for (float a = 0; a < 2 * kPi; a += 0.7f) {
            const glm::vec2 at = centre + r * glm::vec2(std::cos(a), std::sin(a));
            const auto shape = ShapeAt(disc, at);
            ASSERT_TRUE(shape) << r;
            EXPECT_EQ(Covered(*shape, 0), r < 10) << r;
            EXPECT_EQ(Covered(*shape, inner), r > 6 && r < 10) << r;
        }
    }
    EXPECT_TRUE(UIShapes::Disc(centre, 0, 1).empty());
    EXPECT_FLOAT_EQ(UIShapes::RingInner(1, 4), 0.0f);  // wider than its radius: no hole left
}

struct LinearCase {
    FillMethod method;
    int origin;
    float amount;
    glm::vec2 inside, outside;  // a point that must be kept and one that must not
};

TEST(UIShapesTest, LinearFillsKeepTheirShareFromTheirOrigin) {
    const Rect rect{10, 20, 200, 100};
    const LinearCase cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {20, 70}, {100, 70}},
        {FillMethod::Horizontal, 1, 0.25f, {200, 70}, {100, 70}},
        {FillMethod::Vertical, 0, 0.4f, {110, 25}, {110, 100}},
        {FillMethod::Vertical, 1, 0.4f, {110, 115}, {110, 40}},
    };
    const UIShapes::Patch whole = {
        {{10, 20}, {0, 0}}, {{210, 20}, {1, 0}}, {{210, 120}, {1, 1}}, {{10, 120}, {0, 1}}};
    for (const LinearCase& c : cases) {
        const UIShapes::Patch part =
            UIShapes::Clip(whole, UIShapes::LinearFill(rect, c.method, c.origin, c.amount));
        EXPECT_TRUE(ShapeAt(part, c.inside)) << c.origin;
        EXPECT_FALSE(ShapeAt(part, c.outside)) << c.origin;
        // The cut interpolates the shape coordinates: at the kept point they are what the whole gives.
        const glm::vec2 expected = *ShapeAt(whole, c.inside), got = *ShapeAt(part, c.inside);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
    }
    EXPECT_LT(UIShapes::Clip(whole, UIShapes::LinearFill(rect, FillMethod::Horizontal, 0, 0.0f)).size(), 3u);
}

TEST(UIShapesTest, SweepsKeepTheAnglesTheyTurnThrough) {
    const glm::vec2 centre(50, 50);
    struct Sweep {
        int origin;
        bool clockwise;
        float amount;
    };
    const Sweep sweeps[] = {
        {0, true, 0.1f}, {0, false, 0.1f}, {2, true, 0.3f}, {1, false, 0.6f}, {3, true, 1.0f}};
    for (const Sweep& s : sweeps) {
        const float start = UIShapes::RadialStart(s.origin);
        const float turn = UIShapes::RadialSweep(s.clockwise, s.amount);
        const auto wedges = UIShapes::Sweep(centre, start, turn);
        ASSERT_FALSE(wedges.empty());
        EXPECT_LE(wedges.size(), 4u);
        for (int k = 1; k < 200; ++k) {
            // Walk round from the start in the sweep's direction: kept while still within the turn.
            const float along = 2 * kPi * static_cast<float>(k) / 200.0f;
            if (std::abs(along - std::abs(turn)) < 0.02f) continue;
            const float a = start + (s.clockwise ? -along : along);
            const glm::vec2 at = centre + 30.0f * glm::vec2(std::cos(a), std::sin(a));
            bool kept = false;
            for (const UIShapes::Wedge& w : wedges)
                kept |= glm::dot(at, w[0].normal) <= w[0].limit && glm::dot(at, w[1].normal) <= w[1].limit;
            EXPECT_EQ(kept, along < std::abs(turn)) << s.origin << s.clockwise << s.amount << " at " << along;
        }
    }
    EXPECT_TRUE(UIShapes::Sweep(centre, 0, UIShapes::RadialSweep(true, 0.0f)).empty());
}

// The UI program's decoding of a vertex's texture coordinates, as its fragment shader does it.
void Decode(ImVec2 uv, glm::vec2& shape, float& inner) {
    const float step = std::floor(uv.y / UIPatchWriter::kInnerStride);
    shape = glm::vec2(uv.x, uv.y - UIPatchWriter::kInnerStride * step) - UIPatchWriter::kShapeOffset;
    inner = step / static_cast<float>(UIPatchWriter::kInnerSteps);
}

TEST(UIShapesTest, EncodedShapeCoordinatesDecodeAsTheProgramReadsThem) {
    const float reach = UIShapes::kMaxShapeReach;
    for (glm::vec2 p :
         {glm::vec2(0), glm::vec2(reach, -reach), glm::vec2(-reach, reach), glm::vec2(0.3f, 1.0f)}) {
        for (float inner : {0.0f, 0.001f, 0.6f, 1.0f}) {
            const ImVec2 uv = UIPatchWriter::Encode(p, inner);
            EXPECT_GE(uv.x, UIPatchWriter::kFirstShapeU);  // never read as an atlas texel
            glm::vec2 shape;
            float decoded = 0;
            Decode(uv, shape, decoded);
            EXPECT_NEAR(shape.x, p.x, 1e-3f);
            EXPECT_NEAR(shape.y, p.y, 1e-3f);
            const float expected = inner > 0.0f ? std::max(inner, 1.0f / UIPatchWriter::kInnerSteps) : 0.0f;
            EXPECT_NEAR(decoded, expected, 0.51f / UIPatchWriter::kInnerSteps);
        }
    }
}

TEST(UIShapesTest, WriterPlacesAPatchAsAFanThroughItsMatrix) {
    ImGui::CreateContext();
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(100, 100));
    list.PushTextureID(ImTextureID{});
    const UIShapes::Patch patch = UIShapes::Disc({1, 2}, 1, 0);
    const glm::mat3 window(2, 0, 0, 0, -2, 0, 10, 50, 1);  // twice the size, y flipped, moved
    UIPatchWriter::Write(list, patch, 0.5f, IM_COL32(1, 2, 3, 4), window);
    ASSERT_EQ(list.VtxBuffer.Size, 4);
    ASSERT_EQ(list.IdxBuffer.Size, 6);
    EXPECT_FLOAT_EQ(list.VtxBuffer[0].pos.x, 10 + 2 * 0.0f);  // (0, 1) corner
    EXPECT_FLOAT_EQ(list.VtxBuffer[0].pos.y, 50 - 2 * 1.0f);
    EXPECT_EQ(list.VtxBuffer[2].col, IM_COL32(1, 2, 3, 4));
    glm::vec2 shape;
    float inner = 0;
    Decode(list.VtxBuffer[2].uv, shape, inner);
    EXPECT_NEAR(shape.x, 1, 1e-4f);
    EXPECT_NEAR(inner, 0.5f, 0.51f / UIPatchWriter::kInnerSteps);
    UIPatchWriter::Write(list, {patch[0], patch[1]}, 0, 0, window);  // too few corners: nothing
    EXPECT_EQ(list.IdxBuffer.Size, 6);
    ImGui::DestroyContext();
}

// The weight the quads give `at` (drawn as the writer does, triangles 0-1-2 and 0-2-3), and how many of
// them cover it.
int ShadedAt(const std::vector<UIShapes::ShadedQuad>& quads, glm::vec2 at, float& weight) {
    int covering = 0;
    for (const UIShapes::ShadedQuad& q : quads) {
        for (const auto& [i, j] : {std::pair{1, 2}, std::pair{2, 3}}) {
            const UIShapes::ShadedPoint &a = q[0], &b = q[i], &c = q[j];
            const float area = Cross(b.position - a.position, c.position - a.position);
            if (std::abs(area) < 1e-9f) continue;
            const float u = Cross(at - a.position, c.position - a.position) / area;
            const float v = Cross(b.position - a.position, at - a.position) / area;
            if (u < 0 || v < 0 || u + v >= 1) continue;  // half-open, so a shared edge counts once
            weight = a.weight + (b.weight - a.weight) * u + (c.weight - a.weight) * v;
            ++covering;
        }
    }
    return covering;
}

TEST(UIShapesTest, AVignetteShadesItsBorderBandAndLeavesTheMiddleClear) {
    const Rect rect{10, 20, 300, 500};
    const float depth = 60;
    const auto quads = UIShapes::Vignette(rect, depth);
    ASSERT_FALSE(quads.empty());
    float strongest = 0;
    for (float x = 10.5f; x < 310; x += 3.7f) {
        for (float y = 20.5f; y < 520; y += 4.1f) {
            // The distance to the nearest border, and the weight the band should have there: quick near the
            // border, then a soft tail to nothing at the band's inner edge.
            const float s = std::min({x - 10, 310 - x, y - 20, 520 - y});
            const float expected = s < 0.35f * depth ? 1.0f - 0.6f * s / (0.35f * depth)
                                   : s < depth       ? 0.4f * (depth - s) / (0.65f * depth)
                                                     : 0.0f;
            float weight = 0;
            const int covering = ShadedAt(quads, {x, y}, weight);
            if (s > depth + 0.01f) {
                EXPECT_EQ(covering, 0) << "the middle is clear at " << x << "," << y;
                continue;
            }
            if (std::abs(s - depth) < 0.01f) continue;
            ASSERT_EQ(covering, 1) << "the band is drawn once at " << x << "," << y;
            EXPECT_NEAR(weight, expected, 1e-3f) << x << "," << y;
            strongest = std::max(strongest, weight);
        }
    }
    EXPECT_GT(strongest, 0.98f);
    // A depth past half the shorter side meets in the middle; no depth or no rect draws nothing.
    float weight = 0;
    EXPECT_EQ(ShadedAt(UIShapes::Vignette({0, 0, 100, 40}, 500), {50, 20.5f}, weight), 1);
    EXPECT_NEAR(weight, 0.0f, 0.02f);
    EXPECT_TRUE(UIShapes::Vignette(rect, 0).empty());
    EXPECT_TRUE(UIShapes::Vignette({0, 0, 0, 100}, 10).empty());
}

TEST(UIShapesTest, ShadedQuadsCarryTheirWeightInTheVertexAlpha) {
    ImGui::CreateContext();
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(100, 100));
    list.PushTextureID(ImTextureID{});
    const UIShapes::ShadedQuad quad{UIShapes::ShadedPoint{{0, 0}, 1.0f}, UIShapes::ShadedPoint{{4, 0}, 1.0f},
                                    UIShapes::ShadedPoint{{4, 2}, 0.5f}, UIShapes::ShadedPoint{{0, 2}, 0.0f}};
    const glm::mat3 window(1, 0, 0, 0, -1, 0, 0, 10, 1);
    UIPatchWriter::WriteShaded(list, quad, IM_COL32(255, 40, 40, 200), window);
    ASSERT_EQ(list.VtxBuffer.Size, 4);
    ASSERT_EQ(list.IdxBuffer.Size, 6);
    EXPECT_EQ(list.VtxBuffer[0].col, IM_COL32(255, 40, 40, 200));
    EXPECT_EQ(list.VtxBuffer[2].col, IM_COL32(255, 40, 40, 100));
    EXPECT_EQ(list.VtxBuffer[3].col, IM_COL32(255, 40, 40, 0));
    EXPECT_FLOAT_EQ(list.VtxBuffer[2].pos.y, 8.0f);
    // Atlas coordinates, never shape coordinates: the program takes the colour as it is.
    EXPECT_LT(list.VtxBuffer[1].uv.x, UIPatchWriter::kFirstShapeU);
    ImGui::DestroyContext();
}

}  // namespace

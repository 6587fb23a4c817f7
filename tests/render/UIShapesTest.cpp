// UIShapesTest.cpp -- the outlines the UI renderer fills: rounded rects, linear fills and radial sweeps
// cover the areas their amounts say, from the side their origin says.
#include "render/UIShapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Rect kRect{10, 20, 200, 100};

TEST(UIShapesTest, RoundedRectAreaLosesTheCornersAndClampsTheRadius) {
    const float r = 30.0f;
    const float expected = kRect.width * kRect.height - (4.0f - 3.14159265f) * r * r;
    EXPECT_NEAR(UIShapes::Area(UIShapes::RoundedRect(kRect, r, 16)), expected, expected * 0.002f);
    EXPECT_FLOAT_EQ(UIShapes::Area(UIShapes::RoundedRect(kRect, 0, 16)), kRect.width * kRect.height);
    // A radius beyond half the short side makes a stadium, not a self-crossing outline.
    const float stadium = (kRect.width - kRect.height) * kRect.height + 3.14159265f * 50.0f * 50.0f;
    EXPECT_NEAR(UIShapes::Area(UIShapes::RoundedRect(kRect, 500, 32)), stadium, stadium * 0.002f);
}

struct LinearCase {
    FillMethod method;
    int origin;
    float amount;
    glm::vec2 inside, outside;  // a point that must be covered and one that must not
};

TEST(UIShapesTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    const LinearCase cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {20, 70}, {100, 70}},
        {FillMethod::Horizontal, 1, 0.25f, {200, 70}, {100, 70}},
        {FillMethod::Vertical, 0, 0.4f, {110, 25}, {110, 100}},
        {FillMethod::Vertical, 1, 0.4f, {110, 115}, {110, 40}},
    };
    const auto shape = UIShapes::RoundedRect(kRect, 0, 1);
    for (const LinearCase& c : cases) {
        const auto part = UIShapes::LinearFill(shape, kRect, c.method, c.origin, c.amount);
        EXPECT_NEAR(UIShapes::Area(part), c.amount * kRect.width * kRect.height, 1e-2f);
        // Covered points lie on the inner side of every edge of the convex, counter-clockwise part.
        const auto covers = [&](glm::vec2 p) {
            for (size_t i = 0; i < part.size(); ++i) {
                const glm::vec2 a = part[i], b = part[(i + 1) % part.size()];
                if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
            }
            return true;
        };
        EXPECT_TRUE(covers(c.inside)) << c.origin;
        EXPECT_FALSE(covers(c.outside)) << c.origin;
    }
    EXPECT_TRUE(UIShapes::LinearFill(shape, kRect, FillMethod::Horizontal, 0, 0.0f).size() < 3 ||
                UIShapes::Area(UIShapes::LinearFill(shape, kRect, FillMethod::Horizontal, 0, 0.0f)) < 1e-3f);
}

// The fan's area, summed over its triangles (it need not be convex past half a turn).
float FanArea(const UIShapes::Polygon& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        area += std::abs(UIShapes::Area({fan[0], fan[i], fan[i + 1]}));
    return area;
}

TEST(UIShapesTest, RadialFillSweepsItsShareFromItsOriginInItsDirection) {
    const Rect square{0, 0, 100, 100};
    const auto shape = UIShapes::RoundedRect(square, 0, 1);
    // The sweep goes by angle: on a square, eighths from an edge centre cover eighths of the area.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f})
        EXPECT_NEAR(FanArea(UIShapes::RadialFan(shape, square, 0, true, amount)), amount * 10000.0f, 30.0f)
            << amount;
    EXPECT_TRUE(UIShapes::RadialFan(shape, square, 0, true, 0.0f).empty());

    struct Sweep {
        int origin;
        bool clockwise;
        glm::vec2 firstEdge;  // where the sweep starts on the square's boundary
        float secondX;        // the next point moves to this side of the first
    };
    const Sweep sweeps[] = {{0, true, {50, 0}, -1}, {0, false, {50, 0}, 1}, {2, true, {50, 100}, 1}};
    for (const Sweep& s : sweeps) {
        const auto fan = UIShapes::RadialFan(shape, square, s.origin, s.clockwise, 0.1f);
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(fan[1].x, s.firstEdge.x, 1e-3f);
        EXPECT_NEAR(fan[1].y, s.firstEdge.y, 1e-3f);
        EXPECT_GT((fan[2].x - fan[1].x) * s.secondX, 0.0f) << s.origin << s.clockwise;
    }
}

}  // namespace

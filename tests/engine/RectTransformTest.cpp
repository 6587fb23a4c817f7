// Rect layout: anchors, pivot, position and size against the canvas's scaling, parents' rects and their
// scale and rotation, and hit tests on rotated rects.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "common/UIFixture.h"
#include "platform/engine/Layers.h"

namespace {

// Checks where UI rects land on the screen, with x and y naming the lower-left corner and y
// growing upwards. A table drives the basic layout test, which sets the screen and the canvas
// match before building each rect under the fixture's root. The other tests build small trees by
// hand and compare them with numbers worked out for a 1080 x 1920 screen, unless they resize it.
// Rect comparisons allow a thousandth of a pixel per field, since scaling and rotation leave float
// rounding behind.
void ExpectRectNear(const Rect& actual, const Rect& expected, const std::string& label) {
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kTol) << label;
    EXPECT_NEAR(actual.y, expected.y, kTol) << label;
    EXPECT_NEAR(actual.width, expected.width, kTol) << label;
    EXPECT_NEAR(actual.height, expected.height, kTol) << label;
}

struct LayoutCase {
    const char* label;
    glm::ivec2 screen;
    // 0 scales the canvas by the width ratio alone, 1 by the height ratio alone, and values
    // between blend the two.
    float match;
    // Position and sizeDelta are in canvas units, so the canvas scale multiplies them on the way
    // to pixels. Where the anchors are apart, sizeDelta is added to the span between them instead
    // of being the size itself.
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // screen pixels
};

// 1.21875, so the 100-unit square in that case comes out 121.875 px wide.
const float kHeightScale = 2340.0f / 1920.0f;          // a 1080 x 2340 screen matched by height
// The width ratio is 4/3 and the height ratio 1. Half and half is their geometric mean, about
// 1.155, not the arithmetic 1.167.
const float kHalfMatchScale = std::sqrt(4.0f / 3.0f);  // 1440 x 1920 matched half and half

// Two rows traced: with margins, the anchors span 1080 x 1920 and sizeDelta takes off 40 and 60,
// leaving 1040 x 1860, which the centred pivot insets by 20 and 30. The top strip hangs by its
// upper edge 5 below 1920, so it runs from 1915 down to 1715.
const LayoutCase kLayoutCases[] = {
    {"centred at the reference size",
     {1080, 1920},
     0,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {490, 910, 100, 100}},
    {"lower-left corner", {1080, 1920}, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
    {"inset from the top-right corner",
     {1080, 1920},
     0,
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 100},
     {970, 1810, 100, 100}},
    {"stretched with margins",
     {1080, 1920},
     0,
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-40, -60},
     {20, 30, 1040, 1860}},
    {"top strip stretched across",
     {1080, 1920},
     0,
     {0, 1},
     {1, 1},
     {.5f, 1},
     {0, -5},
     {0, 200},
     {0, 1715, 1080, 200}},
    {"pivot at the upper-left corner",
     {1080, 1920},
     0,
     {.5f, .5f},
     {.5f, .5f},
     {0, 1},
     {0, 0},
     {100, 40},
     {540, 920, 100, 40}},
    {"half-size screen",
     {540, 960},
     0,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {245, 455, 50, 50}},
    {"taller screen keeps the width: the top edge moves up",
     {1080, 2340},
     0,
     {.5f, 1},
     {.5f, 1},
     {.5f, 1},
     {0, 0},
     {100, 100},
     {490, 2240, 100, 100}},
    {"taller screen matched by height scales up",
     {1080, 2340},
     1,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {540 - 50 * kHeightScale, 1170 - 50 * kHeightScale, 100 * kHeightScale, 100 * kHeightScale}},
    {"wider screen, half matched, bottom strip stretched",
     {1440, 1920},
     0.5f,
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 10},
     {0, 100},
     {0, 10 * kHalfMatchScale, 1440, 100 * kHalfMatchScale}},
};

class RectTransformTest : public UIFixture {};

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotSizeAndCanvasScaling) {
    for (const LayoutCase& c : kLayoutCases) {
        Screen::SetSize(c.screen.x, c.screen.y);
        canvas->SetMatchWidthOrHeight(c.match);
        // Rects from earlier rows stay under the root, but each new one is laid out against the
        // root's rect and not against its siblings.
        RectTransform* rt = RectTransform::Create(c.label, root());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRectNear(rt->screenRect(), c.expected, c.label);
        // The canvas covers the screen whatever its size.
        ExpectRectNear(canvas->GetComponent<RectTransform>()->screenRect(),
                       {0, 0, float(c.screen.x), float(c.screen.y)}, c.label);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectIncludingItsScaleAndRotation) {
    RectTransform* parent = RectTransform::Create("parent", root());
    parent->SetSizeDelta({400, 200});
    // The centre moves to (540 + 100, 960), so the rect starts at 640 - 200 = 440 and 960 - 100 =
    // 860.
    parent->SetAnchoredPosition({100, 0});
    RectTransform* child = RectTransform::Create("child", &parent->transform());
    child->SetAnchors({0, 0}, {1, 1});
    // Stretched over the parent and 20 smaller on each axis, which leaves a margin of 10 on each
    // side.
    child->SetSizeDelta({-20, -20});
    RectTransform* corner = RectTransform::Create("corner", &child->transform());
    corner->SetAnchors({1, 1}, {1, 1});
    // With anchor and pivot both at the upper right, the corner's own top-right point sits on the
    // child's, at (830, 1050). Taking off 50 gives (780, 1000).
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 50});

    ExpectRectNear(parent->screenRect(), {440, 860, 400, 200}, "parent");
    ExpectRectNear(child->screenRect(), {450, 870, 380, 180}, "child inset by 10");
    ExpectRectNear(corner->screenRect(), {780, 1000, 50, 50}, "in the child's top-right corner");

    parent->transform().SetLocalScale({2, 2, 1});  // about the parent's pivot at (640, 960)
    ExpectRectNear(parent->screenRect(), {240, 760, 800, 400}, "scaled parent");
    // The margin of 10 is scaled with everything else: 240 + 20 = 260 and 800 - 40 = 760.
    ExpectRectNear(child->screenRect(), {260, 780, 760, 360}, "child of a scaled parent");

    // The scale goes back to one first, so that the next numbers show the rotation alone.
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    // screenRect gives the upright box around the turned rect, so 400 x 200 becomes 200 x 400
    // about the same pivot (640, 960).
    ExpectRectNear(parent->screenRect(), {540, 760, 200, 400}, "quarter-turned parent");

    // Half-size screen: the same layout at half the pixels.
    parent->transform().SetLocalEulerAngles({0, 0, 0});
    // Nothing in the tree is touched after the resize, so the rects have to follow the screen's
    // new size by themselves.
    Screen::SetSize(540, 960);
    ExpectRectNear(corner->screenRect(), {390, 500, 25, 25}, "corner on a half-size screen");
}

TEST_F(RectTransformTest, HitTestsFollowRotationNotTheBoundingBox) {
    RectTransform* square = RectTransform::Create("square", root());
    square->SetSizeDelta({100, 100});
    square->transform().SetLocalEulerAngles({0, 0, 45});  // a diamond reaching 70.7 px along each axis
    // Inside the diamond the two distances from the centre add up to at most 70.7. Here they give
    // 65, while the next point gives 45 + 45 = 90 although it lies within the bounding box.
    EXPECT_TRUE(square->ContainsScreenPoint({540 + 65, 960})) << "inside the diamond, outside the square";
    EXPECT_FALSE(square->ContainsScreenPoint({540 + 45, 960 + 45}))
        << "inside the square, outside the diamond";

    // A zero scale cannot be inverted to bring a screen point into the rect's space, so even the
    // pivot itself must miss.
    square->transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(square->ContainsScreenPoint({540, 960})) << "a rect scaled to nothing holds no point";
}

TEST_F(RectTransformTest, SetCanvasPositionPlacesThePivotThroughAScaledParent) {
    RectTransform* parent = RectTransform::Create("parent", root());
    parent->SetSizeDelta({400, 400});
    parent->transform().SetLocalScale({2, 2, 1});
    RectTransform* child = RectTransform::Create("child", &parent->transform());
    // A starting offset other than zero shows that SetCanvasPosition replaces the position and
    // does not add to it.
    child->SetAnchoredPosition({10, 10});

    child->SetCanvasPosition({100, 200});
    const glm::vec2 placed = child->canvasPosition();
    EXPECT_NEAR(placed.x, 100, 1e-3f);
    EXPECT_NEAR(placed.y, 200, 1e-3f);
    // The parent doubles its children's offsets, so the offset from the anchor is half the canvas offset.
    EXPECT_NEAR(child->anchoredPosition().x, (100 - 540) / 2.0f, 1e-3f);
    // Traced: the anchor lies at the parent's centre (540, 960), so the canvas offset is (-440,
    // -760) and the anchored position (-220, -380).
    EXPECT_NEAR(child->anchoredPosition().y, (200 - 960) / 2.0f, 1e-3f);
}

TEST_F(RectTransformTest, ATreeWithoutACanvasLaysOutInTheReferenceRectAtScaleOne) {
    // The screen is halved on purpose: under a canvas this rect would come out as 245, 455, 50,
    // 50, while without one it keeps the reference numbers.
    Screen::SetSize(540, 960);
    RectTransform* loose = RectTransform::Create("loose");
    loose->SetSizeDelta({100, 100});
    EXPECT_EQ(loose->rootCanvas(), nullptr);
    EXPECT_FLOAT_EQ(loose->scaleFactor(), 1.0f);
    ExpectRectNear(loose->screenRect(), {490, 910, 100, 100}, "no canvas");
}

TEST_F(RectTransformTest, UIObjectsJoinTheUILayerUnlessABuilderChoseOne) {
    EXPECT_EQ(RectTransform::Create("made", root())->gameObject()->layer, Layers::kUI);

    GameObject* plain = GameObject::Create("plain", root());
    // Adding the component by hand has to set the layer just as RectTransform::Create does.
    plain->AddComponent<RectTransform>();
    EXPECT_EQ(plain->layer, Layers::kUI);

    GameObject* chosen = GameObject::Create("chosen", root());
    // The layer is chosen before the component is added, since adding it is what moves an object
    // to the UI layer.
    chosen->layer = 8;
    chosen->AddComponent<RectTransform>();
    EXPECT_EQ(chosen->layer, 8);
}

}  // namespace

// The UI test: whether an element on the "UI" layer lies under the pointer.
#include "level/UITest.h"

#include <gtest/gtest.h>

#include "common/UIFixture.h"
#include "platform/engine/Layers.h"

namespace {

// over is the answer expected from IsPointerOverUIElement for this pointer and element.
struct PointerCase {
    const char* name;
    glm::vec2 pointer;
    int layer;  // of the element at (0, 0, 200, 200)
    bool catchesRays;
    bool over;
};

class UITestTest : public UIFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(UITestTest, IsTrueOnlyOverAnElementOnTheUILayer) {
    const PointerCase& c = GetParam();
    auto* test = GameObject::Create("uiTest")->AddComponent<UITest>();
    Image* element = MakeImage("element", root(), 0, 0, 200, 200);
    element->gameObject()->layer = c.layer;
    element->SetRaycastTarget(c.catchesRays);
    // The frame has to come before both checks: it moves the pointer and lets the component look
    // up its layer. The button stays up, so hovering alone must be enough.
    Frame(c.pointer, false);
    EXPECT_EQ(test->UILayer, Layers::kUI) << "looked up by name at start";
    EXPECT_EQ(test->IsPointerOverUIElement(), c.over);
}

// Each false case changes one thing from the first: the pointer at x 300, beyond the element's 200
// width, the layer, or whether the element catches rays.
INSTANTIATE_TEST_SUITE_P(
    Pointers, UITestTest,
    ::testing::Values(PointerCase{"OverAnElement", {100, 100}, Layers::kUI, true, true},
                      PointerCase{"BesideIt", {300, 100}, Layers::kUI, true, false},
                      PointerCase{"OverAnElementOnAnotherLayer", {100, 100}, 8, true, false},
                      PointerCase{"OverAnElementThatLetsRaysThrough", {100, 100}, Layers::kUI, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

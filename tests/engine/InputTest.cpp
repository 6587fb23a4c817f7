// The input model as one frame sees it: movement axes per frame, the press frame of a new touch, and a
// press and release that both fall between two frames, and a second tap in the same gap kept for the next
// frame.
#include "platform/engine/Input.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void Frame() { engine.Frame(1.0f / 60.0f); }
    Engine engine;
    InputState& input = engine.input();
};

TEST_F(InputTest, AxesMeasureThisFramesMovementInUnitsAndANewTouchStartsStill) {
    input.SetAxisPixelsPerUnit(20.0f);
    input.SetPointer({100, 100}, false);
    Frame();
    // The finger lands far from where the pointer last was: no movement on its first frame.
    input.SetPointer({500, 300}, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    input.SetPointerPosition({540, 290});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement, no axis";
    EXPECT_EQ(Input::GetAxis("Wheel"), 0.0f);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesReadAsOneHeldFrame) {
    input.SetPointerHeld(true);
    input.SetPointerHeld(false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TwoTapsBetweenTwoFramesAreTwoTapsWhereTheyLanded) {
    input.SetPointer({10, 10}, true);
    input.SetPointer({10, 10}, false);
    input.SetPointer({300, 200}, true);
    input.SetPointerPosition({310, 200});
    input.SetPointer({310, 200}, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 10)) << "the first tap is read where it landed";
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0)) << "the second tap is not lost";
    EXPECT_EQ(Input::mousePosition(), glm::vec2(310, 200));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::GetMouseButton(0));
}

TEST_F(InputTest, AHeldPressAfterATapWaitsAndReleasesOnItsOwnFrame) {
    input.SetPointerHeld(true);
    input.SetPointerHeld(false);
    input.SetPointerHeld(true);  // a drag begins in the same gap
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    input.SetPointerHeld(false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace

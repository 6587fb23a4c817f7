// The input model as one frame sees it: movement axes per frame, the press frame of a new touch, and a
// press and release that both fall between two frames.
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

}  // namespace

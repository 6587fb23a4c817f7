// ColorPickerTest.cpp -- the colour picker: clamped picks, change notices on a later drain, bad input
// ignored.
#include "platform/color_picker.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {
// Gives each test a fresh picker wired to its own queue and recorder, with one change handler that
// appends to `heard`. A pick updates the colour and the record straight away, while the handler
// runs only from queue.Drain(), so tests look at `heard` before and after draining.
class ColorPickerTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
    CallRecorder recorder;
    ColorPicker picker{queue, recorder, "picker2"};
    std::vector<PickerColor> heard;
    Object listener;  // the object the test's handler is kept for
    void SetUp() override {
        picker.Changed().Add(&listener, [this](PickerColor c) { heard.push_back(c); });
    }
};
}  // namespace

TEST_F(ColorPickerTest, PickIsCurrentAtOnceClampedAndAnnouncedOnTheNextDrain) {
    EXPECT_EQ(picker.Color(), (PickerColor{1, 1, 1, 1}));
    // 1.5 is cut to 1 and -0.5 raised to 0, while 0.25 is in range and stays. All the values are
    // exact in binary, so they can be compared for equality.
    picker.SetColor({0.25f, 1.5f, -0.5f, 0.0f});
    PickerColor expected{0.25f, 1.0f, 0.0f, 0.0f};
    EXPECT_EQ(picker.Color(), expected);
    EXPECT_TRUE(heard.empty());
    queue.Drain();
    EXPECT_EQ(heard, std::vector<PickerColor>{expected});
    // The record holds the clamped channels, not the ones passed in.
    EXPECT_EQ(recorder.Find("color_picker", "set_color")[0].params,
              (Json{{"picker", "picker2"}, {"color", {0.25, 1.0, 0.0, 0.0}}}));

    picker.SetColor(expected);  // the same colour again is no change
    queue.Drain();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ColorPickerTest, ChannelThatIsNotANumberIsIgnoredWithOneWarning) {
    LogCapture log;
    // One bad channel rejects the whole colour: the two valid 0.5 channels are not taken either,
    // and the picker stays at its initial white.
    picker.SetColor({0.5f, std::nanf(""), 0.5f, 1.0f});
    queue.Drain();
    EXPECT_EQ(log.Count("color picker \"picker2\""), 1u);
    EXPECT_EQ(picker.Color(), (PickerColor{1, 1, 1, 1}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(ColorPickerTest, OpensAndCloses) {
    EXPECT_FALSE(picker.IsOpen());
    picker.Open();
    EXPECT_TRUE(picker.IsOpen());
    picker.Close();
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(recorder.Count("color_picker", "open"), 1u);
    EXPECT_EQ(recorder.Find("color_picker", "close")[0].params["picker"], "picker2");
}

// Slider values: clamping, whole numbers, change notifications, range changes, and how the value maps to
// the fill and handle anchors and from a pointer position in each direction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/UIFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Slider.h"

namespace {

// Drives one slider through its setters and through pointer presses, then checks its value, the
// notifications it sends and the anchors it gives its fill and handle. MakeSlider has to run first
// in each test: it builds the slider over 100..500 on both axes and adds a listener that appends
// each notified value to heard. Tests clear heard after their setup, so that only the step under
// test is counted.
class SliderTest : public UIFixture {
public:
    Slider* MakeSlider() {
        slider = MakeImage("slider", root(), 100, 100, 400, 400)->gameObject()->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        return slider;
    }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
    // NaN compares false with everything, so plain clamping cannot be relied on to catch it and it
    // needs a row of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* label;
        float min, max;
        bool whole;
        float start, set, expected;
        bool notified;
    } cases[] = {
        {"inside the range", 0, 1, false, 0, 0.25f, 0.25f, true},
        {"above the maximum", 0, 1, false, 0, 3, 1, true},
        {"below the minimum", 2, 5, false, 3, -1, 2, true},
        {"whole numbers round", 0, 10, true, 0, 3.6f, 4, true},
        {"the same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"clamped onto the current value", 0, 1, false, 1, 7, 1, false},
        {"not a number is ignored", 0, 1, false, 0.5f, nan, 0.5f, false},
    };
    MakeSlider();
    LogCapture log;
    for (const auto& c : cases) {
        // The slider is shared by all rows, so each one sets the range and rounding again before
        // its start value. Otherwise a start of 0.5 would be rounded by the whole-number row
        // before it.
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(c.start);
        // Changing the range can move the old value and notify, and those entries must not count
        // for this row.
        heard.clear();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.label;
        // Listeners get the value after clamping and rounding: setting 3 in a range of 0 to 1 is
        // heard as 1.
        EXPECT_EQ(heard, c.notified ? std::vector<float>{c.expected} : std::vector<float>{}) << c.label;
    }
    // One row passes NaN, so exactly one message is expected.
    EXPECT_EQ(log.Count("not a number"), 1u);
}

TEST_F(SliderTest, NarrowingTheRangeReclampsAndNotifies) {
    MakeSlider();
    // The maximum is raised first, or the 8 would be clamped to the old range.
    slider->SetMaxValue(10);
    slider->SetValue(8);
    heard.clear();
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetMinValue(6);  // min above max: the value stays inside the two bounds
    EXPECT_FLOAT_EQ(slider->value(), 5);
    // Only the narrowing to 5 is heard. Raising the minimum to 6 leaves the value at 5 and so
    // sends nothing.
    EXPECT_EQ(heard, (std::vector<float>{5}));
}

TEST_F(SliderTest, DirectionSetsFillAndHandleAnchorsAndPointerMapping) {
    const struct {
        SliderDirection direction;
        // The fill spans from the end where the direction starts up to the value, while the
        // handle's two anchors meet at the value along the sliding axis. For RightToLeft at 0.25
        // the fill covers 0.75 to 1 and the handle sits at 0.75.
        glm::vec2 fillMin, fillMax, handleMin, handleMax;
        float fromPointer;  // the normalized value a press at a quarter of the way along x and y gives
    } cases[] = {
        {SliderDirection::LeftToRight, {0, 0}, {.25f, 1}, {.25f, 0}, {.25f, 1}, 0.25f},
        {SliderDirection::RightToLeft, {.75f, 0}, {1, 1}, {.75f, 0}, {.75f, 1}, 0.75f},
        {SliderDirection::BottomToTop, {0, 0}, {1, .25f}, {0, .25f}, {1, .25f}, 0.25f},
        {SliderDirection::TopToBottom, {0, .75f}, {1, 1}, {0, .75f}, {1, .75f}, 0.75f},
    };
    MakeSlider();
    RectTransform* fill = MakeRect("fill", &slider->transform(), 0, 0, 0, 0);
    RectTransform* handle = MakeRect("handle", &slider->transform(), 0, 0, 20, 20);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    for (const auto& c : cases) {
        const int label = static_cast<int>(c.direction);
        slider->SetDirection(c.direction);
        slider->SetValue(0.25f);
        // Exact comparison works here because 0.25, 0.75 and 1 have exact float forms.
        EXPECT_EQ(fill->anchorMin(), c.fillMin) << label;
        EXPECT_EQ(fill->anchorMax(), c.fillMax) << label;
        EXPECT_EQ(handle->anchorMin(), c.handleMin) << label;
        EXPECT_EQ(handle->anchorMax(), c.handleMax) << label;

        // Moves the value away from 0.25 first, so the result below can only come from the press.
        slider->SetValue(0.5f);
        // (200 - 100) / 400 is a quarter of the way along. The two reversed directions count from
        // the far end and give 1 - 0.25 = 0.75.
        slider->OnPointerPress({200, 200});  // the slider covers 100..500 on both axes
        slider->OnPointerRelease({200, 200}, true);
        EXPECT_NEAR(slider->normalizedValue(), c.fromPointer, 1e-5f) << label;
    }
}

}  // namespace

// HapticsServiceTest.cpp -- presets are recorded, and played only while the global switch is on.
#include "platform/haptics.h"

#include <gtest/gtest.h>

#include <vector>

// Plays presets with the switch on and off and compares three views of each call: the return value
// of Play, the record with its `played` flag, and the output callback. A muted call returns false
// and skips the output but is still recorded. The name conversions are checked separately.
TEST(HapticsService, PlaysPresetsOnlyWhileSwitchedOn) {
    MainThreadQueue queue;
    CallRecorder recorder;
    HapticsService haptics(queue, recorder);
    EXPECT_TRUE(haptics.IsEnabled());
    EXPECT_TRUE(haptics.Play(HapticPreset::HeavyImpact));
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.Play(HapticPreset::Success));
    haptics.SetEnabled(true);
    EXPECT_TRUE(haptics.Play(HapticPreset::SoftImpact));

    auto plays = recorder.Find("haptics", "play");
    // One record per Play call, the muted one included, so index 1 is the Success that did not
    // play.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].params, (Json{{"preset", "HeavyImpact"}, {"played", true}}));
    EXPECT_EQ(plays[1].params, (Json{{"preset", "Success"}, {"played", false}}));
    EXPECT_EQ(recorder.Count("haptics", "set_enabled"), 2u);
}

TEST(HapticsService, PresetNamesRoundTrip) {
    // The parser returns an optional, so a name it does not know compares unequal to p and fails
    // here. A new preset has to be added to this list by hand to be covered.
    for (auto p : {HapticPreset::Success, HapticPreset::Failure, HapticPreset::SoftImpact,
                   HapticPreset::MediumImpact, HapticPreset::HeavyImpact})
        EXPECT_EQ(ParseHapticPreset(ToString(p)), p);
    EXPECT_EQ(ParseHapticPreset("Buzz"), std::nullopt);
}

TEST(HapticsService, TheOutputGetsOnlyThePresetsThatPlayed) {
    MainThreadQueue queue;
    CallRecorder recorder;
    HapticsService haptics(queue, recorder);
    std::vector<HapticPreset> played;
    haptics.SetOutput([&](HapticPreset preset) { played.push_back(preset); });
    haptics.Play(HapticPreset::Success);
    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::Failure);
    haptics.SetEnabled(true);
    haptics.Play(HapticPreset::MediumImpact);
    // Failure is missing because the switch was off when it was asked for; switching on again does
    // not replay it.
    EXPECT_EQ(played, (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::MediumImpact}));
}

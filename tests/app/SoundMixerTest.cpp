// The mixer without a device: playing voices are summed and clipped, finished ones are dropped (also part-way
// through a block), the oldest voice gives way when all are busy, and the saved "Sound" 0 starts nothing.
#include "app/SoundMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/SavedKeys.h"
#include "platform/engine/Engine.h"

namespace {

// Hand-made clips that make sums easy to read: tap 1000 x4, slide-out 3000 x2, win 30000 x6,
// fail -30000 x6, button 7 x 1..3 (a ramp), bounce empty.
SoundBank TestBank() {
    SoundBank bank;
    auto at = [&bank](SoundCue cue) -> SoundClip& { return bank[static_cast<std::size_t>(cue)]; };
    at(SoundCue::Tap) = SoundClip(4, 1000);
    at(SoundCue::SlideOut) = SoundClip(2, 3000);
    at(SoundCue::Win) = SoundClip(6, 30000);
    at(SoundCue::Fail) = SoundClip(6, -30000);
    at(SoundCue::Button) = {7, 14, 21};
    return bank;
}

class SoundMixerTest : public ::testing::Test {
public:
    std::vector<std::int16_t> Mix(std::size_t n) {
        std::vector<std::int16_t> out(n, -1);  // stale data: the mixer must overwrite all of it
        mixer.Mix(out);
        return out;
    }
    Engine engine;  // the store the "Sound" setting is read from
    SoundMixer mixer{TestBank()};
};

TEST_F(SoundMixerTest, VoicesAreSummedAndDroppedWhenTheyEndEvenMidBlock) {
    ASSERT_TRUE(mixer.Start(SoundCue::Tap));
    ASSERT_TRUE(mixer.Start(SoundCue::SlideOut));
    EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{4000, 4000, 1000}));
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the slide-out ended inside the block";
    ASSERT_TRUE(mixer.Start(SoundCue::Button));
    EXPECT_EQ(Mix(4), (std::vector<std::int16_t>{1007, 14, 21, 0}));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{0, 0})) << "silence with no voice";
}

TEST_F(SoundMixerTest, SumsBeyondSixteenBitsAreClippedNotWrapped) {
    mixer.Start(SoundCue::Win);
    mixer.Start(SoundCue::Win);
    EXPECT_EQ(Mix(1), std::vector<std::int16_t>{32767});
    for (int i = 0; i < 4; ++i) mixer.Start(SoundCue::Fail);
    EXPECT_EQ(Mix(1), std::vector<std::int16_t>{-32768});  // 2 x 30000 - 4 x 30000
}

TEST_F(SoundMixerTest, WhenEveryVoiceIsBusyTheOldestGivesWay) {
    mixer.Start(SoundCue::Win);  // the oldest: furthest into its clip below
    Mix(1);
    for (std::size_t i = 1; i < SoundMixer::kMaxVoices; ++i) mixer.Start(SoundCue::Button);
    ASSERT_EQ(mixer.voiceCount(), SoundMixer::kMaxVoices);
    ASSERT_TRUE(mixer.Start(SoundCue::Tap));
    EXPECT_EQ(mixer.voiceCount(), SoundMixer::kMaxVoices);
    // Seven buttons (7 each) and the new tap; the win is gone.
    EXPECT_EQ(Mix(1), std::vector<std::int16_t>{7 * 7 + 1000});
}

TEST_F(SoundMixerTest, TheSavedSoundSettingGatesEachStartAtOnce) {
    SavedKeys::Sound.Set(0);
    EXPECT_FALSE(mixer.Start(SoundCue::Tap));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    SavedKeys::Sound.Set(1);
    EXPECT_TRUE(mixer.Start(SoundCue::Tap));
    SavedKeys::Sound.Set(0);
    EXPECT_EQ(Mix(1), std::vector<std::int16_t>{1000}) << "a voice already playing finishes";
    SavedKeys::Sound.Set(1);
    EXPECT_FALSE(mixer.Start(SoundCue::Bounce)) << "an empty clip starts no voice";
}

}  // namespace

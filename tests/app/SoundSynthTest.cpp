// The synthesised effects: each one sounds, lasts what its cue allows, peaks below the limit, rises from and
// fades into silence, moves in pitch the way its cue says, and is the same on every run and distinct from
// the others; a rate a device could not have falls back to the default.
#include "app/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr float kFull = 32767.0f;

float Peak(const SoundClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, clip.size()); ++i)
        peak = std::max(peak, std::abs(int{clip[i]}));
    return static_cast<float>(peak) / kFull;
}

float Rms(const SoundClip& clip) {
    double sum = 0;
    for (std::int16_t s : clip) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(clip.size(), 1))) /
                              kFull);
}

// Sign changes per second over [from, to): a rough pitch for tones, the brightness for noise.
float Crossings(const SoundClip& clip, std::size_t from, std::size_t to, int rate) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) count += (clip[i - 1] < 0) != (clip[i] < 0);
    return static_cast<float>(count) * static_cast<float>(rate) / static_cast<float>(to - from);
}

// Pitch movement: whether the second half sounds higher than the first (0: no direction asked).
struct Case {
    SoundCue cue;
    float minSeconds, maxSeconds;
    int direction;       // +1 rises, -1 falls, 0 either
    float maxCrossings;  // a ceiling on the overall crossing rate (0: none): keeps the thud low
};
constexpr Case kCases[] = {
    {SoundCue::Tap, 0.04f, 0.15f, 0, 0.0f},    {SoundCue::SlideOut, 0.25f, 0.5f, +1, 0.0f},
    {SoundCue::Bounce, 0.1f, 0.3f, 0, 400.0f}, {SoundCue::Win, 0.7f, 0.9f, +1, 0.0f},
    {SoundCue::Fail, 0.5f, 0.7f, -1, 0.0f},    {SoundCue::Button, 0.02f, 0.08f, 0, 0.0f},
};

TEST(SoundSynthTest, EachEffectSoundsWithinItsLengthAndLimitAndStartsAndEndsInSilence) {
    for (int rate : {48000, 44100}) {
        for (const Case& c : kCases) {
            const std::string name = std::string(Sound::Name(c.cue)) + " at " + std::to_string(rate);
            const SoundClip clip = SoundSynth::Make(c.cue, rate);
            const float seconds = static_cast<float>(clip.size()) / static_cast<float>(rate);
            EXPECT_GE(seconds, c.minSeconds) << name;
            EXPECT_LE(seconds, c.maxSeconds) << name;
            EXPECT_NEAR(seconds, SoundSynth::Seconds(c.cue), 1.0f / static_cast<float>(rate)) << name;
            EXPECT_LE(Peak(clip), SoundSynth::kPeakLimit) << name;
            EXPECT_GE(Peak(clip), 0.1f) << name << " is barely audible";
            EXPECT_GE(Rms(clip), 0.01f) << name << " is nearly silent";
            // Rising from silence over the first quarter millisecond and back to it over the last
            // millisecond: no step when a voice starts or ends.
            const std::size_t ms = static_cast<std::size_t>(rate / 1000);
            EXPECT_LE(Peak(clip, 0, ms / 4), 0.05f) << name << " starts with a step";
            EXPECT_LE(Peak(clip, clip.size() - ms), 0.01f) << name << " ends with a step";
            EXPECT_EQ(clip.front(), 0) << name;
        }
    }
}

TEST(SoundSynthTest, EachEffectMovesInPitchAsItsCueSays) {
    const int rate = SoundSynth::kDefaultRate;
    for (const Case& c : kCases) {
        const SoundClip clip = SoundSynth::Make(c.cue, rate);
        const std::size_t half = clip.size() / 2;
        const float first = Crossings(clip, 0, half, rate), second = Crossings(clip, half, clip.size(), rate);
        if (c.direction > 0) {
            EXPECT_GT(second, first * 1.2f) << Sound::Name(c.cue) << " should rise";
        } else if (c.direction < 0) {
            EXPECT_LT(second, first * 0.9f) << Sound::Name(c.cue) << " should fall";
        }
        if (c.maxCrossings > 0.0f) {
            EXPECT_LE(Crossings(clip, 0, clip.size(), rate), c.maxCrossings) << Sound::Name(c.cue);
        }
    }
}

TEST(SoundSynthTest, EffectsAreTheSameOnEveryRunAndDistinctFromEachOther) {
    const SoundBank bank = SoundSynth::MakeBank(SoundSynth::kDefaultRate);
    for (SoundCue cue : Sound::kAllCues) {
        EXPECT_EQ(bank[static_cast<std::size_t>(cue)], SoundSynth::Make(cue, SoundSynth::kDefaultRate))
            << Sound::Name(cue);
        for (SoundCue other : Sound::kAllCues) {
            if (other == cue) continue;
            EXPECT_NE(bank[static_cast<std::size_t>(cue)], bank[static_cast<std::size_t>(other)])
                << Sound::Name(cue) << " and " << Sound::Name(other);
        }
    }
}

TEST(SoundSynthTest, ARateNoDeviceHasFallsBackToTheDefault) {
    for (int rate : {0, -48000, 1000, 1000000})
        EXPECT_EQ(SoundSynth::Make(SoundCue::Tap, rate),
                  SoundSynth::Make(SoundCue::Tap, SoundSynth::kDefaultRate))
            << rate;
}

}  // namespace

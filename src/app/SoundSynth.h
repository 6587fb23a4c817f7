// SoundSynth.h -- the game's sound effects, synthesised once at start-up into 16-bit mono PCM at the output
// device's rate: no audio files ship. Each effect rises from silence and fades back to it (no clicks),
// peaks well below full scale, and is the same on every run (its noise comes from a fixed seed).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Sound.h"

using SoundClip = std::vector<std::int16_t>;
// One clip per cue, indexed by the cue's value.
using SoundBank = std::array<SoundClip, Sound::kCueCount>;

class SoundSynth {
public:
    static constexpr int kDefaultRate = 48000;
    // The loudest sample of any effect, as a fraction of full scale: eight voices at once stay loud without
    // reaching the mixer's clipping often.
    static constexpr float kPeakLimit = 0.5f;

    // The effect's length in seconds.
    static float Seconds(SoundCue cue);
    // The effect for `cue` at `sampleRate` samples per second (8 kHz to 192 kHz; others are an error line and
    // the default rate).
    static SoundClip Make(SoundCue cue, int sampleRate);
    // Every effect at `sampleRate`.
    static SoundBank MakeBank(int sampleRate);
};

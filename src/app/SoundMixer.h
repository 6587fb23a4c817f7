// SoundMixer.h -- the voices of the sound player and their mix, with no device: up to kMaxVoices clips
// play at once (the oldest gives way to a new one), summed and clipped to 16 bits. Starting a voice reads
// the saved "Sound" setting, so switching it off silences the next cue at once. Not thread-safe: the
// player guards Start and Mix with its device lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/SoundSynth.h"

class SoundMixer {
public:
    static constexpr std::size_t kMaxVoices = 8;

    // Plays the clips of `bank`, which the mixer keeps.
    explicit SoundMixer(SoundBank bank);

    // Starts the cue's clip; false (nothing started) while the saved "Sound" is 0 or the clip is empty.
    bool Start(SoundCue cue);
    // Writes the next samples of every playing voice, summed and clipped, into `out` (silence where none
    // plays); voices that reach their end are dropped. Allocates nothing: safe in an audio callback.
    void Mix(std::span<std::int16_t> out);
    std::size_t voiceCount() const { return count_; }

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        std::size_t position = 0;
    };
    SoundBank bank_;
    std::array<Voice, kMaxVoices> voices_{};
    std::size_t count_ = 0;
};

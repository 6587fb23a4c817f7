// SoundPlayer.h -- the desktop app's sound output: an SDL audio device fed by a SoundMixer from its audio
// callback, the effects synthesised at the device's rate when it opens, and installed as the player of the
// game's sound cues while it lives. No device (no sound server, a virtual display in CI): one warning line,
// no player, and the game plays on silent.
#pragma once

#include <cstdint>
#include <memory>

#include "app/SoundMixer.h"

class SoundPlayer {
public:
    // Starts SDL's audio, opens the default output and installs the player; null (after one warning
    // line) when there is no usable device.
    static std::unique_ptr<SoundPlayer> Open();
    // Removes the player, closes the device and stops SDL's audio.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    int sampleRate() const { return sampleRate_; }

private:
    SoundPlayer() = default;
    void Play(SoundCue cue);
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::unique_ptr<SoundMixer> mixer_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    int sampleRate_ = 0;
};

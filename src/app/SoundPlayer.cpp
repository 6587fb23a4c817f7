// SoundPlayer.cpp -- the SDL audio device, its callback and the cue hand-off (under the device lock).
#include "app/SoundPlayer.h"

#include <SDL.h>

#include <span>
#include <string>

#include "app/SdlLogRouting.h"
#include "platform/engine/Log.h"

namespace {
// About 10 ms at 48 kHz: short enough that a tap is heard with the frame it happens in.
constexpr Uint16 kBufferFrames = 512;
}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::Open() {
    // What SDL's audio and the sound libraries under it print goes to the log, not to the player's terminal.
    SdlLogRouting::Install();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("SoundPlayer: no audio here, playing silent (") + SDL_GetError() + ")");
        return nullptr;
    }
    std::unique_ptr<SoundPlayer> player(new SoundPlayer());
    SDL_AudioSpec want{}, have{};
    want.freq = SoundSynth::kDefaultRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SoundPlayer::Callback;
    want.userdata = player.get();
    // The device's own rate is taken as it is; the effects are made for it below, before the device runs.
    player->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (player->device_ == 0) {
        Log::Warning(std::string("SoundPlayer: no audio device, playing silent (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    player->sampleRate_ = have.freq;
    player->mixer_ = std::make_unique<SoundMixer>(SoundSynth::MakeBank(have.freq));
    SDL_PauseAudioDevice(player->device_, 0);
    SoundPlayer* self = player.get();
    Sound::SetPlayer([self](SoundCue cue) { self->Play(cue); });
    return player;
}

SoundPlayer::~SoundPlayer() {
    Sound::SetPlayer(nullptr);
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::Play(SoundCue cue) {
    SDL_LockAudioDevice(device_);
    mixer_->Start(cue);
    SDL_UnlockAudioDevice(device_);
}

void SoundPlayer::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<SoundPlayer*>(self)->mixer_->Mix(
        std::span<std::int16_t>(samples, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
}

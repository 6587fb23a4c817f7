// SoundMixer.cpp -- voice allocation and the clipped sum.
#include "app/SoundMixer.h"

#include <algorithm>
#include <limits>

#include "data/SavedKeys.h"

// Start fills voice slots and Mix sums and drains them. The first count_ entries of voices_ are
// the playing ones, in no lasting order, and each points at a clip inside bank_ instead of holding
// samples, so bank_ must stay unchanged while voices play.
SoundMixer::SoundMixer(SoundBank bank) : bank_(std::move(bank)) {}

bool SoundMixer::Start(SoundCue cue) {
    if (SavedKeys::Sound.Get() == 0) return false;
    const auto index = static_cast<std::size_t>(cue);
    if (index >= bank_.size() || bank_[index].empty()) return false;
    Voice* slot = nullptr;
    if (count_ < kMaxVoices) {
        slot = &voices_[count_++];
    } else {
        // All voices busy: the one furthest into its clip is the least missed.
        slot = &*std::max_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.position < b.position; });
    }
    *slot = {&bank_[index], 0};
    return true;
}

void SoundMixer::Mix(std::span<std::int16_t> out) {
    constexpr int kLow = std::numeric_limits<std::int16_t>::min();
    constexpr int kHigh = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
        int sum = 0;
        for (std::size_t v = 0; v < count_; ++v) {
            const Voice& voice = voices_[v];
            if (voice.position + i < voice.clip->size()) sum += (*voice.clip)[voice.position + i];
        }
        // Clamped before the cast, which would otherwise wrap: a sum of 40000 is written as 32767.
        out[i] = static_cast<std::int16_t>(std::clamp(sum, kLow, kHigh));
    }
    // Positions move by the whole buffer, even past a clip's end: 900 of 1000 becomes 1412 after
    // 512 samples.
    for (std::size_t v = 0; v < count_;) {
        Voice& voice = voices_[v];
        voice.position += out.size();
        if (voice.position < voice.clip->size()) {
            ++v;
            continue;
        }
        // v stays put, so the voice moved in is advanced too.
        voice = voices_[--count_];  // finished: the last voice takes its place
    }
}

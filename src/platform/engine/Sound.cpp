// Sound.cpp -- the cue history and the hand-off to the host's player.
#include "platform/engine/Sound.h"

#include <cassert>

namespace {
// Records each played cue in one shared state and passes it to an optional player. The history
// drops its oldest cue beyond the limit, while the played count keeps growing.
struct State {
    std::function<void(SoundCue)> player;
    std::deque<SoundCue> history;
    std::uint64_t played = 0;
};
State& state() {
    static State s;
    return s;
}
// Name indexes this by the cue's enum value, so the order must follow SoundCue; the assertion
// below compares only the counts.
constexpr std::string_view kNames[] = {"tap", "slide-out", "bounce", "win", "fail", "button"};
static_assert(std::size(kNames) == Sound::kCueCount, "one name per cue");
}  // namespace

void Sound::Play(SoundCue cue) {
    State& s = state();
    s.history.push_back(cue);
    if (s.history.size() > kHistoryLength) s.history.pop_front();
    ++s.played;
    // Called last, so a player that reads the history or the count already finds this cue in them.
    if (s.player) s.player(cue);
}

void Sound::SetPlayer(std::function<void(SoundCue)> player) {
    state().player = std::move(player);
}

const std::deque<SoundCue>& Sound::history() {
    return state().history;
}

std::uint64_t Sound::playedCount() {
    return state().played;
}

std::string_view Sound::Name(SoundCue cue) {
    const auto index = static_cast<std::size_t>(cue);
    assert(index < kCueCount && "Sound::Name: not a cue");
    return index < kCueCount ? kNames[index] : "?";
}

std::optional<SoundCue> Sound::FromName(std::string_view name) {
    for (SoundCue cue : kAllCues)
        if (Name(cue) == name) return cue;
    return std::nullopt;
}

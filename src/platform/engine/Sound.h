// Sound.h -- the game's sound cues: what the game asks to hear, handed to the host's player (the desktop
// app mixes synthesised effects; headless runs have none and stay silent). Every cue played is also kept
// in a short history, player or not, so that tests and scenarios can check what was heard.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

enum class SoundCue { Tap, SlideOut, Bounce, Win, Fail, Button };

class Sound {
public:
    // The cues in the order of the enum, for tables and name look-ups.
    static constexpr SoundCue kAllCues[] = {SoundCue::Tap, SoundCue::SlideOut, SoundCue::Bounce,
                                            SoundCue::Win, SoundCue::Fail,     SoundCue::Button};
    static constexpr std::size_t kCueCount = std::size(kAllCues);
    // The number of cues kept: enough for everything one scripted step can play.
    static constexpr std::size_t kHistoryLength = 32;

    // Records the cue and hands it to the player when one is set.
    static void Play(SoundCue cue);
    // The host's player; null removes it (nothing is heard, cues are still recorded).
    static void SetPlayer(std::function<void(SoundCue)> player);

    // The last cues played, oldest first (at most kHistoryLength).
    static const std::deque<SoundCue>& history();
    // How many cues were played since the program started: with history(), which of the kept ones are new
    // since an earlier count.
    static std::uint64_t playedCount();

    // The cue's name as scripts and logs write it: "tap", "slide-out", "bounce", "win", "fail", "button".
    static std::string_view Name(SoundCue cue);
    // The cue with that name, or nothing.
    static std::optional<SoundCue> FromName(std::string_view name);
};

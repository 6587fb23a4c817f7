// SoundWords.cpp -- expect sound and expect no sound over the cue history since the last expect sound.
#include "app/SoundWords.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/engine/Sound.h"

namespace {

// The cues played since the count `since` (only the kept ones when more were played), and whether some
// earlier ones of the stretch are no longer kept.
std::vector<SoundCue> PlayedSince(std::uint64_t since, bool& truncated) {
    const std::deque<SoundCue>& history = Sound::history();
    const std::uint64_t fresh = Sound::playedCount() - since;
    truncated = fresh > history.size();
    const std::size_t kept = truncated ? history.size() : static_cast<std::size_t>(fresh);
    return {history.end() - static_cast<std::ptrdiff_t>(kept), history.end()};
}

std::string Names(const std::vector<SoundCue>& cues, bool truncated) {
    std::string text = truncated ? "..., " : "";
    for (std::size_t i = 0; i < cues.size(); ++i) text += (i ? ", " : "") + std::string(Sound::Name(cues[i]));
    return cues.empty() ? "none" : text;
}

bool ParseCue(const std::string& name, SoundCue& cue, std::string& failure) {
    const auto parsed = Sound::FromName(name);
    if (!parsed) {
        failure = fmt::format("no sound cue '{}' (tap, slide-out, bounce, win, fail, button)", name);
        return false;
    }
    cue = *parsed;
    return true;
}

}  // namespace

void SoundWords::Register(ScenarioRunner& runner) {
    // Where the current stretch starts, shared by both words of this runner.
    auto mark = std::make_shared<std::uint64_t>(Sound::playedCount());

    runner.AddWord("expect sound", [mark](const ScenarioRunner::Args& a, std::string& failure) {
        SoundCue cue{};
        if (a.size() != 1) return failure = "usage: expect sound CUE", false;
        if (!ParseCue(a[0], cue, failure)) return false;
        bool truncated = false;
        const std::vector<SoundCue> played = PlayedSince(*mark, truncated);
        *mark = Sound::playedCount();
        if (std::find(played.begin(), played.end(), cue) != played.end()) return true;
        return failure = fmt::format("expected sound {}, played since the last expect sound: {}", a[0],
                                     Names(played, truncated)),
               false;
    });

    runner.AddWord("expect no sound", [mark](const ScenarioRunner::Args& a, std::string& failure) {
        SoundCue cue{};
        if (a.size() > 1) return failure = "usage: expect no sound [CUE]", false;
        if (a.size() == 1 && !ParseCue(a[0], cue, failure)) return false;
        bool truncated = false;
        const std::vector<SoundCue> played = PlayedSince(*mark, truncated);
        // A stretch longer than the history is a failure: the cue may be among the ones no longer kept.
        const bool heard =
            truncated ||
            (a.empty() ? !played.empty() : std::find(played.begin(), played.end(), cue) != played.end());
        if (!heard) return true;
        return failure = fmt::format("expected no sound{}, played since the last expect sound: {}",
                                     a.empty() ? "" : " " + a[0], Names(played, truncated)),
               false;
    });
}

// The sound words: expect sound looks at the cues since the last expect sound and starts a new stretch,
// expect no sound looks at the same stretch without ending it, and failures list what was played.
#include "app/SoundWords.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Sound.h"

namespace {

struct Harness {
    // The runner adds the sound words itself.
    int Run(const std::string& text) { return runner.RunText(text, "t.scn"); }
    // Must stay ahead of `runner`, which is built from the engine and from `out`.
    Engine engine;
    std::ostringstream out;
    ScenarioRunner runner{engine, out};
};

TEST(SoundWordsTest, ExpectationsCoverTheStretchSinceTheLastExpectSound) {
    Harness h;
    Sound::Play(SoundCue::Tap);
    Sound::Play(SoundCue::Bounce);
    // The first two lines leave the stretch open, so the third still finds the bounce. Passing, it
    // ends the stretch along with the tap nobody asked about, and the closing line then finds
    // nothing.
    EXPECT_EQ(h.Run("expect no sound win\nexpect no sound slide-out\nexpect sound bounce\nexpect no sound"),
              0)
        << h.out.str();
    Sound::Play(SoundCue::Win);
    EXPECT_EQ(h.Run("expect sound win\nexpect no sound"), 0) << h.out.str();
    // The stretch carries over from one Run to the next: the win was used up by the previous call,
    // so the same line now fails.
    EXPECT_EQ(h.Run("expect sound win"), 1) << "the win was already checked";
    EXPECT_NE(h.out.str().find("expected sound win, played since the last expect sound: none"),
              std::string::npos)
        << h.out.str();
}

TEST(SoundWordsTest, FailuresSayWhatWasPlayed) {
    Harness h;
    Sound::Play(SoundCue::Tap);
    Sound::Play(SoundCue::SlideOut);
    EXPECT_EQ(h.Run("expect no sound slide-out"), 1);
    EXPECT_NE(
        h.out.str().find("expected no sound slide-out, played since the last expect sound: tap, slide-out"),
        std::string::npos)
        << h.out.str();
    // Still fails because the failed line before it did not end the stretch; without a cue, a
    // single sound is enough.
    EXPECT_EQ(h.Run("expect no sound"), 1);
    EXPECT_EQ(h.Run("expect sound fail"), 1);
}

TEST(SoundWordsTest, AStretchLongerThanTheHistoryCannotPassExpectNoSound) {
    Harness h;
    Sound::Play(SoundCue::Fail);
    // One play more than the history holds, so the fail drops out. Its absence from the list then
    // proves nothing, and the word must fail; the leading "..." in the output marks the lost part.
    for (std::size_t i = 0; i < Sound::kHistoryLength; ++i) Sound::Play(SoundCue::Tap);
    EXPECT_EQ(h.Run("expect no sound fail"), 1) << "the fail fell out of the history";
    EXPECT_NE(h.out.str().find("..., tap"), std::string::npos) << h.out.str();
    EXPECT_EQ(h.Run("expect sound tap"), 0) << h.out.str();
}

TEST(SoundWordsTest, MalformedLinesFailWithTheirUsage) {
    struct Line {
        const char* text;
        const char* says;
    };
    // Cue names are case-sensitive: "tap" is known, "Tap" is not. A bare "expect no sound" is
    // missing here because its cue is optional.
    const Line kLines[] = {{"expect sound", "usage: expect sound CUE"},
                           {"expect sound tap win", "usage: expect sound CUE"},
                           {"expect sound ding", "no sound cue 'ding'"},
                           {"expect no sound tap win", "usage: expect no sound [CUE]"},
                           {"expect no sound Tap", "no sound cue 'Tap'"}};
    for (const Line& line : kLines) {
        Harness h;
        EXPECT_EQ(h.Run(line.text), 1) << line.text;
        EXPECT_NE(h.out.str().find(line.says), std::string::npos) << h.out.str();
    }
}

}  // namespace

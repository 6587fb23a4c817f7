// The sound cue bus: cues reach the host's player in order and are kept in a bounded history with or
// without one; cue names round-trip; a button click sounds once on either click path, a refused one not.
#include "platform/engine/Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/UIFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"

namespace {

// The cues played since `since` (a playedCount), from the history.
std::vector<SoundCue> Since(std::uint64_t since) {
    const auto& h = Sound::history();
    const auto fresh = static_cast<std::ptrdiff_t>(Sound::playedCount() - since);
    return {h.end() - std::min<std::ptrdiff_t>(fresh, static_cast<std::ptrdiff_t>(h.size())), h.end()};
}

TEST(SoundTest, CuesReachThePlayerInOrderAndAreRecordedWithOrWithoutOne) {
    std::vector<SoundCue> heard;
    Sound::SetPlayer([&heard](SoundCue cue) { heard.push_back(cue); });
    const std::uint64_t start = Sound::playedCount();
    Sound::Play(SoundCue::Tap);
    Sound::Play(SoundCue::Win);
    Sound::SetPlayer(nullptr);
    Sound::Play(SoundCue::Fail);  // no player: nothing heard, still recorded
    EXPECT_EQ(heard, (std::vector<SoundCue>{SoundCue::Tap, SoundCue::Win}));
    EXPECT_EQ(Sound::playedCount() - start, 3u);
    EXPECT_EQ(Since(start), (std::vector<SoundCue>{SoundCue::Tap, SoundCue::Win, SoundCue::Fail}));
}

TEST(SoundTest, TheHistoryKeepsOnlyTheLatestCues) {
    for (std::size_t i = 0; i < Sound::kHistoryLength + 5; ++i) Sound::Play(SoundCue::Bounce);
    Sound::Play(SoundCue::Button);
    ASSERT_EQ(Sound::history().size(), Sound::kHistoryLength);
    EXPECT_EQ(Sound::history().back(), SoundCue::Button);
    EXPECT_EQ(Sound::history().front(), SoundCue::Bounce);
}

TEST(SoundTest, EveryCueHasADistinctNameThatLeadsBackToIt) {
    std::vector<std::string_view> names;
    for (SoundCue cue : Sound::kAllCues) {
        names.push_back(Sound::Name(cue));
        EXPECT_EQ(Sound::FromName(Sound::Name(cue)), cue) << Sound::Name(cue);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"tap", "slide-out", "bounce", "win", "fail", "button"}));
    EXPECT_FALSE(Sound::FromName("Tap").has_value()) << "names are lower case, as scripts write them";
    EXPECT_FALSE(Sound::FromName("").has_value());
}

class ButtonSoundTest : public UIFixture {
public:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        button = MakeImage("btn", root(), 100, 100, 200, 100)->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { clickCueCount = Since(start).size(); });
        start = Sound::playedCount();
    }
    Button* button = nullptr;
    std::uint64_t start = 0;
    std::size_t clickCueCount = 99;  // the cues already played when the listener ran
};

TEST_F(ButtonSoundTest, APointerClickAndAScriptedClickEachSoundOnceAfterTheListeners) {
    Tap({150, 150});
    EXPECT_EQ(Since(start), std::vector<SoundCue>{SoundCue::Button});
    EXPECT_EQ(clickCueCount, 0u) << "the listeners run before the click sound";
    std::string why;
    ASSERT_TRUE(button->TryClick(why));
    EXPECT_EQ(Since(start), (std::vector<SoundCue>{SoundCue::Button, SoundCue::Button}));
}

TEST_F(ButtonSoundTest, AClickThatDoesNotHappenIsSilent) {
    Gesture({150, 150}, {600, 600});  // released away from the button
    button->SetInteractable(false);
    Tap({150, 150});
    std::string why;
    EXPECT_FALSE(button->TryClick(why));
    EXPECT_TRUE(Since(start).empty());
}

}  // namespace

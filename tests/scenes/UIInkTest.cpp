// UIInkTest.cpp -- the ink text is drawn in on a fill, the label colour the builders take from the sprite a
// label lies on, and the shipped palette: every fill that carries text reads at WCAG's 4.5:1 with its ink.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ink.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"

namespace {

Color Hex(const char* hex) {
    return *Color::FromHex(hex);
}

TEST(Ink, TakesWhicheverOfSlateAndWhiteContrastsMore) {
    struct Case {
        const char* fill;
        bool dark;
    };
    for (const Case& c : {Case{"#ffffff", true}, Case{"#f2b705", true}, Case{"#ff7a00", true},
                          Case{"#e3ecfa", true}, Case{"#198536", false}, Case{"#667085", false},
                          Case{"#1766d3", false}, Case{"#2b2f45", false}, Case{"#000000", false}}) {
        const Color ink = Ink::On(Hex(c.fill));
        EXPECT_EQ(ink, c.dark ? Ink::kDark : Ink::kLight) << c.fill;
        const Color other = c.dark ? Ink::kLight : Ink::kDark;
        EXPECT_GE(Ink::ContrastRatio(ink, Hex(c.fill)), Ink::ContrastRatio(other, Hex(c.fill))) << c.fill;
    }
}

// The shipped sprites that carry a label or a caption: each reads with its ink at the normal-text ratio.
TEST(Ink, EveryFillThatCarriesTextReadsWithItsInk) {
    const SpriteCatalogue sprites = SpriteCatalogue::Load(std::string(HOOKLE_ASSETS_DIR) + "/sprites.json");
    for (const char* name :
         {"button_green",   "button_plain",      "button_coins",     "button_special",   "button_video",
          "button_heart",   "challenge_open",    "challenge_locked", "challenge_failed", "challenge_done",
          "challenge_tab",  "challenge_tab_off", "coin_panel",       "heart_panel",      "top_bar_normal",
          "top_bar_hard",   "top_bar_very_hard", "win_text_great",   "win_text_awesome", "win_text_perfect",
          "skip_button",    "settings_row",      "win_card",         "fail_card",        "banner_offer_card",
          "challenge_card", "moves_panel",       "price_tag",        "tab_on",           "tab_off"}) {
        const SpriteEntry* entry = sprites.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_GE(Ink::ContrastRatio(Ink::On(entry->fill), entry->fill), 4.5) << name;
    }
}

class InkUnderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteCatalogue::Parse(R"({"sprites": {
            "yellow": {"size": [10, 10], "fill": "#f2b705"},
            "green": {"size": [10, 10], "fill": "#198536"},
            "clear": {"size": [10, 10], "fill": "#ffffff00"}}})",
                               "test")
            .InstallAsSizeProvider();
        root = RectTransform::Create("root");
    }
    void TearDown() override {
        SpriteCatalogue::Parse(R"({"sprites": {}})", "empty").InstallAsSizeProvider();
    }
    Engine engine;
    RectTransform* root = nullptr;
};

TEST_F(InkUnderTest, ALabelTakesTheInkOfTheNearestOpaqueSpriteUnderIt) {
    Image* yellow =
        UIFactory::ImageAt("yellow", root->transform(), "yellow", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image* clear = UIFactory::ImageAt("coin", yellow->transform(), "clear", {0.5f, 0.5f}, {0, 0}, {50, 50});
    Text* onYellow = UIFactory::Label("a", yellow->transform(), "a", 40, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // A see-through sprite is passed over for what lies under it.
    Text* onClear = UIFactory::Label("b", clear->transform(), "b", 40, {0.5f, 0.5f}, {0, 0}, {50, 50});
    EXPECT_EQ(onYellow->color(), Ink::kDark);
    EXPECT_EQ(onClear->color(), Ink::kDark);

    Image* green = UIFactory::ImageAt("green", root->transform(), "green", {0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_EQ(UIFactory::Label("c", green->transform(), "c", 40, {0.5f, 0.5f}, {0, 0}, {50, 50})->color(),
              Ink::kLight);
    // A tint darkens the sprite as drawn: the ink follows what is drawn, not the catalogue's fill alone.
    Image* dimmed = UIFactory::ImageAt("dim", root->transform(), "yellow", {0.5f, 0.5f}, {0, 0}, {100, 100});
    dimmed->SetColor(Color(0.3f, 0.3f, 0.3f));
    EXPECT_EQ(UIFactory::Label("t", dimmed->transform(), "t", 40, {0.5f, 0.5f}, {0, 0}, {50, 50})->color(),
              Ink::kLight);
    // No sprite under it at all, or a colour given: white, and the given colour.
    EXPECT_EQ(UIFactory::Label("d", root->transform(), "d", 40, {0.5f, 0.5f}, {0, 0}, {50, 50})->color(),
              Ink::kLight);
    EXPECT_EQ(
        UIFactory::Label("e", yellow->transform(), "e", 40, {0.5f, 0.5f}, {0, 0}, {50, 50}, Color::Black())
            ->color(),
        Color::Black());
}

}  // namespace

// ShopBtnTest.cpp -- a shop tab switched on and off: its content follows, and its caption takes the ink that
// reads on the picture it now shows (the selected and the unselected pictures carry opposite inks).
#include "economy/ShopBtn.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ink.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"

namespace {

// Starts each test with the tab showing its unselected state: the "off" picture, a dark caption
// and hidden content. Activate and Deactivate therefore each have something to change.
class ShopBtnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two fills are opposites on purpose. The strong blue of "on" calls for light ink and
        // the pale blue of "off" for dark, so a caption that kept its colour would fail one of the
        // checks.
        SpriteCatalogue::Parse(R"({"sprites": {
            "on": {"size": [10, 10], "fill": "#1766d3"},
            "off": {"size": [10, 10], "fill": "#e3ecfa"}}})",
                               "test")
            .InstallAsSizeProvider();
        RectTransform* button = RectTransform::Create("tab");
        tab.btnImg = button->gameObject()->AddComponent<Image>();
        tab.btnImg->SetSprite("off");
        RectTransform* caption = RectTransform::Create("text", &button->transform());
        tab.label = caption->gameObject()->AddComponent<Text>();
        tab.label->SetColor(Ink::kDark);
        tab.scroller = GameObject::Create("content");
        tab.scroller->SetActive(false);
        tab.onSpr = "on";
        tab.offSpr = "off";
    }
    void TearDown() override {
        // The installed catalogue outlasts the fixture, so an empty one takes its place and later
        // tests don't find these sprites.
        SpriteCatalogue::Parse(R"({"sprites": {}})", "empty").InstallAsSizeProvider();
    }
    Engine engine;
    ShopBtn tab;
};

TEST_F(ShopBtnTest, TheCaptionTakesTheInkOfThePictureShown) {
    tab.Activate();
    EXPECT_EQ(tab.btnImg->sprite(), "on");
    EXPECT_TRUE(tab.scroller->activeSelf());
    EXPECT_EQ(tab.label->color(), Ink::kLight);
    tab.Deactivate();
    EXPECT_EQ(tab.btnImg->sprite(), "off");
    EXPECT_FALSE(tab.scroller->activeSelf());
    EXPECT_EQ(tab.label->color(), Ink::kDark);
}

TEST_F(ShopBtnTest, ATabWithoutACaptionOrWithAnUnknownPictureKeepsWorking) {
    tab.label->SetColor(Ink::kDark);
    // "missing" is not in the catalogue, so there is no fill to choose an ink from. The picture
    // name is still set.
    tab.onSpr = "missing";
    tab.Activate();
    EXPECT_EQ(tab.btnImg->sprite(), "missing");
    EXPECT_EQ(tab.label->color(), Ink::kDark) << "no fill known: the caption keeps its ink";
    // The caption is optional: with a null label, Deactivate must still switch the picture back.
    tab.label = nullptr;
    tab.Deactivate();
    EXPECT_EQ(tab.btnImg->sprite(), "off");
}

}  // namespace

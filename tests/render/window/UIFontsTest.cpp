// UIFontsTest.cpp -- which fonts the UI renderer's atlas holds: every one by default; without the tool font
// and with the bold font cut to the catalogue's captions, every caption still draws in bold glyphs of its
// own and a bold label falls back to the regular font instead of missing glyphs. Needs a GL context: a
// hidden window under a virtual display (xvfb-run).
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"
#include "render/UIRenderer.h"
#include "render/window/WindowTestSupport.h"

namespace {

constexpr const char* kFonts = HOOKLE_ASSETS_DIR "/fonts";

// Two captions; 'c' and 'z' are in no caption, the infinity sign is.
constexpr const char* kCatalogue = R"({"sprites": {
    "badge": {"size": [10, 10], "caption": "Ab!"},
    "forever": {"size": [10, 10], "caption": "\u221e"},
    "plain": {"size": [10, 10]}
}})";

class UIFontsTest : public HiddenWindowTest {
protected:
    static std::unique_ptr<UIRenderer> Renderer(UIRenderer::Options options) {
        auto renderer =
            std::make_unique<UIRenderer>(SpriteCatalogue::Parse(kCatalogue, "test catalogue"), options);
        EXPECT_TRUE(renderer->Init(kFonts));
        return renderer;
    }

    // The width of `words` laid out as a label of 40 units (bold or not) by `renderer`.
    float LabelWidth(const UIRenderer& renderer, const std::string& words, bool bold) {
        Text* text = RectTransform::Create("label")->gameObject()->AddComponent<Text>();
        text->SetText(words);
        text->SetFontSize(40);
        text->SetBold(bold);
        Canvas::DrawItem item;
        item.graphic = text;
        item.rect = {0, 0, 2000, 100};
        const std::vector<Rect> lines = renderer.TextLineBoxes(*text, item);
        return lines.empty() ? 0.0f : lines.front().width;
    }

    static bool Holds(const ImFont* font, ImWchar c) { return font->FindGlyphNoFallback(c) != nullptr; }
};

}  // namespace

TEST_F(UIFontsTest, EveryFontByDefault) {
    const auto renderer = Renderer({});
    EXPECT_NE(renderer->toolFont(), renderer->regularFont());
    EXPECT_NE(renderer->boldFont(), renderer->regularFont());
    for (ImWchar c : {ImWchar('A'), ImWchar('c'), ImWchar('z'), ImWchar(0x221E)})
        EXPECT_TRUE(Holds(renderer->boldFont(), c)) << "U+" << std::hex << c;
    EXPECT_GT(LabelWidth(*renderer, "Wide bold words", true), LabelWidth(*renderer, "Wide bold words", false))
        << "a bold label is drawn in the bold font";
}

TEST_F(UIFontsTest, CaptionsOnlyBoldKeepsCaptionsAndLabels) {
    const auto renderer = Renderer({.toolFont = false, .fullBold = false});
    EXPECT_EQ(renderer->toolFont(), renderer->regularFont());
    ASSERT_NE(renderer->boldFont(), renderer->regularFont());
    for (ImWchar c : {ImWchar('A'), ImWchar('b'), ImWchar('!'), ImWchar(0x221E), ImWchar(' '), ImWchar('?')})
        EXPECT_TRUE(Holds(renderer->boldFont(), c)) << "caption character U+" << std::hex << c;
    for (ImWchar c : {ImWchar('c'), ImWchar('z')})
        EXPECT_FALSE(Holds(renderer->boldFont(), c)) << "U+" << std::hex << c << " is in no caption";
    for (ImWchar c : {ImWchar('c'), ImWchar('z'), ImWchar(0x221E)})
        EXPECT_TRUE(Holds(renderer->regularFont(), c)) << "U+" << std::hex << c;
    // A bold label's characters are not all in the cut bold font: it takes the regular one whole.
    EXPECT_EQ(LabelWidth(*renderer, "Wide bold words", true),
              LabelWidth(*renderer, "Wide bold words", false));
    EXPECT_GT(LabelWidth(*renderer, "Wide bold words", false), 0.0f);
}

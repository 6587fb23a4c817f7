// ScreenAuditTest.cpp -- each screen rule on a small screen made to break it and on the same screen fixed;
// the contrast figures against known values; the capture of a live UI tree; the list of known findings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/KnownFindings.h"
#include "app/ScreenAudit.h"
#include "app/ScreenAuditCapture.h"
#include "common/UIFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"

namespace {

using Element = ScreenAudit::Element;
using Frame = ScreenAudit::Frame;

constexpr float kWidth = 1080.0f, kHeight = 1920.0f;
const Color kCard = Color::White();
const Color kInk{0.17f, 0.18f, 0.27f, 1.0f};

// A reference-sized phone screen: 1080 pixels across 375 points.
Frame Screen() {
    Frame f;
    f.state = "fixture";
    f.screen = {kWidth, kHeight};
    f.pixelsPerPoint = kWidth / ScreenAudit::kPhonePointsWide;
    f.clear = Color(0.9f, 0.9f, 0.9f);
    return f;
}

Element Image(std::string path, Rect rect, Color colour, bool raycast = false) {
    Element e;
    e.path = std::move(path);
    e.kind = Element::Kind::Image;
    e.rect = rect;
    e.colour = colour;
    e.raycastTarget = raycast;
    return e;
}

// A one-line text of `glyphs` characters, each 0.6 of its font size wide, centred in its rect.
Element Label(std::string path, Rect rect, Color colour, float fontPixels, int glyphs) {
    Element e;
    e.path = std::move(path);
    e.kind = Element::Kind::Text;
    e.rect = rect;
    e.colour = colour;
    e.text = std::string(static_cast<size_t>(glyphs), 'x');
    e.points = fontPixels / (kWidth / ScreenAudit::kPhonePointsWide);
    const float w = 0.6f * fontPixels * static_cast<float>(glyphs);
    e.lines = {{rect.center().x - w / 2, rect.center().y - fontPixels / 2, w, fontPixels}};
    return e;
}

ScreenAudit::Control Control(std::string path, Rect rect, size_t listeners = 1, int element = -1) {
    ScreenAudit::Control c;
    c.path = std::move(path);
    c.kind = "button";
    c.rect = rect;
    c.listeners = listeners;
    c.element = element;
    return c;
}

// A card with a button holding its caption, all well placed: the base every fixture breaks in one way.
Frame CardWithButton() {
    Frame f = Screen();
    f.elements.push_back(Image("ui/card", {140, 560, 800, 800}, kCard));
    f.elements.push_back(Label("ui/card/title", {240, 1150, 600, 120}, kInk, 64, 8));
    f.elements.push_back(Image("ui/card/ok", {340, 640, 400, 150}, Color(0.1f, 0.35f, 0.75f), true));
    f.elements.push_back(Label("ui/card/ok/text", {340, 640, 400, 150}, Color::White(), 60, 4));
    f.controls.push_back(Control("ui/card/ok", {340, 640, 400, 150}, 1, 2));
    return f;
}

Element& Find(Frame& f, const std::string& path) {
    return *std::find_if(f.elements.begin(), f.elements.end(),
                         [&](const Element& e) { return e.path == path; });
}

std::set<std::string> Rules(const std::vector<ScreenAudit::Finding>& findings) {
    std::set<std::string> rules;
    for (const auto& f : findings) rules.insert(f.rule);
    return rules;
}

std::string Lines(const std::vector<ScreenAudit::Finding>& findings) {
    std::string text;
    for (const auto& f : findings) text += f.Line() + "\n";
    return text;
}

struct RuleCase {
    const char* name;
    const char* rule;
    std::function<void(Frame&)> breakIt;
};

class BrokenScreen : public ::testing::TestWithParam<RuleCase> {};

// The fixed screen has no finding at all; breaking it one way gives that rule's finding and no other.
TEST_P(BrokenScreen, FailsOnItsRuleAndPassesOnceFixed) {
    const RuleCase& c = GetParam();
    const Frame fixed = CardWithButton();
    EXPECT_TRUE(ScreenAudit::Run(fixed).empty()) << Lines(ScreenAudit::Run(fixed));
    Frame broken = CardWithButton();
    c.breakIt(broken);
    const auto findings = ScreenAudit::Run(broken);
    EXPECT_EQ(Rules(findings), std::set<std::string>{c.rule}) << Lines(findings);
    for (const auto& f : findings) {
        EXPECT_EQ(f.state, "fixture");
        EXPECT_FALSE(f.detail.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenAudit, BrokenScreen,
    ::testing::Values(
        // White on the white card: the title cannot be read.
        RuleCase{"WhiteOnWhite", "contrast",
                 [](Frame& f) { Find(f, "ui/card/title").colour = Color::White(); }},
        // A grey that passes for large text fails once the text is small (3.95:1 on white).
        RuleCase{"GreySmallText", "contrast",
                 [](Frame& f) {
                     Element& t = Find(f, "ui/card/title");
                     t = Label(t.path, t.rect, Color(0.5f, 0.5f, 0.5f), 40, 8);
                 }},
        // Fourteen glyphs of 64 px do not fit a 600 px rect.
        RuleCase{"TextTooWide", "overflow",
                 [](Frame& f) {
                     Element& t = Find(f, "ui/card/title");
                     t = Label(t.path, t.rect, kInk, 64, 16);
                 }},
        RuleCase{"TextTooTall", "overflow",
                 [](Frame& f) {
                     Element& t = Find(f, "ui/card/title");
                     t = Label(t.path, {240, 1180, 600, 50}, kInk, 64, 8);
                 }},
        // A second button laid across the first.
        RuleCase{"ButtonsOverlap", "overlap",
                 [](Frame& f) {
                     f.elements.push_back(Image("ui/card/other", {600, 640, 300, 150}, kInk, true));
                     f.controls.push_back(Control("ui/card/other", {600, 640, 300, 150}, 1, 4));
                 }},
        // An icon of the button itself sits on its caption.
        RuleCase{"IconOnCaption", "covers-text",
                 [](Frame& f) {
                     Find(f, "ui/card/ok").glyph = Rect{480, 670, 90, 90};
                 }},
        // An image of another object drawn over the caption.
        RuleCase{"BarOverCaption", "covers-text",
                 [](Frame& f) {
                     f.elements.push_back(Image("ui/card/bar", {300, 690, 480, 40}, kInk));
                 }},
        // The button pushed half off the right edge.
        RuleCase{"OffTheScreen", "off-screen",
                 [](Frame& f) {
                     for (Element& e : f.elements)
                         if (e.path.starts_with("ui/card/ok")) e.rect.x = 880;
                     f.controls[0].rect.x = 880;
                     Find(f, "ui/card/ok/text").lines[0].x += 540;
                 }},
        // Inside the screen but under a notch of 150 px.
        RuleCase{"UnderTheNotch", "off-screen",
                 [](Frame& f) {
                     f.safeArea = {0, 0, kWidth, 1700};
                     f.elements.push_back(Image("ui/top", {40, 1760, 140, 140}, kInk, true));
                     f.controls.push_back(Control("ui/top", {40, 1760, 140, 140}, 1, 4));
                 }},
        // 100 reference pixels are 35 points: below a finger's 44.
        RuleCase{"SmallTarget", "target",
                 [](Frame& f) {
                     f.controls[0].rect.height = 100;
                     Find(f, "ui/card/ok").rect.height = 100;
                     Element& t = Find(f, "ui/card/ok/text");
                     t = Label(t.path, {340, 640, 400, 100}, Color::White(), 60, 4);
                 }},
        RuleCase{"NobodyListens", "dead", [](Frame& f) { f.controls[0].listeners = 0; }},
        // During play a full-screen red drawn opaque over the cluster.
        RuleCase{
            "ClusterHidden", "cluster",
            [](Frame& f) {
                f.clusterCentre = glm::vec2(540, 400);
                f.elements.push_back(Image("ui/redAlert", {0, 0, kWidth, kHeight}, Color(1, 0.2f, 0.2f, 1)));
            }},
        // A pointing hand drawn after (over) a panel.
        RuleCase{"HandOverPanel", "hint",
                 [](Frame& f) {
                     f.elements.insert(f.elements.begin(), Image("ui/panel", {0, 0, kWidth, kHeight},
                                                                 Color(0, 0, 0, 0.1f), true));
                     for (auto& c : f.controls) ++c.element;
                     Element hand = Image("ui/hand", {700, 500, 160, 160}, Color(1, 0.85f, 0.7f));
                     hand.hint = true;
                     f.elements.push_back(hand);
                 }}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(ScreenAudit, ContrastFollowsTheRelativeLuminanceFormula) {
    EXPECT_NEAR(ScreenAudit::ContrastRatio(Color::Black(), Color::White()), 21.0, 1e-6);
    EXPECT_NEAR(ScreenAudit::ContrastRatio(Color::White(), Color::White()), 1.0, 1e-9);
    // #767676 on white is the palest grey that passes 4.5:1; #777777 just fails.
    EXPECT_GE(ScreenAudit::ContrastRatio(*Color::FromHex("#767676"), Color::White()), 4.5);
    EXPECT_LT(ScreenAudit::ContrastRatio(*Color::FromHex("#777777"), Color::White()), 4.5);
    EXPECT_NEAR(ScreenAudit::RelativeLuminance(*Color::FromHex("#808080")), 0.2158605, 1e-6);
}

TEST(ScreenAudit, AnInactiveControlsCaptionNeedsNoContrastButMustFit) {
    Frame f = CardWithButton();
    // The button washed out as a disabled one is: its white caption no longer reads.
    Find(f, "ui/card/ok").colour = Color(0.69f, 0.59f, 0.87f);
    auto findings = ScreenAudit::Run(f);
    ASSERT_EQ(Rules(findings), std::set<std::string>{"contrast"}) << Lines(findings);
    f.controls[0].interactable = false;
    EXPECT_TRUE(ScreenAudit::Run(f).empty()) << Lines(ScreenAudit::Run(f));
    // Not working it now does not excuse a caption that does not fit.
    Element& caption = Find(f, "ui/card/ok/text");
    caption = Label(caption.path, caption.rect, caption.colour, 60, 14);
    EXPECT_EQ(Rules(ScreenAudit::Run(f)), std::set<std::string>{"overflow"});
}

TEST(ScreenAudit, LargeTextNeedsThreeToOne) {
    // 3.95:1 grey: fine at 24 points, at 18.7 points when bold, not at 18.7 points regular.
    const Color grey(0.5f, 0.5f, 0.5f);
    const auto findings = [&](float points, bool bold) {
        Frame f = CardWithButton();
        Element& t = Find(f, "ui/card/title");
        t = Label(t.path, t.rect, grey, points * f.pixelsPerPoint, 4);
        t.bold = bold;
        return ScreenAudit::Run(f).size();
    };
    EXPECT_EQ(findings(24.0f, false), 0u);
    EXPECT_EQ(findings(19.0f, true), 0u);
    EXPECT_EQ(findings(19.0f, false), 1u);
}

TEST(ScreenAudit, TextColourIsCompositedOverWhatLiesUnderIt) {
    Frame f = CardWithButton();
    // A translucent dark wash under the title darkens the white card to mid grey: dark ink no longer reads.
    f.elements.insert(f.elements.begin() + 1,
                      Image("ui/card/wash", {140, 1100, 800, 220}, Color(0, 0, 0, 0.7f)));
    for (auto& c : f.controls) ++c.element;
    auto findings = ScreenAudit::Run(f);
    ASSERT_EQ(findings.size(), 1u) << Lines(findings);
    EXPECT_EQ(findings[0].path, "ui/card/title");
    // The same text faded to nearly nothing is not seen at all, so it is not judged.
    Find(f, "ui/card/title").colour.a = 0.02f;
    EXPECT_TRUE(ScreenAudit::Run(f).empty());
}

TEST(ScreenAudit, FrontTextsReadOverWhatTheClusterPassDrew) {
    Frame f = Screen();
    f.elements.push_back(Label("ui/label", {100, 100, 600, 100}, Color::White(), 60, 5));
    f.under = [](glm::vec2) { return Color(0.95f, 0.95f, 0.95f); };  // a light cluster face
    EXPECT_EQ(Rules(ScreenAudit::Run(f)), std::set<std::string>{"contrast"});
    f.under = [](glm::vec2) { return Color(0.1f, 0.1f, 0.3f); };
    EXPECT_TRUE(ScreenAudit::Run(f).empty());
}

TEST(ScreenAudit, WhatLiesUnderAPanelIsOutOfReachAndNotRead) {
    Frame f = CardWithButton();
    Find(f, "ui/card/title").colour = Color::White();  // unreadable, but under the panel
    f.controls[0].listeners = 0;                       // dead, but out of reach
    f.elements.push_back(Image("ui/panel", {0, 0, kWidth, kHeight}, Color(0, 0, 0, 0.6f), true));
    EXPECT_TRUE(ScreenAudit::Run(f).empty()) << Lines(ScreenAudit::Run(f));
}

TEST(ScreenAudit, APanelThatStopsPlayMayCoverTheCluster) {
    Frame f = Screen();
    f.clusterCentre = glm::vec2(540, 900);
    f.elements.push_back(Image("ui/winPanel", {0, 0, kWidth, kHeight}, Color(0, 0, 0, 0.6f), true));
    EXPECT_TRUE(ScreenAudit::Run(f).empty());
    // A tint that lets the cluster show through, and one the probe measures clear at the centre (a
    // vignette), pass; the same tint measured opaque there fails.
    Frame g = Screen();
    g.clusterCentre = glm::vec2(540, 900);
    g.elements.push_back(Image("ui/freezeBG", {0, 0, kWidth, kHeight}, Color(0.6f, 0.8f, 1, 0.3f)));
    EXPECT_TRUE(ScreenAudit::Run(g).empty());
    g.elements[0].colour.a = 1.0f;
    EXPECT_TRUE(ScreenAudit::Run(g, [](size_t, glm::vec2) { return 0.05f; }).empty());
    EXPECT_EQ(ScreenAudit::Run(g, [](size_t, glm::vec2) { return 0.9f; }).size(), 1u);
    // Without a cluster on screen nothing is hidden.
    g.clusterCentre.reset();
    EXPECT_TRUE(ScreenAudit::Run(g).empty());
}

TEST(ScreenAudit, AHandInsideItsOwnPanelOrUnderAPanelIsFine) {
    Frame f = Screen();
    Element hand = Image("ui/tutoPanel/hand", {700, 500, 160, 160}, Color(1, 0.85f, 0.7f));
    hand.hint = true;
    f.elements.push_back(hand);
    f.elements.push_back(Image("ui/winPanel", {0, 0, kWidth, kHeight}, Color(0, 0, 0, 0.6f), true));
    EXPECT_TRUE(ScreenAudit::Run(f).empty());
    std::swap(f.elements[0], f.elements[1]);
    f.elements[0].path = "ui/tutoPanel";
    EXPECT_TRUE(ScreenAudit::Run(f).empty()) << Lines(ScreenAudit::Run(f));
}

// ---- The capture of a live tree ------------------------------------------------------------------------

class ScreenAuditCaptureTest : public UIFixture {};

TEST_F(ScreenAuditCaptureTest, DescribesTheTreeAsTheRendererDrawsIt) {
    const SpriteCatalogue sprites = SpriteCatalogue::Parse(
        R"({"sprites": {"card": {"size": [800, 600], "fill": "#ffffff", "radius": 40},
                        "icon": {"size": [200, 200], "fill": "#2fbf4f", "glyph": "heart"}}})",
        "test");
    ::Image* card = MakeImage("card", root(), 140, 600, 800, 600);
    card->SetSprite("card");
    Text* title =
        MakeRect("title", &card->transform(), 100, 400, 600, 120)->gameObject()->AddComponent<Text>();
    title->SetText("Hearts");
    title->SetFontSize(64);
    ::Image* icon = MakeImage("icon", &card->transform(), 300, 100, 200, 200);
    icon->SetSprite("icon");
    icon->gameObject()->AddComponent<Button>();
    engine.Frame(1.0f / 60.0f);

    // A layout of one line, as wide as the rect.
    const auto layout = [](const Text&, const Canvas::DrawItem& item) {
        return std::vector<Rect>{RectTransform::ScreenBounds(item.toScreen, item.rect)};
    };
    const ScreenAudit::Frame frame = ScreenAuditCapture::Capture("test", sprites, layout);
    ASSERT_EQ(frame.elements.size(), 3u);
    EXPECT_EQ(frame.elements[0].path, "Canvas/card");
    EXPECT_EQ(frame.elements[1].path, "Canvas/card/title");
    EXPECT_EQ(frame.elements[2].path, "Canvas/card/icon");
    EXPECT_EQ(frame.elements[0].colour, Color::White());
    EXPECT_FLOAT_EQ(frame.elements[0].radius, 40.0f);
    EXPECT_NEAR(frame.elements[1].points, 64.0f * 375.0f / 1080.0f, 1e-3);
    ASSERT_TRUE(frame.elements[2].glyph.has_value());
    EXPECT_FLOAT_EQ(frame.elements[2].glyph->width, 200 * 0.62f);
    EXPECT_NEAR(frame.pixelsPerPoint, 1080.0f / 375.0f, 1e-4);
    ASSERT_EQ(frame.controls.size(), 1u);
    EXPECT_EQ(frame.controls[0].path, "Canvas/card/icon");
    EXPECT_EQ(frame.controls[0].element, 2);

    // White on the white card, and a button nobody listens to.
    EXPECT_EQ(Rules(ScreenAudit::Run(frame)), (std::set<std::string>{"contrast", "dead"}));
    title->SetColor(Color(0.17f, 0.18f, 0.27f));
    icon->gameObject()->GetComponent<Button>()->onClick.AddListener([] {});
    EXPECT_TRUE(ScreenAudit::Run(ScreenAuditCapture::Capture("test", sprites, layout)).empty());
    // A hidden or switched-off button is no target.
    icon->gameObject()->GetComponent<Button>()->SetInteractable(false);
    EXPECT_FALSE(ScreenAuditCapture::Capture("test", sprites, layout).controls[0].interactable);
}

// ---- The list of known findings ------------------------------------------------------------------------

TEST(KnownFindings, NewFindingsAndFixedOnesBothFail) {
    std::vector<std::string> errors;
    const KnownFindings known = KnownFindings::Parse(
        "# comment\n"
        "fail_moves contrast UIManager/failPanel/card/moveLast/title\n"
        "fail_moves overlap UIManager/a & UIManager/b   \n"
        "map_row target LevelMap/topBar/settingsBtn\n"
        "\n",
        errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(known.keys().size(), 3u);
    const std::vector<ScreenAudit::Finding> found = {
        {"fail_moves", "contrast", "UIManager/failPanel/card/moveLast/title", "1.00"},
        {"fail_moves", "dead", "UIManager/x", "no listener"},
    };
    const auto c = known.Compare(found, {"fail_moves"});
    EXPECT_EQ(c.known, 1u);
    ASSERT_EQ(c.unexpected.size(), 1u);
    EXPECT_EQ(c.unexpected[0].rule, "dead");
    // The overlap no longer occurs; map_row did not run, so its line says nothing either way.
    EXPECT_EQ(c.gone, std::vector<std::string>{"fail_moves overlap UIManager/a & UIManager/b"});
}

TEST(KnownFindings, AMalformedLineIsReportedAndSkipped) {
    std::vector<std::string> errors;
    const KnownFindings known = KnownFindings::Parse("fail_moves contrast\nok dead Path/x\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("line 1"), std::string::npos);
    EXPECT_EQ(known.keys(), std::set<std::string>{"ok dead Path/x"});
}

}  // namespace

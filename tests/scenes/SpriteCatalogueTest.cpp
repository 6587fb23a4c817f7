// SpriteCatalogueTest.cpp -- reading the sprite catalogue: a vignette share is kept where it is a share of
// the shorter side (above 0, at most a half), and any other value skips that sprite with one error line
// while the rest of the catalogue loads, as does a member of the wrong type; the shipped red alert is a
// vignette.
#include "platform/engine/SpriteCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/TempDir.h"
#include "platform/engine/Log.h"

namespace {

std::string CatalogueWithVignette(const std::string& value) {
    return R"({"sprites": {
        "plain": {"size": [10, 10], "fill": "#ffffff"},
        "alert": {"size": [100, 200], "fill": "#ff0000", "vignette": )" +
           value + R"(}}})";
}

TEST(SpriteCatalogueTest, AVignetteIsAShareOfTheShorterSideOrTheSpriteIsSkipped) {
    struct Case {
        const char* value;
        bool kept;
    };
    for (const Case& c : {Case{"0.25", true}, Case{"0.5", true}, Case{"0", false}, Case{"-0.1", false},
                          Case{"0.8", false}, Case{"\"wide\"", false}}) {
        LogCapture log;
        const SpriteCatalogue catalogue = SpriteCatalogue::Parse(CatalogueWithVignette(c.value), "test");
        ASSERT_NE(catalogue.Find("plain"), nullptr) << c.value;
        const SpriteEntry* alert = catalogue.Find("alert");
        EXPECT_EQ(alert != nullptr, c.kept) << c.value;
        EXPECT_EQ(log.Count("'alert'"), c.kept ? 0u : 1u) << c.value;
        if (alert) {
            EXPECT_FLOAT_EQ(alert->vignette, std::stof(c.value));
        }
    }
    const SpriteCatalogue plain = SpriteCatalogue::Parse(CatalogueWithVignette("0.1"), "test");
    EXPECT_EQ(plain.Find("plain")->vignette, 0.0f) << "a sprite without one is a plain shape";
}

TEST(SpriteCatalogueTest, AMemberOfTheWrongTypeSkipsTheSpriteWithOneLine) {
    for (const char* member :
         {R"("radius": "round")", R"("radius": -4)", R"("glyph": 7)", R"("caption": [])"}) {
        LogCapture log;
        const std::string text =
            std::string(R"({"sprites": {"plain": {"size": [10, 10]}, "odd": {"size": [4, 4], )") + member +
            "}}}";
        const SpriteCatalogue catalogue = SpriteCatalogue::Parse(text, "test");
        EXPECT_NE(catalogue.Find("plain"), nullptr) << member;
        EXPECT_EQ(catalogue.Find("odd"), nullptr) << member;
        EXPECT_EQ(log.Count("'odd'"), 1u) << member;
    }
}

TEST(SpriteCatalogueTest, TheShippedRedAlertShadesTheEdgesOnly) {
    const SpriteCatalogue catalogue = SpriteCatalogue::Load(std::string(HOOKLE_ASSETS_DIR) + "/sprites.json");
    const SpriteEntry* alert = catalogue.Find("red_alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_GT(alert->vignette, 0.0f);
    EXPECT_LT(alert->vignette, 0.35f) << "the band must leave the cluster in the middle clear";
}

// The renderer takes the scenes' reading of the same file instead of parsing it again; a catalogue from
// another file, or one parsed from text, is never handed out for a path.
TEST(SpriteCatalogueTest, LoadSharedHandsOutTheInstalledReadingOfTheSamePathOnly) {
    TempDir dir;
    const std::string first = dir.File("first.json"), second = dir.File("second.json");
    std::ofstream(first) << R"({"sprites": {"old": {"size": [1, 1]}}})";
    std::ofstream(second) << R"({"sprites": {"other": {"size": [2, 2]}}})";
    SpriteCatalogue::Load(first).InstallAsSizeProvider();
    // Rewritten on disk: a shared reading still holds what was installed, a fresh one what is there now.
    std::ofstream(first) << R"({"sprites": {"new": {"size": [3, 3]}}})";
    const SpriteCatalogue shared = SpriteCatalogue::LoadShared(first);
    EXPECT_NE(shared.Find("old"), nullptr);
    EXPECT_EQ(shared.Find("new"), nullptr);
    EXPECT_NE(SpriteCatalogue::Load(first).Find("new"), nullptr);
    const SpriteCatalogue other = SpriteCatalogue::LoadShared(second);
    EXPECT_NE(other.Find("other"), nullptr);
    EXPECT_EQ(other.Find("old"), nullptr);

    SpriteCatalogue::Parse(R"({"sprites": {"text": {"size": [4, 4]}}})", first).InstallAsSizeProvider();
    EXPECT_NE(SpriteCatalogue::LoadShared(first).Find("new"), nullptr) << "a text's catalogue has no file";
    EXPECT_EQ(SpriteCatalogue::LoadShared(first).Find("text"), nullptr);
    // The shipped catalogue goes back in, for the tests after this one.
    SpriteCatalogue::Load(std::string(HOOKLE_ASSETS_DIR) + "/sprites.json").InstallAsSizeProvider();
}

}  // namespace

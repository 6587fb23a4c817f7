// SpriteCatalogueTest.cpp -- reading the sprite catalogue: a vignette share is kept where it is a share of
// the shorter side (above 0, at most a half), and any other value skips that sprite with one error line
// while the rest of the catalogue loads, as does a member of the wrong type; the shipped red alert is a
// vignette.
#include "platform/engine/SpriteCatalogue.h"

#include <gtest/gtest.h>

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

}  // namespace

// AppSettingsTest.cpp -- the shipped settings file, and safe defaults with one clear line for bad files and
// values.
#include "platform/AppSettings.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/attribution.h"
#include "platform/engine/Log.h"

namespace {
// Checks how application settings are loaded, from the shipped file and from deliberately broken
// input. A file that cannot be used gives the full set of defaults and one error line, whereas a
// bad value inside a good file costs only that value and leaves its neighbours alone. The defaults
// are compared in one place, so a new setting needs its default added here for the failure tests
// to cover it. Log lines are captured before each load, because their number and wording are part
// of what is checked.
void ExpectDefaults(const AppSettings& s) {
    EXPECT_EQ(s.SupportAddress(), "");
    EXPECT_EQ(s.PackageIdentifier(), "");
    EXPECT_EQ(s.ServicesEnvironment(), "production");
    EXPECT_TRUE(s.AttributionTokens().empty());
}
}  // namespace

TEST(AppSettings, ShippedFileIsCompleteAndWellFormed) {
    LogCapture log;
    AppSettings s = AppSettings::Load(std::string(HOOKLE_ASSETS_DIR) + "/settings.json");
    // front() is evaluated only if the check fails, which means that there is at least one line,
    // so it is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_NE(s.SupportAddress().find('@'), std::string::npos);
    EXPECT_FALSE(s.PackageIdentifier().empty());
    EXPECT_EQ(s.ServicesEnvironment(), "production");

    // One token per product of the store catalogue, no more; two of the no-ads products share one.
    const std::set<std::string> catalogue = {"hookle_noadsnew",        "noads_hookle",
                                             "noads_199_hookle",       "noads_299_hookle",
                                             "noads_399_hookle",       "hookle_noads24h",
                                             "hookle_1h_liveandcoins", "hookle_noads_1h_liveandcoins",
                                             "hookle_starterpack",     "hookle_specialgoldpack",
                                             "hookle_superbundle",     "hookle_superbundle_2",
                                             "hookle_vipbundle",       "hookle_vipbundle_2",
                                             "hookle_1kgold",          "hookle_5kgold",
                                             "hookle_10kgold",         "hookle_25kgold",
                                             "hookle_50kgold",         "hookle_100kgold",
                                             "hookle_minibundle",      "hookle_largebundle"};
    std::set<std::string> products, distinct;
    for (const auto& [product, token] : s.AttributionTokens()) {
        EXPECT_TRUE(AttributionService::IsWellFormedToken(token)) << product;
        products.insert(product);
        distinct.insert(token);
    }
    // Comparing whole sets catches a product without a token as well as a token for a product that
    // is not in the catalogue. A product added to the store needs an entry in both places.
    EXPECT_EQ(products, catalogue);
    // With 22 products and one shared token there must be 21 different tokens. Any other
    // accidental sharing lowers the number and fails here.
    EXPECT_EQ(distinct.size(), catalogue.size() - 1);
    EXPECT_EQ(s.AttributionToken("noads_hookle"), s.AttributionToken("noads_199_hookle"));
}

TEST(AppSettings, BadFileGivesTheDefaultsWithOneErrorLine) {
    TempFolder dir;
    struct Case {
        const char* label;
        std::string path;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", dir.File("absent.json"), "cannot read"},
        {"cut short", dir.Write("short.json", "{\n  \"supportAddress\": \"help@hooklepuzzle.com\",\n"),
         "short.json:3:"},
        {"not an object", dir.Write("list.json", "[\"production\"]"), "not a JSON object"},
        {"empty", dir.Write("empty.json", ""), "not valid JSON"},
        {"a number beyond a double", dir.Write("huge.json", "{\"tokens\": 1e309}"), "number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        AppSettings s = AppSettings::Load(c.path);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("using the defaults"));
        ExpectDefaults(s);
    }
}

TEST(AppSettings, EachBadValueKeepsItsDefaultWithOneWarningAndGoodValuesStay) {
    Json doc = Json::parse(R"({
        "supportAddress": 5,
        "packageIdentifier": "com.hooklepuzzle.hookle",
        "servicesEnvironment": "",
        "attributionTokens": {"hookle_1kgold": "zfzxn9", "hookle_5kgold": "SECRET", "hookle_10kgold": 583}
    })");
    LogCapture log;
    AppSettings s = AppSettings::FromJson(doc, "test.json");
    // One line for each bad value: the address, the environment and two of the three tokens. The
    // good package identifier and the good token add none.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Count("\"supportAddress\" is not a valid value"), 1u);
    EXPECT_EQ(log.Count("\"servicesEnvironment\" is not a valid value"), 1u);
    EXPECT_EQ(log.Count("attribution token of \"hookle_5kgold\""), 1u);
    EXPECT_EQ(log.Count("attribution token of \"hookle_10kgold\""), 1u);
    EXPECT_FALSE(log.Contains("SECRET"));  // a token, even a bad one, is never logged

    EXPECT_EQ(s.SupportAddress(), "");
    EXPECT_EQ(s.PackageIdentifier(), "com.hooklepuzzle.hookle");
    EXPECT_EQ(s.ServicesEnvironment(), "production");
    // Rejected tokens are left out of the map altogether, so only hookle_1kgold remains.
    EXPECT_EQ(s.AttributionTokens().size(), 1u);
    EXPECT_EQ(s.AttributionToken("hookle_1kgold"), "zfzxn9");
}

TEST(AppSettings, MissingMembersAndBadShapesAreNamed) {
    struct Case {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"packageIdentifier": "hookle"})", "\"packageIdentifier\" is not a valid value"},
        {R"({"supportAddress": "support.hooklepuzzle.com"})", "\"supportAddress\" is not a valid value"},
        {R"({"attributionTokens": ["zfzxn9"]})", "\"attributionTokens\" is not an object"},
        {R"({})", "\"servicesEnvironment\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        ExpectDefaults(AppSettings::FromJson(Json::parse(c.text), "test.json"));
        // Only the named message is counted, not all the lines, because each of these texts also
        // lacks other members, and a missing member can bring a warning of its own.
        EXPECT_EQ(log.Count(c.logged), 1u);
    }
}

TEST(AppSettings, AbsentTokenIsEmptyWithOneWarning) {
    // Settings built without a file hold no tokens, so any product will do to reach the
    // missing-token path.
    AppSettings s;
    LogCapture log;
    EXPECT_EQ(s.AttributionToken("hookle_vipbundle"), "");
    EXPECT_EQ(log.Count("no attribution token for product \"hookle_vipbundle\""), 1u);
}

// PopUpSettingsTest.cpp -- the pop-ups' scene values: the shipped file, and content that cannot be used
// (one error line, no pop-ups).
#include <gtest/gtest.h>

#include <string>

#include "economy/IAPCatalogue.h"
#include "platform/engine/Log.h"
#include "scenes/PopUpSettings.h"

namespace {

// One pop-up's members, with `extra` laid over them ("key": value pairs that replace the ones given here).
std::string Offer(const std::string& suffix, const std::string& extra = "") {
    // The suffix keeps the saved keys of one pop-up apart from another's: "0" gives O0, T0 and B0.
    // Two calls with the same suffix are how the "used twice" case gets its clash.
    std::string text = "{\"openedKey\":\"O" + suffix + "\",\"countdownKey\":\"T" + suffix +
                       "\",\"boughtKey\":\"B" + suffix +
                       "\",\"iapID\":\"hookle_minibundle\",\"iapIDTwo\":\"hookle_largebundle\","
                       "\"countdown\":60,\"restart\":30";
    // The extra pairs go after the defaults, so a replaced key stands twice in the object and the
    // later one has to win. With "restart":0 the text ends in "restart":30,"restart":0}.
    if (!extra.empty()) text += "," + extra;
    return text + "}";
}

TEST(PopUpSettingsTest, TheShippedPopUpsSellWhatTheStoreSellsAndSwitchToOffersWithoutAdRemoval) {
    LogCapture log;
    const PopUpSettings settings = PopUpSettings::Load(HOOKLE_ASSETS_DIR "/popups.json");
    EXPECT_TRUE(log.Lines().empty());
    // This has to stop the test on failure, because the checks below index the list directly.
    ASSERT_EQ(settings.popUps.size(), 4u) << "the fourth icon moves up when the third is bought";
    EXPECT_FLOAT_EQ(settings.startPopUpMinutes, 10.0f);
    const auto removesAds = [](const std::string& id) {
        // Find's result is used without a null check. That holds because a product the store lacks
        // leaves the list empty, and the size check above has then already ended the test.
        for (const IAPProduct::Grant& g : IAPCatalogue::Find(id)->grants)
            if (g.step == IAPProduct::Step::NoAds) return true;
        return false;
    };
    // The first pop-up switches nothing when bought, so its product must not remove ads (the others would
    // then still offer ad removal); every other first offer removes ads and its second offer does not.
    EXPECT_FALSE(removesAds(settings.popUps[0].iapID));
    for (size_t i = 1; i < settings.popUps.size(); ++i) {
        EXPECT_TRUE(removesAds(settings.popUps[i].iapID)) << i;
        EXPECT_FALSE(removesAds(settings.popUps[i].iapIDTwo)) << i;
    }
}

// Each case breaks one rule and leaves the rest of the text usable. One bad pop-up empties the
// whole list; it is not skipped on its own.
TEST(PopUpSettingsTest, ContentThatCannotBeUsedLogsOneLineAndGivesNoPopUps) {
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    // The third field is a piece of the expected error line, so rewording a message means changing
    // it here too. The last case keeps countdown at 60 and sets only restart to 0.
    const Case cases[] = {
        {"not JSON", "{\"popUps\": [", "not a JSON object"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a wrong type", "{\"popUps\": [" + Offer("0", "\"countdown\":\"soon\"") + "]}", "wrong type"},
        {"no minutes", "{\"startPopUpMinutes\": 0, \"popUps\": [" + Offer("0") + "]}", "startPopUpMinutes"},
        {"a negative play time", "{\"playtime\": -5, \"popUps\": [" + Offer("0") + "]}", "playtime"},
        {"a product the store lacks", "{\"popUps\": [" + Offer("0", "\"iapIDTwo\":\"hookle_free\"") + "]}",
         "hookle_free"},
        {"an empty key", "{\"popUps\": [" + Offer("0", "\"boughtKey\":\"\"") + "]}", "empty saved key"},
        {"a key used twice", "{\"popUps\": [" + Offer("0") + "," + Offer("0") + "]}", "used twice"},
        {"a countdown of 0", "{\"popUps\": [" + Offer("0", "\"restart\":0") + "]}", "countdown"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count of one line from adding up over the loop.
        LogCapture log;
        const PopUpSettings settings = PopUpSettings::Parse(c.text, "popups.json");
        EXPECT_TRUE(settings.popUps.empty()) << c.what;
        // Must end the test on failure, as the next check's message reads the first line.
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.said)) << c.what << ": " << log.Lines()[0];
        EXPECT_TRUE(log.Contains("popups.json")) << c.what;
    }
    // A path that does not exist has to end like unusable text: no pop-ups and a single line.
    LogCapture log;
    EXPECT_TRUE(PopUpSettings::Load("/no/such/popups.json").popUps.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(PopUpSettingsTest, GoodContentIsTakenAsItStands) {
    LogCapture log;
    const PopUpSettings settings = PopUpSettings::Parse(
        "{\"startPopUpMinutes\": 2.5, \"playtime\": 30, \"popUps\": [" + Offer("0") + "," + Offer("1") + "]}",
        "popups.json");
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(settings.popUps.size(), 2u);
    EXPECT_FLOAT_EQ(settings.startPopUpMinutes, 2.5f);
    EXPECT_FLOAT_EQ(settings.playtime, 30.0f);
    // Reading the second entry shows that the order of the text is kept and that the two pop-ups
    // do not share values.
    EXPECT_EQ(settings.popUps[1].openedKey, "O1");
    EXPECT_EQ(settings.popUps[1].iapIDTwo, "hookle_largebundle");
    EXPECT_FLOAT_EQ(settings.popUps[1].restart, 30.0f);
}

}  // namespace

// BoosterTest.cpp -- the shared booster record: the project file and the remote text laid over it in place,
// all or nothing.
#include "boosters/Booster.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/JsonRecord.h"

namespace {

// Checks how a booster record is read from the project's JSON file and how a remote JSON text
// changes it in place. The helper builds a known three-entry record, so the overlay tests need no
// file. Each call gives a fresh record, which lets a test change one and compare it with another.
// An accepted text replaces the whole list or leaves it alone, and a refused one must leave the
// record as it was.
Booster Project() {
    return Booster{{{"Freeze", 200, 20, 6, 2}, {"Magnet", 300, 10, 8, 2}, {"Ghost", 450, 8, 11, 1}}};
}

}  // namespace

TEST(Booster, TheShippedRecordHoldsThreePlayableBoostersInOrder) {
    // The directory macro has to expand to a string literal, because it is joined to the file name
    // by literal concatenation.
    const Booster shipped = Booster::LoadProject(HOOKLE_ASSETS_DIR "/boosters.json");
    // Fatal on a wrong size, because the checks below index entries 0 to 2.
    ASSERT_EQ(shipped.boosterDatas.size(), 3u);
    EXPECT_EQ(shipped.boosterDatas[0].name, "Freeze");
    EXPECT_EQ(shipped.boosterDatas[1].name, "Magnet");
    EXPECT_EQ(shipped.boosterDatas[2].name, "Ghost");
    EXPECT_EQ(shipped.FirstFault(), "");
    // Unlocked one after another, each after the level-start tutorials (first levels, turning from 4).
    EXPECT_LT(shipped.boosterDatas[0].startLevel, shipped.boosterDatas[1].startLevel);
    // Strict comparison, so a shared start level fails: 6, 8, 11 would pass and 6, 8, 8 would not.
    EXPECT_LT(shipped.boosterDatas[1].startLevel, shipped.boosterDatas[2].startLevel);
    EXPECT_GT(shipped.boosterDatas[0].startLevel, 4);
}

TEST(Booster, AMissingProjectFileGivesNoBoosters) {
    EXPECT_TRUE(Booster::LoadProject("/no/such/boosters.json").boosterDatas.empty());
}

TEST(Booster, TheRemoteFormIsTheRecordsJsonForm) {
    const Booster record = Project();
    // Starts without entries, so the values checked below can only have come from the text.
    Booster copy;
    ASSERT_TRUE(copy.OverwriteFromRemote(JsonRecord::ToText(record)));
    ASSERT_EQ(copy.boosterDatas.size(), 3u);
    EXPECT_EQ(copy.boosterDatas[2].name, "Ghost");
    EXPECT_FLOAT_EQ(copy.boosterDatas[2].price, 450.0f);
    EXPECT_EQ(copy.boosterDatas[1].startLevel, 8);
}

TEST(Booster, AShorterRemoteListReplacesTheWholeList) {
    Booster record = Project();
    ASSERT_TRUE(record.OverwriteFromRemote(
        R"({"boosterDatas": [{"name": "Freeze", "price": 50, "coolDown": 5, "startLevel": 1, "startCount": 9}]})"));
    ASSERT_EQ(record.boosterDatas.size(), 1u);
    EXPECT_FLOAT_EQ(record.boosterDatas[0].price, 50.0f);
    EXPECT_EQ(record.boosterDatas[0].startCount, 9);
}

TEST(Booster, AnEntryLaysOverNothingButTheListItReplaces) {
    // The list is replaced whole: an entry's absent fields take the entry's defaults, not the old entry's.
    Booster record = Project();
    // A name alone is enough for an entry to be accepted. The price falls from 200 to 0 instead of
    // keeping the old value.
    ASSERT_TRUE(record.OverwriteFromRemote(R"({"boosterDatas": [{"name": "Freeze"}]})"));
    ASSERT_EQ(record.boosterDatas.size(), 1u);
    EXPECT_FLOAT_EQ(record.boosterDatas[0].price, 0.0f);
    // A text without the list leaves it as it was.
    Booster other = Project();
    // True means the text was accepted, not that it changed something: an unknown key is passed
    // over.
    ASSERT_TRUE(other.OverwriteFromRemote(R"({"somethingElse": 1})"));
    EXPECT_EQ(other.boosterDatas.size(), 3u);
}

TEST(Booster, AnUnusableRemoteTextChangesNothing) {
    struct Case {
        const char* why;
        const char* text;
    };
    // The first cases fail on syntax or type. From the missing name on, the JSON is well formed
    // and the values themselves break the record's rules.
    const Case cases[] = {
        {"not JSON", R"({"boosterDatas": [)"},
        {"not an object", R"([1, 2])"},
        {"a list of the wrong type", R"({"boosterDatas": 3})"},
        {"a price that is text", R"({"boosterDatas": [{"name": "Freeze", "price": "cheap"}]})"},
        {"a whole number of levels given as a fraction",
         R"({"boosterDatas": [{"name": "F", "startLevel": 2.5}]})"},
        {"no name", R"({"boosterDatas": [{"price": 10, "coolDown": 1}]})"},
        {"a repeated name", R"({"boosterDatas": [{"name": "F"}, {"name": "F"}]})"},
        {"a negative price", R"({"boosterDatas": [{"name": "F", "price": -10}]})"},
        {"a negative cooldown", R"({"boosterDatas": [{"name": "F", "coolDown": -1}]})"},
        {"a negative free stock", R"({"boosterDatas": [{"name": "F", "startCount": -2}]})"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so damage done by one text cannot show up as a failure of the
        // next.
        Booster record = Project();
        EXPECT_FALSE(record.OverwriteFromRemote(c.text)) << c.why;
        // Comparing the full text form also catches a half-applied overlay, such as a list already
        // cleared when the fault was found.
        EXPECT_EQ(JsonRecord::ToText(record), JsonRecord::ToText(Project())) << c.why;
    }
}

TEST(Booster, AnEmptyRemoteTextKeepsTheProjectValues) {
    Booster record = Project();
    EXPECT_TRUE(record.OverwriteFromRemote(""));
    EXPECT_EQ(JsonRecord::ToText(record), JsonRecord::ToText(Project()));
}

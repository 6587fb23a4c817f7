// The saved-key register: fresh-install defaults, key spellings, and one type per key.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>

#include "common/TempDir.h"
#include "data/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {

// Runs the typed keys over Prefs, which reads and writes the store of the engine alive at the
// time. Most tests use the fixture's engine and count on its store starting empty; the last one
// opens three engines in turn on one file to see what outlives a run. Bad values are written
// through Prefs and read through the typed keys, so the range check under test is the one on
// reading.
class SavedKeysTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(SavedKeysTest, FreshInstallReadsGiveTheirDefaults) {
    EXPECT_EQ(SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney), 1000.0f);
    // The key's declared default is 0; the starting 1000 comes from the read site that passes it.
    EXPECT_EQ(SavedKeys::Player_Money.Get(), 0.0f);
    EXPECT_EQ(SavedKeys::LEVEL.Get(), 1);
    EXPECT_EQ(SavedKeys::LEVEL.Get(0), 0) << "pacing and rating sites read level 0 before the first win";
    EXPECT_EQ(SavedKeys::LevelIndex.Get(), 3);
    EXPECT_EQ(SavedKeys::LevelMode.Get(), 0);
    EXPECT_EQ(SavedKeys::Sound.Get(), 1);
    EXPECT_EQ(SavedKeys::Vibration.Get(), 1);
    EXPECT_EQ(SavedKeys::Health_Count.Get(), 5);
    EXPECT_EQ(SavedKeys::Heart_Date.Get(), "");
    EXPECT_FALSE(SavedKeys::Tutorial1.Has());
}

TEST_F(SavedKeysTest, DeletingEveryKeyReturnsToFreshInstall) {
    SavedKeys::LEVEL.Set(12);
    SavedKeys::Player_Money.Set(5.5f);
    SavedKeys::Heart_Date.Set("2026-12-22T10:00:00Z");
    SavedKeys::Tutorial1.Set(3);
    // Prefs clears the store beneath the typed keys, so the reads below also show that a key does
    // not hold on to its last written value.
    Prefs::DeleteAll();
    EXPECT_EQ(SavedKeys::LEVEL.Get(), 1);
    EXPECT_EQ(SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney), 1000.0f);
    EXPECT_EQ(SavedKeys::Heart_Date.Get(), "");
    EXPECT_FALSE(SavedKeys::Tutorial1.Has());
}

TEST_F(SavedKeysTest, PatternKeysAreSpelledAsStored) {
    const struct {
        IntKey key;
        const char* name;
    } cases[] = {
        {SavedKeys::MoveCount(12), "moveCount12"},
        {SavedKeys::LevelObject(12, 3), "12Object3"},
        {SavedKeys::BoosterStartCount("Magnet"), "MagnetStartCount"},
        {SavedKeys::BoosterTutorial("Magnet"), "Magnet_Tutorial"},
        {SavedKeys::PopUpClosedIntoIcon("SpecialOffer", 2), "SpecialOffer2"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key.name(), c.name);
    SavedKeys::LevelObject(12, 3).Set(1);
    // The raw lookup shows that the typed Set stores under exactly this name.
    EXPECT_TRUE(Prefs::HasKey("12Object3"));
}

TEST_F(SavedKeysTest, EveryFixedKeyIsRegisteredOnceWithOneType) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : SavedKeys::FixedKeys()) {
        // emplace keeps the first entry and reports false for a name already present, so a second
        // registration fails even when its type agrees.
        auto [it, inserted] = seen.emplace(entry.name, entry.type);
        EXPECT_TRUE(inserted) << entry.name << " is registered twice";
    }
    EXPECT_EQ(seen.at("Player_Money"), "float");
    EXPECT_EQ(seen.at("Heart_Date"), "text");
}

// Values no play can produce (a damaged or edited store) read as the key's declared default with one line;
// the row itself stays until the game writes the key.
TEST_F(SavedKeysTest, ASavedValueOutsideItsKeysRangeReadsAsTheDefaultWithOneLine) {
    // The cases carry int and float values alike in a double, which holds INT_MAX and INT_MIN
    // exactly.
    const double inf = INFINITY;
    const struct {
        const char* key;
        bool isInt;
        double saved;
        double reads;
    } cases[] = {
        {"LEVEL", true, INT_MAX, 1},  // the map's slot arithmetic would overflow
        {"LEVEL", true, INT_MIN, 1},
        {"LEVEL", true, 0, 1},
        {"Health_Count", true, -3, 5},
        {"Player_Money", false, -100, 0},
        {"Player_Money", false, inf, 0},
        {"Player_Money", false, -inf, 0},
        {"UnlimitedHeart_Timer", false, inf, 0},  // unlimited hearts forever
        {"UnlimitedHeart_Timer", false, -5, 0},
        {"Heart_Timer", false, 1e30, 0},
        {"ColorCamera", true, 9, 0},  // no background chosen: the level keeps its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.saved);
        // Each case starts from an empty store. LEVEL comes three times and must log its line each
        // time, so the limit of one line does not last for the whole run.
        Prefs::DeleteAll();
        if (c.isInt)
            Prefs::SetInt(c.key, static_cast<int>(c.saved));
        else
            Prefs::SetFloat(c.key, static_cast<float>(c.saved));
        // Capture starts after the write, so only lines from the reads are counted.
        LogCapture log;
        // These two maps lead from a case's name to its typed key. A new case needs its key in the
        // map of its kind, since at() throws for a name that is not there.
        const std::map<std::string, const IntKey*> ints = {{"LEVEL", &SavedKeys::LEVEL},
                                                           {"Health_Count", &SavedKeys::Health_Count},
                                                           {"ColorCamera", &SavedKeys::ColorCamera}};
        const std::map<std::string, const FloatKey*> floats = {
            {"Player_Money", &SavedKeys::Player_Money},
            {"Heart_Timer", &SavedKeys::Heart_Timer},
            {"UnlimitedHeart_Timer", &SavedKeys::UnlimitedHeart_Timer}};
        double read[2];
        // For LEVEL the read site passes 1 + 1000 = 1001 and must still get 1; for the float keys
        // it passes 1000 and must get 0.
        for (double& r : read) {
            // The read site's own default is not what comes back: the value is there, only refused.
            if (c.isInt)
                r = ints.at(c.key)->Get(ints.at(c.key)->fallback() + 1000);
            else
                r = floats.at(c.key)->Get(SavedKeys::kStartingMoney);
        }
        EXPECT_EQ(read[0], c.reads);
        EXPECT_EQ(read[1], c.reads);
        // The quotes keep a search for Heart_Timer from also matching a line about
        // UnlimitedHeart_Timer.
        EXPECT_EQ(log.Count(std::string("\"") + c.key + "\""), 1u) << "one line, not one per read";
        EXPECT_TRUE(Prefs::HasKey(c.key)) << "the row is kept";
    }
    // A write replaces the bad value and reads normally again.
    LogCapture log;
    SavedKeys::LEVEL.Set(12);
    EXPECT_EQ(SavedKeys::LEVEL.Get(), 12);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(SavedKeysFileTest, AnOutOfRangeRowSurvivesInTheFileUntilTheKeyIsWritten) {
    // Declared before the engines, so the folder is removed only after the last of them has gone.
    TempDir dir;
    Engine::Options options;
    options.storePath = dir.File("store.db");
    {
        // The inner scopes end each engine before the next one opens the same file.
        Engine first(options);
        Prefs::SetInt("LEVEL", INT_MAX);
    }
    {
        Engine second(options);
        LogCapture log;
        EXPECT_EQ(SavedKeys::LEVEL.Get(), 1);
        EXPECT_EQ(log.Count("LEVEL"), 1u);
    }
    Engine third(options);
    // Read past the typed key: the second engine's refused read has not changed the row.
    EXPECT_EQ(Prefs::GetInt("LEVEL"), INT_MAX);
    SavedKeys::LEVEL.Set(4);
    EXPECT_EQ(SavedKeys::LEVEL.Get(), 4);
}

}  // namespace

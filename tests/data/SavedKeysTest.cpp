// The saved-key register: fresh-install defaults, key spellings, and one type per key.
#include <gtest/gtest.h>

#include <map>

#include "data/SavedKeys.h"
#include "platform/engine/Engine.h"

namespace {

class SavedKeysTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(SavedKeysTest, FreshInstallReadsGiveTheirDefaults) {
    EXPECT_EQ(SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney), 1000.0f);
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
    EXPECT_TRUE(Prefs::HasKey("12Object3"));
}

TEST_F(SavedKeysTest, EveryFixedKeyIsRegisteredOnceWithOneType) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : SavedKeys::FixedKeys()) {
        auto [it, inserted] = seen.emplace(entry.name, entry.type);
        EXPECT_TRUE(inserted) << entry.name << " is registered twice";
    }
    EXPECT_EQ(seen.at("Player_Money"), "float");
    EXPECT_EQ(seen.at("Heart_Date"), "text");
}

}  // namespace

// The level map's slots, badges, labels, coins and play button, on the map scene as the game builds it.
#include "progression/LevelMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "progression/HeartSystem.h"
#include "scenes/MapSceneBuilder.h"

namespace {

class LevelMapTest : public ::testing::Test {
protected:
    LevelMapTest() {
        modes.levels = {1, 2, 3, 4, 5, 6};
        modes.levelModes = {0, 0, 0, 0, 2, 1};
        engine.scenes().Register(2, "LevelMap", [this] { MapSceneBuilder(modes).Build(); });
        engine.scenes().Register(3, "Level1", [] {});
        engine.scenes().Register(7, "Level5", [] {});
        engine.scenes().Register(10, "Level8", [] {});
    }
    LevelMap& Open(int level) {
        engine.store().SetInt("LEVEL", level);
        engine.LoadSceneNow(2);
        engine.Frame(1.0f / 60.0f);
        return *LevelMap::Instance;
    }
    bool Shown(const std::string& name) {
        return GameObject::FindIncludingInactive(name)->activeInHierarchy();
    }
    std::string Label(int slot) { return LevelMap::Instance->levelMapLevelNumber.at(slot)->text(); }

    LevelData modes;
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
};

TEST_F(LevelMapTest, SlotsBelowLevelOneAreHidden) {
    const struct {
        int level;
        bool slot0, slot1, slot2;
    } cases[] = {
        {1, false, false, false}, {2, false, false, true}, {3, false, true, true}, {4, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        EXPECT_EQ(Shown("slot0"), c.slot0);
        EXPECT_EQ(Shown("slot1"), c.slot1);
        EXPECT_EQ(Shown("slot2"), c.slot2);
        EXPECT_EQ(Label(3), std::to_string(c.level));
        EXPECT_EQ(Label(4), std::to_string(c.level + 1));
    }
}

// A saved level number no play reaches reads as level 1: the slots' numbers are computed from it.
TEST_F(LevelMapTest, ALevelNumberOutOfItsRangeShowsTheFirstLevel) {
    for (int saved : {INT_MAX, INT_MIN, -4}) {
        SCOPED_TRACE(saved);
        LogCapture log;
        Open(saved);
        EXPECT_EQ(Label(3), "1");
        EXPECT_EQ(Label(4), "2");
        EXPECT_FALSE(Shown("slot2"));
        EXPECT_EQ(log.Count("\"LEVEL\""), 1u);
    }
}

TEST_F(LevelMapTest, AVeryHardCurrentLevelGetsItsIconBadgeLabelPlaceAndMode) {
    engine.store().SetInt("LevelIndex", 7);
    LevelMap& map = Open(5);
    EXPECT_EQ(map.levelMode[3], 2);
    EXPECT_EQ(map.levelMapLevelSprite[3]->sprite(), "map_level_very_hard");
    EXPECT_TRUE(map.levelHardImage[3]->gameObject()->activeSelf());
    EXPECT_EQ(map.levelHardImage[3]->sprite(), "badge_very_hard");
    EXPECT_EQ(map.levelMapLevelNumber[3]->GetComponent<RectTransform>()->anchoredPosition(),
              glm::vec2(0.0f, LevelMap::kBadgedLabelY));
    EXPECT_EQ(map.levelHardImage[4]->sprite(), "badge_hard") << "level 6 is hard";
    EXPECT_FALSE(map.levelHardImage[2]->gameObject()->activeSelf()) << "level 4 is normal";
    map.OpenLevel();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.store().GetInt("LevelMode"), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 7);
}

// A saved level index that names no level scene (a store from a build with more levels, or damaged) is
// mended once to the return level, so that play goes on instead of every press doing nothing.
TEST_F(LevelMapTest, ASavedIndexNamingNoLevelPlaysOnFromTheReturnLevel) {
    for (int saved : {0, 1, 2, -1, -5, 11, 9999, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(saved);
        engine.store().SetInt("LevelIndex", saved);
        LogCapture log;
        LevelMap& map = Open(20);
        EXPECT_EQ(engine.store().GetInt("LevelIndex"), 10);
        map.OpenLevel();
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 10);
        Open(20).OpenLevel();
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 10);
        EXPECT_EQ(log.Count("LevelIndex"), 1u) << "one line, once";
    }
    // A real level stays as it is.
    engine.store().SetInt("LevelIndex", 7);
    LogCapture log;
    Open(5).OpenLevel();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 7);
    EXPECT_EQ(log.Count("LevelIndex"), 0u);
}

TEST_F(LevelMapTest, ARemoteRecordWithOnlyModesKeepsTheLevelsList) {
    services.Analytics().SetRemote("LevelDataSettings", R"({"levelModes": [1, 1, 1]})");
    LevelMap& map = Open(1);
    EXPECT_EQ(map.levelData.levelModes, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(map.levelData.levels, modes.levels);
    EXPECT_EQ(map.levelMode[3], 1);
}

TEST_F(LevelMapTest, UnlimitedHeartsReplaceTheCountAndTheButton) {
    engine.store().SetInt("UnlimitedHeart", 1);
    LevelMap& map = Open(4);
    EXPECT_TRUE(map.infiniteHeartIcon->activeSelf());
    EXPECT_FALSE(map.heartCountTxt->gameObject()->activeSelf());
    EXPECT_FALSE(map.heartPanelBtn->gameObject()->activeSelf());
    EXPECT_TRUE(map.heartTimeTxt->gameObject()->activeSelf());
}

// The once-per-install offer opens on the first map after an interstitial, and never again.
TEST_F(LevelMapTest, TheNoAdsOfferOpensOnceAfterTheFirstInterstitial) {
    Open(4);
    EXPECT_FALSE(Shown("noadsPanel"));
    EXPECT_FALSE(engine.store().HasKey("ShowNoAdsOffer"));
    engine.store().SetInt("InterCount", 1);
    Open(4);
    EXPECT_TRUE(Shown("noadsPanel"));
    EXPECT_EQ(engine.store().GetInt("ShowNoAdsOffer"), 1);
    Open(4);
    EXPECT_FALSE(Shown("noadsPanel"));
}

TEST_F(LevelMapTest, CoinsShowTheSavedBalanceAndSetCoinTextAddsToIt) {
    engine.store().SetFloat("Player_Money", 1234.5f);
    LevelMap& map = Open(4);
    EXPECT_EQ(map.coinText->text(), "1234.5");
    map.SetCoinText(0);
    EXPECT_EQ(map.coinText->text(), "1234.5");
    map.SetCoinText(500);
    EXPECT_EQ(engine.store().GetFloat("Player_Money"), 1734.5f);
    EXPECT_EQ(map.coinText->text(), "1734.5");
    engine.store().DeleteKey("Player_Money");
    EXPECT_EQ(Open(4).coinText->text(), "1000") << "an unsaved balance is the starting coins";
}

// After a win the map counts its coin label up from the balance before the gain, in whole coins, and ends on
// the balance itself; the count is used once, and a count from above the balance shows the balance at once.
TEST_F(LevelMapTest, TheCoinLabelCountsTheGainIn) {
    engine.store().SetFloat("Player_Money", 1046.0f);
    LevelMap::countCoinsFrom = 1000.0f;
    LevelMap& map = Open(4);  // its first frame has run
    EXPECT_LT(std::stoi(map.coinText->text()), 1010);
    EXPECT_FALSE(LevelMap::countCoinsFrom.has_value());
    for (int i = 0; i < 18; ++i) engine.Frame(1.0f / 60.0f);
    const int midway = std::stoi(map.coinText->text());
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 1046);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(map.coinText->text(), "1046");
    EXPECT_EQ(Open(4).coinText->text(), "1046") << "the next map shows the balance at once";
    LevelMap::countCoinsFrom = 5000.0f;
    EXPECT_EQ(Open(4).coinText->text(), "1046");
    // A coin change while counting shows the new balance and stops the count.
    LevelMap::countCoinsFrom = 1000.0f;
    LevelMap& again = Open(4);
    again.SetCoinText(4);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(again.coinText->text(), "1050");
}

// With full hearts the heart button stays live: it opens the heart panel, which says so.
TEST_F(LevelMapTest, WithFullHeartsTheHeartButtonOpensThePanelThatSaysSo) {
    LevelMap& map = Open(4);
    ASSERT_NE(HeartSystem::instance, nullptr);
    EXPECT_EQ(map.heartCountTxt->text(), "5");
    EXPECT_TRUE(map.heartPanelBtn->interactable());
    std::string why;
    EXPECT_TRUE(map.heartPanelBtn->TryClick(why)) << why;
    EXPECT_TRUE(Shown("heartPanel"));
    EXPECT_TRUE(Shown("fullText"));
    HeartSystem::instance->SetHeartCount();
    EXPECT_FALSE(Shown("fullText")) << "below the maximum it is gone";
    EXPECT_TRUE(map.heartPanelBtn->interactable());
}

// The map lends its labels to the heart keeper; with no heart left the play button opens the heart panel.
TEST_F(LevelMapTest, WithoutHeartsPlayOpensTheHeartPanelInsteadOfTheLevel) {
    engine.store().SetInt("Health_Count", 0);
    engine.store().SetInt("LevelIndex", 7);
    LevelMap& map = Open(4);
    ASSERT_NE(HeartSystem::instance, nullptr);
    EXPECT_EQ(HeartSystem::instance->healthText2, map.heartCountTxt);
    EXPECT_EQ(map.heartCountTxt->text(), "0");
    map.OpenLevel();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_TRUE(Shown("heartPanel"));
}

}  // namespace

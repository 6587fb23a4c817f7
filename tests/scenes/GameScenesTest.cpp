// GameScenesTest.cpp -- the game's scene registry over an assets folder: level files are read when their
// scene loads, not at start-up, and a rejected file sends its scene back to the map instead of shifting
// the levels after it.
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempDir.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "progression/ChallengeButton.h"
#include "scenes/ChallengePanelBuilder.h"

namespace fs = std::filesystem;

namespace {

// The shipped assets' records and first two levels, with the second level's file broken.
void MakeAssets(const fs::path& to) {
    const fs::path from(HOOKLE_ASSETS_DIR);
    for (const char* file : {"sprites.json", "time_data.json", "level_modes.json"})
        fs::copy_file(from / file, to / file);
    fs::copy(from / "challenges", to / "challenges");
    fs::create_directory(to / "levels");
    fs::copy_file(from / "levels" / "level_001.json", to / "levels" / "level_001.json");
    fs::copy_file(from / "levels" / "level_003.json", to / "levels" / "level_003.json");
    std::ofstream(to / "levels" / "level_002.json") << "{ \"pieces\": [";
}

TEST(GameScenesTest, LevelsAreReadOnLoadAndARejectedOneGoesBackToTheMap) {
    TempDir assets;
    MakeAssets(assets.Path());
    Engine engine;
    LogCapture log;
    EXPECT_EQ(GameScenes::Register(engine.scenes(), assets.Path().string()), 3);
    EXPECT_EQ(log.Count("rejected"), 0u) << "nothing is parsed before a level loads";

    engine.LoadSceneNow(GameScenes::kFirstLevelIndex + 1);
    EXPECT_EQ(log.Count("rejected"), 1u);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.scenes().active().name, GameScenes::kMapName);

    // The level after the broken one keeps its own number and file.
    engine.LoadSceneNow(GameScenes::kFirstLevelIndex + 2);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.scenes().active().name, "Level3");
    EXPECT_EQ(log.Count("rejected"), 1u) << "a file is read once";
    engine.LoadSceneNow(GameScenes::kFirstLevelIndex + 1);
    EXPECT_EQ(log.Count("rejected"), 1u) << "a rejected file stays rejected without a second read";
}

// Level N is the file named for N: a missing file leaves its gap (one line) and every later level keeps its
// scene, so that a saved "LevelIndex" still opens the same content.
TEST(GameScenesTest, LevelsAreNumberedByTheirFileNamesAndAGapIsSaid) {
    TempDir assets;
    MakeAssets(assets.Path());
    const fs::path levels = assets.Path() / "levels";
    fs::remove(levels / "level_002.json");
    fs::copy_file(fs::path(HOOKLE_ASSETS_DIR) / "levels" / "level_005.json", levels / "level_005.json");
    std::ofstream(levels / "notes.json") << "{}";
    Engine engine;
    LogCapture log;
    EXPECT_EQ(GameScenes::Register(engine.scenes(), assets.Path().string()), 5);
    EXPECT_EQ(log.Count("levels 2 to 2 are missing"), 1u);
    EXPECT_EQ(log.Count("levels 4 to 4 are missing"), 1u);
    EXPECT_EQ(log.Count("notes.json"), 1u);
    EXPECT_TRUE(engine.scenes().Has(GameScenes::kFirstLevelIndex));
    EXPECT_FALSE(engine.scenes().Has(GameScenes::kFirstLevelIndex + 1));
    EXPECT_TRUE(engine.scenes().Has(GameScenes::kFirstLevelIndex + 2));
    EXPECT_TRUE(engine.scenes().Has(GameScenes::kFirstLevelIndex + 4));

    // The scene at level 5's index plays level 5's file: its pieces, not level 3's.
    const LevelLoadResult five = LevelFile::Load((levels / "level_005.json").string());
    ASSERT_TRUE(five.ok());
    engine.LoadSceneNow(GameScenes::kFirstLevelIndex + 4);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.scenes().active().name, "Level5");
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_EQ(LevelManager::Instance->objectCount, static_cast<int>(five.level->pieces.size()));
}

// A challenge whose file is missing, or is not a file, is said once and left out; the others keep their
// names.
TEST(GameScenesTest, AMissingChallengeFileIsSaidAndLeftOut) {
    TempDir assets;
    MakeAssets(assets.Path());
    const fs::path challenges = assets.Path() / "challenges";
    fs::remove(challenges / "challenge_03.json");
    fs::remove(challenges / "challenge_04.json");
    fs::create_directory(challenges / "challenge_04.json");
    Engine engine;
    LogCapture log;
    GameScenes::Register(engine.scenes(), assets.Path().string());
    EXPECT_EQ(log.Count("is missing; challenge"), 2u);
    EXPECT_EQ(log.Count("challenge 3 is left out"), 1u);
    EXPECT_EQ(log.Count("challenge 4 is left out"), 1u);
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n)
        EXPECT_EQ(engine.scenes().Has(ChallengeButton::SceneName(n)), n != 3 && n != 4) << n;
}

}  // namespace

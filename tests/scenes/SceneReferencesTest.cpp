// SceneReferencesTest.cpp -- every scene the game registers, loaded as a run meets it: each component's
// declared references are wired, point at the object of the declared name or path, and none is left empty
// unless declared optional. A builder that forgets an object, a wiring or a path fails here.
#include <gtest/gtest.h>

#include <string>

#include "level/MoveControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeManager.h"
#include "progression/HeartSystem.h"
#include "progression/LevelMap.h"
#include "scenes/BannerCanvasBuilder.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/RatePromptBuilder.h"
#include "screens/BannerUI.h"
#include "screens/SettingsManager.h"
#include "screens/UIManager.h"

namespace {

// The game's scenes over the shipped assets, loaded one after the other in one engine.
class SceneReferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        levelCount = GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    }
    void TearDown() override { Log::SetEcho(true); }

    // Loads `scene` and checks every live component's references; `least` is a lower bound on how many
    // references the scene's components declare, so that a scene which lost its components cannot pass.
    template <class Scene>
    void LoadAndCheck(const Scene& scene, size_t least) {
        engine.LoadSceneNow(scene);
        const std::string name = engine.scenes().active().name;
        const SceneRefs::Report report = SceneRefs::CheckAll();
        std::string faults;
        for (const std::string& f : report.faults) faults += "\n  " + f;
        EXPECT_TRUE(report.faults.empty()) << name << faults;
        EXPECT_GE(report.checked, least) << name;
        EXPECT_EQ(log.Count("Scene reference"), 0u) << name << ": the wiring logged a fault";
        log.Clear();
        ++scenesChecked;
    }

    Engine engine;
    LogCapture log;
    int levelCount = 0;
    int scenesChecked = 0;
};

// How many references each part of a scene declares today (more only raise the count): the settings panel,
// the heart keeper, the map, the level screen, the level's other parts (game, level and move managers,
// cluster turner, tutorial) and the challenge panel with its 22 buttons.
constexpr size_t kSettings = 7, kHearts = 6, kMap = 28, kLevelScreen = 79, kLevelParts = 7,
                 kPanel = 5 + 22 * 7;

TEST_F(SceneReferencesTest, EverySceneTheGameRegistersHasItsDeclaredReferences) {
    ASSERT_GE(levelCount, 100);
    // Boot: the shared settings panel stays for the whole run, and is checked with every later scene.
    LoadAndCheck(GameScenes::kBootIndex, kSettings);
    ASSERT_TRUE(SettingsManager::Instance);
    LoadAndCheck(GameScenes::kMapIndex, kSettings + kMap + kHearts);
    ASSERT_TRUE(LevelMap::Instance);
    for (int i = 0; i < levelCount; ++i) {
        LoadAndCheck(GameScenes::kFirstLevelIndex + i,
                     kSettings + kHearts + kLevelScreen + kLevelParts + kPanel);
        ASSERT_TRUE(UIManager::instance && MoveControl::Instance && ChallengeManager::instance);
        ASSERT_FALSE(ChallengeManager::instance->buttons.empty()) << "the challenge panel made its buttons";
    }
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n)
        LoadAndCheck(ChallengeButton::SceneName(n), kSettings + kHearts + kLevelScreen + kLevelParts);
    EXPECT_EQ(scenesChecked, 2 + levelCount + ChallengePanelBuilder::kChallenges);
}

// A level or the map loaded on its own (tests, tools) builds its own settings panel into the scene, beside
// the level screen's controls of the same names: the declared paths must still tell them apart.
TEST_F(SceneReferencesTest, ScenesLoadedWithoutTheBootSceneBuildTheirOwnSettingsPanel) {
    LoadAndCheck(GameScenes::kFirstLevelIndex + 4, kSettings + kHearts + kLevelScreen + kLevelParts + kPanel);
    ASSERT_TRUE(SettingsManager::Instance);
    EXPECT_NE(SettingsManager::Instance->gameObject()->sceneId(), GameObject::kPersistentScene);
}

// The parts built during play, from their templates: the rating prompt and the banner frame.
TEST_F(SceneReferencesTest, PartsBuiltDuringPlayHaveTheirReferences) {
    engine.LoadSceneNow(GameScenes::kFirstLevelIndex);
    RatePromptBuilder::Build();
    BannerCanvasBuilder::Build();
    EXPECT_TRUE(BannerUI::instance) << "the banner frame wakes once it is wired and shown";
    const SceneRefs::Report report = SceneRefs::CheckAll();
    std::string faults;
    for (const std::string& f : report.faults) faults += "\n  " + f;
    EXPECT_TRUE(report.faults.empty()) << faults;
    EXPECT_GE(report.checked, kSettings + kHearts + kLevelScreen + kLevelParts + kPanel + 5 + 2);
    EXPECT_EQ(log.Count("Scene reference"), 0u);
}

}  // namespace

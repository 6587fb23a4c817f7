// The grid solver and the piece's own path test agree: every shipped level and challenge level is built as
// the game builds its scene, and at the start RayControl finds exactly the pieces free that the solver's
// blocking rule finds free. The solver's verdicts on the shipped levels (solvable, ratings, the autoplay
// bot's choices) rest on this.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "LevelSolver.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "level/UProfil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "progression/ChallengeButton.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;

// The piece in each slot of the level root, in slot order (slot i holds the file's piece i).
std::vector<UProfil*> PiecesBySlot() {
    std::vector<UProfil*> pieces;
    if (!LevelManager::Instance || !LevelManager::Instance->levelObjectParent) return pieces;
    for (Transform* slot : LevelManager::Instance->levelObjectParent->transform().children())
        pieces.push_back(slot->children().empty()
                             ? nullptr
                             : slot->children().front()->gameObject()->GetComponent<UProfil>());
    return pieces;
}

std::string Names(const std::vector<size_t>& list) {
    return list.empty() ? "none" : fmt::format("{}", fmt::join(list, " "));
}

// Loads `scene` and compares, at its start, the pieces RayControl finds free with the solver's verdict on
// the level file the scene was built from.
void ExpectAgreement(Engine& engine, const std::string& file, const std::function<void()>& loadScene) {
    const LevelLoadResult loaded = LevelFile::Load(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const LevelFile& level = *loaded.level;

    loadScene();
    engine.Frame(1.0f / 60.0f);
    const std::vector<UProfil*> pieces = PiecesBySlot();
    ASSERT_EQ(pieces.size(), level.pieces.size()) << file;

    const LevelSolver solver(level);
    const RemovedSet none(level.pieces.size(), false);
    std::vector<size_t> solverFree, runtimeFree;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_NE(pieces[i], nullptr) << file << " slot " << i;
        if (solver.IsFree(i, none)) solverFree.push_back(i);
        if (!pieces[i]->RayControl()) runtimeFree.push_back(i);
    }
    EXPECT_EQ(Names(runtimeFree), Names(solverFree)) << file << ": RayControl vs the grid solver";
}

class PathTestAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        options_.storePath = ":memory:";
        engine_ = std::make_unique<Engine>(options_);
        levels_ = GameScenes::Register(engine_->scenes(), HOOKLE_ASSETS_DIR);
    }
    void TearDown() override { engine_->Shutdown(); }

    Engine::Options options_;
    std::unique_ptr<Engine> engine_;
    int levels_ = 0;
};

TEST_F(PathTestAgreement, SolverAndRayControlFindTheSamePiecesFreeAtTheStartOfEveryShippedLevel) {
    ASSERT_GE(levels_, 12);
    for (int n = 1; n <= levels_; ++n)
        ExpectAgreement(*engine_, fmt::format("{}/levels/level_{:03}.json", HOOKLE_ASSETS_DIR, n),
                        [&] { engine_->LoadSceneNow(GameScenes::kFirstLevelIndex + n - 1); });
}

// Challenge scenes are built from their own files and reached by name; each one must be registered.
TEST_F(PathTestAgreement, SolverAndRayControlAgreeOnEveryChallengeLevel) {
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        const std::string scene = ChallengeButton::SceneName(n);
        ASSERT_TRUE(engine_->scenes().Has(scene)) << scene << " is not registered";
        ExpectAgreement(*engine_, fmt::format("{}/challenges/challenge_{:02}.json", HOOKLE_ASSETS_DIR, n),
                        [&] { engine_->LoadSceneNow(scene); });
    }
}

}  // namespace

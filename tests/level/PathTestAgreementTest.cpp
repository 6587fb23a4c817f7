// The grid solver and the piece's own path test agree: every shipped level is built as the game builds its
// scene, and at the start RayControl finds exactly the pieces free that the solver's blocking rule finds
// free. The solver's verdicts on the shipped levels (solvable, ratings, the autoplay bot's choices) rest
// on this.
#include <gtest/gtest.h>

#include <filesystem>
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

TEST(PathTestAgreement, SolverAndRayControlFindTheSamePiecesFreeAtTheStartOfEveryShippedLevel) {
    Log::SetEcho(false);
    Engine::Options options;
    options.storePath = ":memory:";
    Engine engine(options);
    const int levels = GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    ASSERT_GE(levels, 12);
    for (int n = 1; n <= levels; ++n) {
        const std::string file = fmt::format("{}/levels/level_{:03}.json", HOOKLE_ASSETS_DIR, n);
        const LevelLoadResult loaded = LevelFile::Load(file);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const LevelFile& level = *loaded.level;

        engine.LoadSceneNow(GameScenes::kFirstLevelIndex + n - 1);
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
    engine.Shutdown();
}

}  // namespace

// GameScenes.cpp -- scene registration from the assets folder.
#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeLevelData.h"
#include "progression/LevelData.h"
#include "scenes/BootSceneBuilder.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/LevelSceneBuilder.h"
#include "scenes/MapSceneBuilder.h"
#include "scenes/SpriteCatalogue.h"

namespace fs = std::filesystem;

namespace {

// The level files, sorted by name so that level_001 is the first level scene.
std::vector<fs::path> LevelFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) Log::Error(fmt::format("Level folder {} cannot be listed ({})", folder.string(), ec.message()));
    std::sort(files.begin(), files.end());
    return files;
}

TimeData LoadTimes(const fs::path& path) {
    TimeData times;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || !JsonRecord::ParseOver(times, text.str(), path.filename().string()))
        Log::Error(fmt::format("Level time record {} cannot be read; level clocks read 0", path.string()));
    return times;
}

// The map's level modes from assets/level_modes.json ({"modes": [0, 1, ...]}, one per level number); a
// missing or malformed file leaves every level normal and says so.
LevelData LoadModes(const fs::path& path) {
    LevelData data;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const bool ok = in && doc.is_object() && doc.contains("modes") && doc["modes"].is_array();
    if (ok) {
        for (const auto& mode : doc["modes"])
            data.levelModes.push_back(mode.is_number_integer() ? mode.get<int>() : 0);
        for (size_t i = 0; i < data.levelModes.size(); ++i) data.levels.push_back(static_cast<int>(i) + 1);
    } else {
        Log::Warning(
            fmt::format("Level modes {} cannot be read; every level plays as normal", path.string()));
    }
    return data;
}

// The challenge settings record (assets/challenges/challenge_settings.json); a missing or malformed file
// leaves every challenge without rewards, moves or times and says so.
ChallengeLevelData LoadChallengeSettings(const fs::path& path) {
    ChallengeLevelData settings;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || !JsonRecord::ParseOver(settings, text.str(), path.filename().string()))
        Log::Error(
            fmt::format("Challenge settings {} cannot be read; challenges show no rewards", path.string()));
    return settings;
}

// Challenge scenes are reached by name only: "ChallengeLevel<n>" from assets/challenges/challenge_NN.json.
// They play as levels that turn, as the regular levels from the fourth on do.
void RegisterChallenges(SceneManager& scenes, const fs::path& folder, std::shared_ptr<const TimeData> times,
                        std::shared_ptr<const ChallengeLevelData> settings) {
    constexpr int kTurningLevelNumber = 4;
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        LevelLoadResult loaded = LevelFile::Load((folder / fmt::format("challenge_{:02}.json", n)).string());
        if (!loaded.ok()) continue;
        auto level = std::make_shared<const LevelFile>(std::move(*loaded.level));
        scenes.Register(-1, ChallengeButton::SceneName(n), [level, times, settings] {
            LevelSceneBuilder(*level, *times, kTurningLevelNumber).Build();
            ChallengePanelBuilder(*settings).BuildManager();
        });
    }
}

}  // namespace

std::string GameScenes::LevelSceneName(int buildIndex) {
    return fmt::format("Level{}", buildIndex - kFirstLevelIndex + 1);
}

int GameScenes::Register(SceneManager& scenes, const std::string& assetsDir) {
    const fs::path assets(assetsDir);
    SpriteCatalogue::Load((assets / "sprites.json").string()).InstallAsSizeProvider();
    auto times = std::make_shared<const TimeData>(LoadTimes(assets / "time_data.json"));
    auto modes = std::make_shared<const LevelData>(LoadModes(assets / "level_modes.json"));
    scenes.Register(kBootIndex, kBootName, [] { BootSceneBuilder().Build(); });
    auto challenges = std::make_shared<const ChallengeLevelData>(
        LoadChallengeSettings(assets / "challenges" / "challenge_settings.json"));
    scenes.Register(kMapIndex, kMapName, [modes] { MapSceneBuilder(*modes).Build(); });
    RegisterChallenges(scenes, assets / "challenges", times, challenges);
    int count = 0;
    for (const fs::path& file : LevelFiles(assets / "levels")) {
        LevelLoadResult loaded = LevelFile::Load(file.string());
        if (!loaded.ok()) continue;
        auto level = std::make_shared<const LevelFile>(std::move(*loaded.level));
        const int buildIndex = kFirstLevelIndex + count;
        const int levelNumber = count + 1;
        scenes.Register(buildIndex, LevelSceneName(buildIndex), [level, times, levelNumber, challenges] {
            // Regular levels hold the challenge panel; challenge scenes only the manager.
            LevelSceneBuilder(*level, *times, levelNumber).Build();
            ChallengePanelBuilder(*challenges).BuildPanel();
        });
        ++count;
    }
    return count;
}

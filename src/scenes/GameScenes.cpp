// GameScenes.cpp -- scene registration from the assets folder; level files are parsed when their scene loads.
#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SpriteCatalogue.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeLevelData.h"
#include "progression/LevelData.h"
#include "scenes/BootSceneBuilder.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/LevelSceneBuilder.h"
#include "scenes/MapSceneBuilder.h"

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

// A level file read when its scene first loads: start-up lists the files and parses none of them. A file
// the loader rejects (it logs the reason) stays rejected for the run.
class LazyLevel {
public:
    explicit LazyLevel(fs::path path) : path_(std::move(path)) {}
    const LevelFile* Get() {
        if (!read_) {
            read_ = true;
            LevelLoadResult loaded = LevelFile::Load(path_.string());
            if (loaded.ok()) level_ = std::move(*loaded.level);
        }
        return level_ ? &*level_ : nullptr;
    }

private:
    fs::path path_;
    std::optional<LevelFile> level_;
    bool read_ = false;
};

// A level scene whose file was rejected holds nothing and sends the player back to the map.
void LeaveRejectedLevel(const std::string& scene) {
    Log::Warning(fmt::format("Scene {} has no playable level file; back to the map", scene));
    SceneManager::LoadScene(GameScenes::kMapName);
}

// Challenge scenes are reached by name only: "ChallengeLevel<n>" from assets/challenges/challenge_NN.json.
// They play as levels that turn, as the regular levels from the fourth on do.
void RegisterChallenges(SceneManager& scenes, const fs::path& folder, std::shared_ptr<const TimeData> times,
                        std::shared_ptr<const ChallengeLevelData> settings) {
    constexpr int kTurningLevelNumber = 4;
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        const fs::path path = folder / fmt::format("challenge_{:02}.json", n);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            Log::Error(fmt::format("Challenge level file {} is missing; challenge {} is left out",
                                   path.string(), n));
            continue;
        }
        auto level = std::make_shared<LazyLevel>(path);
        const std::string name = ChallengeButton::SceneName(n);
        scenes.Register(-1, name, [level, times, settings, name] {
            const LevelFile* file = level->Get();
            if (!file) return LeaveRejectedLevel(name);
            LevelSceneBuilder(*file, *times, kTurningLevelNumber).Build();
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
    // The pop-ups' scene values are read each time a regular level scene is built.
    const std::string popUpsPath = (assets / "popups.json").string();
    int count = 0;
    for (const fs::path& file : LevelFiles(assets / "levels")) {
        auto level = std::make_shared<LazyLevel>(file);
        const int buildIndex = kFirstLevelIndex + count;
        const int levelNumber = count + 1;
        const std::string name = LevelSceneName(buildIndex);
        scenes.Register(buildIndex, name, [level, times, levelNumber, challenges, name, popUpsPath] {
            const LevelFile* file = level->Get();
            if (!file) return LeaveRejectedLevel(name);
            // Regular levels hold the challenge panel and the pop-ups; challenge scenes only the manager.
            const PopUpSettings popUps = PopUpSettings::Load(popUpsPath);
            LevelSceneBuilder(*file, *times, levelNumber).WithPopUps(popUps).Build();
            ChallengePanelBuilder(*challenges).BuildPanel();
        });
        ++count;
    }
    return count;
}

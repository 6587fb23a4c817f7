// GameScenes.cpp -- scene registration from the assets folder; level files are parsed when their scene loads.
#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "boosters/Booster.h"
#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/TextFile.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeLevelData.h"
#include "progression/LevelData.h"
#include "scenes/BootSceneBuilder.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/LevelSceneBuilder.h"
#include "scenes/MapSceneBuilder.h"
#include "scenes/SpecialEditorBuilder.h"

namespace fs = std::filesystem;

namespace {

// The highest level number a file name may give.
constexpr int kMaxLevelFiles = 100000;

// The level files by level number: "level_NNN.json" is level NNN, whatever else the folder holds, so that a
// missing file leaves a gap (said in one line) instead of renumbering every level after it.
std::map<int, fs::path> LevelFiles(const fs::path& folder) {
    std::map<int, fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        int number = 0;
        int consumed = 0;
        const bool numbered = std::sscanf(name.c_str(), "level_%d.json%n", &number, &consumed) == 1 &&
                              consumed == static_cast<int>(name.size()) && name.size() > 10 &&
                              std::isdigit(static_cast<unsigned char>(name[6])) && number >= 1 &&
                              number <= kMaxLevelFiles;
        if (!numbered) {
            Log::Warning(fmt::format("Level file {} is not named level_<number>.json (1 to {}); left out",
                                     entry.path().string(), kMaxLevelFiles));
            continue;
        }
        auto [it, added] = files.emplace(number, entry.path());
        if (added) continue;
        // Two spellings of one number ("level_7.json", "level_007.json"): the first by name is kept.
        const fs::path kept = std::min(it->second, entry.path());
        Log::Error(fmt::format("Level files {} and {} both give level {}; {} is left out", kept.string(),
                               std::max(it->second, entry.path()).string(), number,
                               std::max(it->second, entry.path()).string()));
        it->second = kept;
    }
    if (ec) Log::Error(fmt::format("Level folder {} cannot be listed ({})", folder.string(), ec.message()));
    int expected = 1;
    for (const auto& [number, path] : files) {
        if (number > expected)
            Log::Error(
                fmt::format("Level files for levels {} to {} are missing from {}; those levels have no "
                            "scene and the later ones keep their numbers",
                            expected, number - 1, folder.string()));
        expected = number + 1;
    }
    return files;
}

TimeData LoadTimes(const fs::path& path) {
    TimeData times;
    const std::optional<std::string> text = TextFile::Read(path.string());
    if (!text || !JsonRecord::ParseOver(times, *text, path.filename().string()))
        Log::Error(fmt::format("Level time record {} cannot be read; level clocks read 0", path.string()));
    return times;
}

// The challenge settings record (assets/challenges/challenge_settings.json); a missing or malformed file
// leaves every challenge without rewards, moves or times and says so.
ChallengeLevelData LoadChallengeSettings(const fs::path& path) {
    ChallengeLevelData settings;
    const std::optional<std::string> text = TextFile::Read(path.string());
    if (!text || !JsonRecord::ParseOver(settings, *text, path.filename().string()))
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

// The names of the regular files in `folder`: one listing, where asking after each file by its path would
// ask the file system once a file (in the page, a call out to its JavaScript each).
std::set<std::string> RegularFiles(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) names.insert(entry.path().filename().string());
    return names;
}

// Challenge scenes are reached by name only: "ChallengeLevel<n>" from assets/challenges/challenge_NN.json.
// They play as levels that turn, as the regular levels from the fourth on do.
void RegisterChallenges(SceneManager& scenes, const fs::path& folder, std::shared_ptr<const TimeData> times,
                        std::shared_ptr<const ChallengeLevelData> settings,
                        std::shared_ptr<Booster> boosters) {
    constexpr int kTurningLevelNumber = 4;
    const std::set<std::string> files = RegularFiles(folder);
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        const std::string file = fmt::format("challenge_{:02}.json", n);
        const fs::path path = folder / file;
        if (!files.contains(file)) {
            Log::Error(fmt::format("Challenge level file {} is missing; challenge {} is left out",
                                   path.string(), n));
            continue;
        }
        auto level = std::make_shared<LazyLevel>(path);
        const std::string name = ChallengeButton::SceneName(n);
        scenes.Register(-1, name, [level, times, settings, boosters, name] {
            const LevelFile* file = level->Get();
            if (!file) return LeaveRejectedLevel(name);
            LevelSceneBuilder(*file, *times, kTurningLevelNumber, boosters).Build();
            ChallengePanelBuilder(*settings).BuildManager();
            SpecialEditorBuilder().Build();
        });
    }
}

// The map's level record: the modes, and the level numbers 1 to their count.
LevelData ModesAsLevelData(std::vector<int> modes) {
    LevelData data;
    data.levelModes = std::move(modes);
    for (size_t i = 0; i < data.levelModes.size(); ++i) data.levels.push_back(static_cast<int>(i) + 1);
    return data;
}

}  // namespace

std::vector<int> GameScenes::LoadLevelModes(const std::string& path) {
    std::vector<int> modes;
    const std::optional<std::string> text = TextFile::Read(path);
    const nlohmann::json doc = JsonText::Parse(text.value_or(""), nullptr, false);
    if (!text || !doc.is_object() || !doc.contains("modes") || !doc["modes"].is_array()) {
        Log::Warning(fmt::format("Level modes {} cannot be read; every level plays as normal", path));
        return modes;
    }
    for (const auto& mode : doc["modes"]) modes.push_back(mode.is_number_integer() ? mode.get<int>() : 0);
    return modes;
}

std::string GameScenes::LevelSceneName(int buildIndex) {
    return fmt::format("Level{}", buildIndex - kFirstLevelIndex + 1);
}

int GameScenes::Register(SceneManager& scenes, const std::string& assetsDir) {
    const fs::path assets(assetsDir);
    SpriteCatalogue::Load((assets / "sprites.json").string()).InstallAsSizeProvider();
    auto times = std::make_shared<const TimeData>(LoadTimes(assets / "time_data.json"));
    auto modes = std::make_shared<const LevelData>(
        ModesAsLevelData(LoadLevelModes((assets / "level_modes.json").string())));
    scenes.Register(kBootIndex, kBootName, [] { BootSceneBuilder().Build(); });
    auto challenges = std::make_shared<const ChallengeLevelData>(
        LoadChallengeSettings(assets / "challenges" / "challenge_settings.json"));
    // One booster record for the whole run: every level scene holds this same object.
    auto boosters = std::make_shared<Booster>(Booster::LoadProject((assets / "boosters.json").string()));
    scenes.Register(kMapIndex, kMapName, [modes, boosters] { MapSceneBuilder(*modes, boosters).Build(); });
    RegisterChallenges(scenes, assets / "challenges", times, challenges, boosters);
    // The pop-ups' scene values are read each time a regular level scene is built.
    const std::string popUpsPath = (assets / "popups.json").string();
    int highest = 0;
    for (const auto& [number, path] : LevelFiles(assets / "levels")) {
        const int levelNumber = number;
        auto level = std::make_shared<LazyLevel>(path);
        const int buildIndex = kFirstLevelIndex + levelNumber - 1;
        const std::string name = LevelSceneName(buildIndex);
        scenes.Register(
            buildIndex, name, [level, times, levelNumber, challenges, boosters, name, popUpsPath] {
                const LevelFile* file = level->Get();
                if (!file) return LeaveRejectedLevel(name);
                // Regular levels hold the challenge panel and the pop-ups; challenge scenes only the manager.
                const PopUpSettings popUps = PopUpSettings::Load(popUpsPath);
                LevelSceneBuilder(*file, *times, levelNumber, boosters).WithPopUps(popUps).Build();
                ChallengePanelBuilder(*challenges).BuildPanel();
                SpecialEditorBuilder().Build();
            });
        highest = levelNumber;
    }
    return highest;
}

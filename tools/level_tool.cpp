// level_tool.cpp -- the level designer's command line:
//   level_tool check FILE...        validates, solves and rates each file; non-zero when any is rejected or
//                                   cannot be cleared
//   level_tool generate --seed S --pieces N --out FILE [--depth-bias B]
//                                   one generated cluster, checked again by the solver and rated
//   level_tool content --assets DIR [--from A] [--to B]
//                                   the generated levels A..B (default 13..100) on the difficulty curve,
//                                   the level mode rhythm and the level clocks
//   level_tool clocks --assets DIR --report CSV [--from A] [--to B]
//                                   the generated levels' clocks from the careful bot's times
//   level_tool staircase [--assets DIR] --out SVG REPORT...
//                                   the staircase chart and table: goals, forecast, the bot's measured loss
//   level_tool challenges --assets DIR
//                                   the challenge levels rebuilt to both difficulties' goals
//   level_tool goals --assets DIR   the difficulty goals beside the level modes (difficulty_goals.json)
//   level_tool forecast [--careless P] [--runs R] FILE...
//                                   the careless player's predicted loss for each level or challenge
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CarelessModel.h"
#include "DifficultyGoal.h"
#include "LevelCurve.h"
#include "LevelGenerator.h"
#include "LevelRater.h"
#include "LevelWriter.h"
#include "PlayMoves.h"
#include "StaircaseChart.h"
#include "level/LevelFile.h"
#include "platform/engine/Log.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"

namespace {

// Exit code 2 marks a wrong call; 1 is left for work that failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: level_tool check FILE...\n"
                 "       level_tool generate --seed S --pieces N --out FILE [--depth-bias B] [--fill F]\n"
                 "       level_tool content --assets DIR [--from A] [--to B]\n"
                 "       level_tool goals --assets DIR\n"
                 "       level_tool challenges --assets DIR\n"
                 "       level_tool staircase [--assets DIR] --out SVG REPORT_CSV...\n"
                 "       level_tool clocks --assets DIR --report CAREFUL_CSV [--from A] [--to B]\n"
                 "       level_tool forecast [--careless P] [--runs R] [--seed S] [--challenges FILE] "
                 "LEVEL_FILE...\n");
    return 2;
}

// Reports one file; true when it is valid and solvable.
bool Check(const std::string& path) {
    LevelLoadResult loaded = LevelFile::Load(path);
    if (!loaded.ok()) {
        std::printf("%s\n", loaded.error.c_str());
        return false;
    }
    // Rating also solves the level, so the verdict comes from the rating and no second solver run
    // is needed.
    const LevelRating rating = LevelRater::Rate(*loaded.level);
    std::printf("%s", LevelRater::Report(path, rating).c_str());
    return rating.solution.solvable;
}

// "--name value" pairs; false on a stray word or a missing value.
bool Options(int argc, char** argv, int first, std::map<std::string, std::string>& out) {
    for (int i = first; i < argc; i += 2) {
        const std::string key = argv[i];
        // Keys are stored without their dashes. The word after a key is taken as its value
        // whatever it looks like, so negative numbers pass; a key given twice keeps the later
        // value.
        if (!key.starts_with("--") || i + 1 >= argc) return false;
        out[key.substr(2)] = argv[i + 1];
    }
    return true;
}

// An absent option counts as success and leaves `out` alone, so callers put the default in first.
// False means the text is not a number, and `out` may have been overwritten by then.
bool Number(const std::map<std::string, std::string>& options, const std::string& key, double& out) {
    const auto it = options.find(key);
    if (it == options.end()) return true;
    char* end = nullptr;
    out = std::strtod(it->second.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves `end` on the x and fails.
    // An empty text would leave it on the terminator, hence the extra test.
    return end && *end == '\0' && !it->second.empty();
}

int Generate(const std::map<std::string, std::string>& options) {
    // Seed and piece count start at -1, which the range test below refuses: that makes both
    // required, while bias and fill have usable defaults.
    double seed = -1, pieces = -1, bias = 0.5, fill = GeneratorSettings{}.fillShare;
    if (!options.contains("out") || !Number(options, "seed", seed) || !Number(options, "pieces", pieces) ||
        !Number(options, "depth-bias", bias) || !Number(options, "fill", fill) || seed < 0 || pieces < 1 ||
        pieces > 200)
        return Usage();
    GeneratorSettings settings;
    settings.seed = static_cast<std::uint64_t>(seed);
    settings.pieces = static_cast<int>(pieces);
    settings.depthBias = bias;
    settings.fillShare = fill;
    const auto level = LevelGenerator::Generate(settings);
    // A seed can fail to give a cluster; that is a result of the run and not a wrong call, so it
    // returns 1 without the usage text.
    if (!level) {
        std::printf("seed %llu gives no cluster of %d pieces; try another seed\n",
                    static_cast<unsigned long long>(settings.seed), settings.pieces);
        return 1;
    }
    const std::string out = options.at("out");
    if (!LevelWriter::Save(*level, out)) return 1;
    std::printf("%s", LevelRater::Report(out, LevelRater::Rate(*level)).c_str());
    return 0;
}

// The default level time record with the generated levels' clocks; entries of hand-made levels stay.
bool WriteTimes(const std::string& path, const std::map<int, int>& seconds, int lastLevel) {
    nlohmann::json record = nlohmann::json::object();
    std::ifstream in(path);
    // With exceptions off, broken JSON yields a discarded value, which is no object. A file that
    // cannot be opened leaves the empty object, which lacks "seconds". Both end in the error
    // below, before anything is written.
    if (in) record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object() || !record.contains("seconds") || !record["seconds"].is_array()) {
        Log::Error(fmt::format("Level time record '{}' cannot be read; not written", path));
        return false;
    }
    std::vector<double> secs = record["seconds"].get<std::vector<double>>();
    // The index is the level number, so level 100 needs 101 entries. The list only grows: clocks
    // beyond lastLevel are kept and new gaps get 60 seconds.
    secs.resize(std::max(secs.size(), static_cast<size_t>(lastLevel) + 1), 60.0);
    // No key may be above `lastLevel`, or this would write past the end. Content passes the end of
    // its range and Clocks its highest key.
    for (const auto& [level, s] : seconds) secs[static_cast<size_t>(level)] = s;
    std::string levels, values;
    // "levels" is rebuilt as 0, 1, 2 and so on beside the clocks, so the two arrays have equal
    // length. The file gets these two fields alone; others in the old record are not carried over.
    for (size_t k = 0; k < secs.size(); ++k) {
        levels += fmt::format("{}{}", k ? ", " : "", k);
        values += fmt::format("{}{}", k ? ", " : "", secs[k]);
    }
    std::ofstream out(path, std::ios::binary);
    out << "{\n  \"levels\": [" << levels << "],\n  \"seconds\": [" << values << "]\n}\n";
    return static_cast<bool>(out);
}

bool WriteModes(const std::string& path, int lastLevel) {
    std::string modes;
    // The list starts with level 1 at index 0, unlike the time record, where level k is at index
    // k. The whole file is replaced, so it ends at `lastLevel` even if it was longer before.
    for (int n = 1; n <= lastLevel; ++n) modes += fmt::format("{}{}", n > 1 ? ", " : "", LevelCurve::Mode(n));
    std::ofstream out(path, std::ios::binary);
    out << "{\"modes\": [" << modes << "]}\n";
    return static_cast<bool>(out);
}

int Content(const std::map<std::string, std::string>& options) {
    double from = LevelCurve::kFirstGeneratedLevel, to = LevelCurve::kLastLevel;
    // A start below the first generated level is refused, as the loop would write over the level
    // files that come before it. The cap of 999 keeps the numbers within the three digits of the
    // file names.
    if (!options.contains("assets") || !Number(options, "from", from) || !Number(options, "to", to) ||
        from < LevelCurve::kFirstGeneratedLevel || to < from || to > 999)
        return Usage();
    const std::string assets = options.at("assets");
    // Clocks are gathered here and written once after the loop. If a level fails, the level files
    // saved so far stay, but the modes and the time record are not touched.
    std::map<int, int> seconds;
    for (int n = static_cast<int>(from); n <= static_cast<int>(to); ++n) {
        const LevelPlan plan = LevelCurve::Plan(n);
        const auto built = LevelCurve::Build(plan);
        if (!built) {
            std::printf("level %d: no candidate keeps the content rules\n", n);
            return 1;
        }
        const std::string path = fmt::format("{}/levels/level_{:03}.json", assets, n);
        if (!LevelWriter::Save(built->level, path)) return 1;
        const LevelRating& r = built->rating;
        // This clock is worked out from the built level's piece count and depth. The clocks
        // command writes to the same record, so a later content run replaces its values for these
        // levels.
        seconds[n] = LevelCurve::Seconds(static_cast<int>(r.pieces), static_cast<int>(r.depth()));
        std::printf(
            "level %3d mode %d: %2zu pieces, %2d moves, depth %2zu, %2zu free at start, careless loss %4.1f "
            "%% "
            "(goal %4.1f %%), %4.1f blocked taps, %3d s\n",
            n, plan.mode, r.pieces, plan.moves, r.depth(), r.initialFree, 100.0 * built->forecast.lossRate,
            100.0 * plan.goalLoss, built->forecast.meanBlockedTaps, seconds[n]);
        // Building can take a while, and piped output is buffered; the flush shows each level as
        // it is done.
        std::fflush(stdout);
    }
    if (!WriteModes(assets + "/level_modes.json", static_cast<int>(to))) return 1;
    return WriteTimes(assets + "/time_data.json", seconds, static_cast<int>(to)) ? 0 : 1;
}

// The generated levels' clocks from a careful autoplay report (the CSV of `hookle --autoplay`): each level
// from --from to --to that the careful bot won gets LevelCurve::ClockFromCarefulTime of its time.
int Clocks(const std::map<std::string, std::string>& options) {
    double from = LevelCurve::kFirstGeneratedLevel, to = LevelCurve::kLastLevel;
    // The range may start at level 1 here, because only clocks are changed and no level file is
    // written.
    if (!options.contains("assets") || !options.contains("report") || !Number(options, "from", from) ||
        !Number(options, "to", to) || from < 1 || to < from || to > 999)
        return Usage();
    std::ifstream in(options.at("report"));
    std::string line;
    std::getline(in, line);
    // The full header is compared because the columns are read by position below: cells[3] is the
    // result and cells[7] the time used. An empty or unreadable file fails here too.
    if (!in || !line.starts_with("level,mode,pieces,result,moves_given,moves_used,clock_s,time_used_s")) {
        Log::Error(fmt::format("'{}' is not an autoplay report", options.at("report")));
        return 1;
    }
    std::map<int, int> seconds;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // Challenge plays, marked by a leading "c", have no place in the level time record.
        if (cells.size() < 8 || cells[0].empty() || cells[0][0] == 'c') continue;
        const int level = std::atoi(cells[0].c_str());
        if (level < from || level > to) continue;
        // The time of a lost play does not tell how long the level takes, so one such level in the
        // range ends the run before the record is opened.
        if (cells[3] != "won") {
            Log::Error(
                fmt::format("The careful bot did not win level {} ({}); no clocks written", level, cells[3]));
            return 1;
        }
        seconds[level] = LevelCurve::ClockFromCarefulTime(std::strtod(cells[7].c_str(), nullptr));
        std::printf("level %3d: careful %5.1f s, clock %3d s\n", level,
                    std::strtod(cells[7].c_str(), nullptr), seconds[level]);
    }
    // Also guards rbegin() below, which needs at least one entry.
    if (seconds.empty()) {
        Log::Error("The report holds none of the levels asked for; no clocks written");
        return 1;
    }
    // The map is ordered by level, so its last key is the highest one, as WriteTimes requires.
    return WriteTimes(options.at("assets") + "/time_data.json", seconds, seconds.rbegin()->first) ? 0 : 1;
}

// The staircase chart and table: the goals and the model's forecast for DIR's levels against the careless
// bot's autoplay reports (one CSV per seed); the SVG to --out, the table per block of ten to stdout.
int Staircase(int argc, char** argv) {
    std::string assets = "assets", out;
    std::vector<std::string> reports;
    // Parsed by hand because the reports are bare words, which Options refuses.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--assets" || a == "--out") && i + 1 < argc)
            (a == "--out" ? out : assets) = argv[++i];
        else if (a.starts_with("--"))
            return Usage();
        else
            reports.push_back(a);
    }
    if (out.empty() || reports.empty()) return Usage();
    const auto goal = DifficultyGoal::Load(assets + "/difficulty_goals.json");
    if (!goal) return 1;
    std::vector<StaircaseRow> rows, challenges;
    // Every report adds to the same two vectors, so the rows hold the sums over all seeds before
    // goals and forecasts are filled in below.
    for (const std::string& path : reports) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (!in || !StaircaseChart::AddReport(text.str(), rows, challenges)) {
            Log::Error(fmt::format("'{}' is not an autoplay report", path));
            return 1;
        }
    }
    // AddReport fills just the counts; goal and prediction are still 0 here. Only levels found in
    // the reports have a row, so the chart covers those and no others.
    for (StaircaseRow& r : rows) {
        const auto loaded = LevelFile::Load(fmt::format("{}/levels/level_{:03}.json", assets, r.level));
        // The range is tested before the goal is looked up: level 1 is entry 0, and a level that
        // atoi read as 0 is turned away here.
        if (!loaded.ok() || r.level < 1 || static_cast<size_t>(r.level) > goal->levels.size()) {
            Log::Error(fmt::format("Level {} has no level file or no goal", r.level));
            return 1;
        }
        r.goal = goal->levels[static_cast<size_t>(r.level - 1)];
        const int pieces = static_cast<int>(loaded.level->pieces.size());
        // The forecast uses the same move limit that PlayMoves gives for play, which is what lets
        // it be compared with the measured loss.
        r.predicted = CarelessModel(*loaded.level)
                          .Forecast(PlayMoves::ForLevel(r.level, pieces), DifficultyGoal::kCareless)
                          .lossRate;
    }
    // The settings file is read only when a report holds challenge plays, so a run on regular
    // levels does not need it.
    if (!challenges.empty()) {
        const auto settings =
            PlayMoves::LoadChallengeSettings(assets + "/challenges/challenge_settings.json");
        if (!settings) return 1;
        for (StaircaseRow& r : challenges) {
            const auto loaded =
                LevelFile::Load(fmt::format("{}/challenges/challenge_{:02}.json", assets, r.level));
            const auto& goals = r.mode == 1 ? goal->challengeHard : goal->challengeNormal;
            if (!loaded.ok() || r.level < 1 || static_cast<size_t>(r.level) > goals.size()) {
                Log::Error(fmt::format("Challenge {} has no level file or no goal", r.level));
                return 1;
            }
            r.goal = goals[static_cast<size_t>(r.level - 1)];
            const int pieces = static_cast<int>(loaded.level->pieces.size());
            r.predicted = CarelessModel(*loaded.level)
                              .Forecast(PlayMoves::ForChallenge(r.level, r.mode == 1, pieces, *settings),
                                        DifficultyGoal::kCareless)
                              .lossRate;
        }
        std::printf("%s", StaircaseChart::ChallengeTable(challenges).c_str());
        // Reports with challenges alone end here: the table has been printed and no SVG is
        // written, though --out was still required.
        if (rows.empty()) return 0;
    }
    std::ofstream svg(out, std::ios::binary);
    svg << StaircaseChart::Svg(rows);
    std::printf("%s", StaircaseChart::Table(rows).c_str());
    // A chart that could not be opened or written makes the exit code 1, but the table has been
    // printed by then.
    return svg ? 0 : 1;
}

// The challenge levels regenerated to their goals: each keeps its name and piece count (the challenge
// settings' move counts follow the pieces) and is built for both difficulties' moves and goals.
int Challenges(const std::map<std::string, std::string>& options) {
    if (!options.contains("assets")) return Usage();
    const std::string dir = options.at("assets") + "/challenges";
    const auto settings = PlayMoves::LoadChallengeSettings(dir + "/challenge_settings.json");
    if (!settings) return 1;
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        const std::string path = fmt::format("{}/challenge_{:02}.json", dir, n);
        // The old file has to load first, since its name and piece count go into the plan; the new
        // level then takes its place at the same path.
        const LevelLoadResult old = LevelFile::Load(path);
        if (!old.ok()) {
            std::printf("%s\n", old.error.c_str());
            return 1;
        }
        const int pieces = static_cast<int>(old.level->pieces.size());
        // Both move counts come from the same piece count, the normal one first. One cluster has
        // to serve both difficulties, so the plan carries both.
        const LevelPlan plan = LevelCurve::ChallengePlan(n, pieces, old.level->name,
                                                         PlayMoves::ForChallenge(n, false, pieces, *settings),
                                                         PlayMoves::ForChallenge(n, true, pieces, *settings));
        const auto built = LevelCurve::Build(plan);
        if (!built) {
            std::printf("challenge %d: no candidate keeps the content rules\n", n);
            return 1;
        }
        // Each challenge is saved as soon as it is built. When a later one fails, those before it
        // have already been replaced.
        if (!LevelWriter::Save(built->level, path)) return 1;
        std::printf(
            "challenge %2d: %2d pieces, moves %2d / %2d, careless loss %4.1f %% / %4.1f %% (goal %4.1f %% / "
            "%4.1f %%)\n",
            n, pieces, plan.moves, plan.hardMoves, 100.0 * built->forecast.lossRate,
            100.0 * built->hardForecast.lossRate, 100.0 * plan.goalLoss, 100.0 * plan.hardGoalLoss);
    }
    return 0;
}

// The difficulty goals for the levels of DIR/level_modes.json and the challenges, into
// DIR/difficulty_goals.json.
int Goals(const std::map<std::string, std::string>& options) {
    if (!options.contains("assets")) return Usage();
    const std::string assets = options.at("assets");
    // The modes come from the file that the content command writes, and the goals saved here are
    // what staircase loads: after a change of modes, run content, then goals, then staircase.
    const std::vector<int> list = GameScenes::LoadLevelModes(assets + "/level_modes.json");
    if (list.empty()) {
        Log::Error(fmt::format("Level modes '{}/level_modes.json' hold no level; no goals written", assets));
        return 1;
    }
    const DifficultyGoal goal = DifficultyGoal::Build(list, ChallengePanelBuilder::kChallenges);
    std::ofstream out(assets + "/difficulty_goals.json", std::ios::binary);
    out << goal.Json();
    return out ? 0 : 1;
}

// The careless player's predicted loss for each level file, at the moves the game gives it; a challenge
// file is forecast in both difficulties (its moves from the challenge settings, --challenges FILE,
// default assets/challenges/challenge_settings.json beside it).
int Forecast(int argc, char** argv) {
    // All three are doubles so that the one Number helper can fill any of them; runs and seed are
    // cast back when Forecast is called.
    double careless = DifficultyGoal::kCareless, runs = CarelessModel::kRuns,
           seed = static_cast<double>(CarelessModel::kSeed);
    std::string settingsPath;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--careless" || a == "--runs" || a == "--seed" || a == "--challenges") && i + 1 < argc) {
            // The pair is wrapped in a map of one entry so that Number can check it as it does for
            // the other commands.
            std::map<std::string, std::string> one{{a.substr(2), argv[++i]}};
            if (a == "--challenges")
                settingsPath = one.begin()->second;
            else if (!Number(one, a.substr(2), a == "--runs" ? runs : a == "--seed" ? seed : careless))
                return Usage();
        } else if (a.starts_with("--")) {
            return Usage();
        } else {
            files.push_back(a);
        }
    }
    // `careless` is a share from 0 to 1, not a percentage: 0.2 is accepted and 20 is refused.
    if (files.empty() || runs < 1 || careless < 0 || careless > 1) return Usage();
    std::optional<ChallengeLevelData> settings;
    bool allGood = true;
    for (const std::string& path : files) {
        LevelLoadResult loaded = LevelFile::Load(path);
        bool challenge = false;
        const int number = PlayMoves::NumberInName(path, challenge);
        // A bad file is reported and skipped, and the rest are still forecast; allGood carries the
        // failure to the exit code. The number is needed because the move limit depends on it.
        if (!loaded.ok() || number <= 0) {
            std::printf("%s: %s\n", path.c_str(),
                        loaded.ok() ? "no level number in the name" : loaded.error.c_str());
            allGood = false;
            continue;
        }
        const CarelessModel model(*loaded.level);
        const int pieces = static_cast<int>(model.pieces());
        // The settings are loaded at the first challenge file and kept for all later ones, even if
        // those lie in another directory. Without --challenges, they are looked for beside that
        // first file.
        if (challenge && !settings) {
            if (settingsPath.empty())
                settingsPath =
                    (std::filesystem::path(path).parent_path() / "challenge_settings.json").string();
            settings = PlayMoves::LoadChallengeSettings(settingsPath);
            // Without settings no challenge has a move count, so the whole run stops here, unlike
            // for a single bad level file.
            if (!settings) return 1;
        }
        // A challenge goes round twice, normal then hard; a regular level once. The model is built
        // once outside, as only the moves differ.
        for (int hard = 0; hard <= (challenge ? 1 : 0); ++hard) {
            const int moves = challenge ? PlayMoves::ForChallenge(number, hard, pieces, *settings)
                                        : PlayMoves::ForLevel(number, pieces);
            const CarelessForecast f =
                model.Forecast(moves, careless, static_cast<int>(runs), static_cast<std::uint64_t>(seed));
            std::printf(
                "%s%d%s %2d pieces %2d moves: loss %5.1f %%, %5.2f blocked taps, %.2f of view blocked, %.1f "
                "turns\n",
                challenge ? "c" : "", number, challenge ? (hard ? " hard  " : " normal") : "", pieces, moves,
                100.0 * f.lossRate, f.meanBlockedTaps, f.meanVisibleBlocked, f.meanTurns);
        }
    }
    return allGood ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Log::SetEcho(command != "check");  // the check report prints each rejection itself
    if (command == "check") {
        if (argc < 3) return Usage();
        bool allGood = true;
        // Check stands left of &&, so every file is checked and reported even after one has
        // failed.
        for (int i = 2; i < argc; ++i) allGood = Check(argv[i]) && allGood;
        return allGood ? 0 : 1;
    }
    // These two take bare file names, so they must be dispatched before Options, which would
    // refuse such words and end in the usage text.
    if (command == "forecast") return Forecast(argc, argv);
    if (command == "staircase") return Staircase(argc, argv);
    std::map<std::string, std::string> options;
    if (!Options(argc, argv, 2, options)) return Usage();
    if (command == "generate") return Generate(options);
    if (command == "content") return Content(options);
    if (command == "goals") return Goals(options);
    if (command == "clocks") return Clocks(options);
    if (command == "challenges") return Challenges(options);
    return Usage();
}

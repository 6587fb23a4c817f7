// level_tool.cpp -- the level designer's command line:
//   level_tool check FILE...        validates, solves and rates each file; non-zero when any is rejected or
//                                   cannot be cleared
//   level_tool generate --seed S --pieces N --out FILE [--depth-bias B]
//                                   one generated cluster, checked again by the solver and rated
//   level_tool content --assets DIR [--from A] [--to B]
//                                   the generated levels A..B (default 13..100) on the difficulty curve,
//                                   the level mode rhythm and the level clocks
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelCurve.h"
#include "LevelGenerator.h"
#include "LevelRater.h"
#include "LevelWriter.h"
#include "level/LevelFile.h"
#include "platform/engine/Log.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: level_tool check FILE...\n"
                 "       level_tool generate --seed S --pieces N --out FILE [--depth-bias B]\n"
                 "       level_tool content --assets DIR [--from A] [--to B]\n");
    return 2;
}

// Reports one file; true when it is valid and solvable.
bool Check(const std::string& path) {
    LevelLoadResult loaded = LevelFile::Load(path);
    if (!loaded.ok()) {
        std::printf("%s\n", loaded.error.c_str());
        return false;
    }
    const LevelRating rating = LevelRater::Rate(*loaded.level);
    std::printf("%s", LevelRater::Report(path, rating).c_str());
    return rating.solution.solvable;
}

// "--name value" pairs; false on a stray word or a missing value.
bool Options(int argc, char** argv, int first, std::map<std::string, std::string>& out) {
    for (int i = first; i < argc; i += 2) {
        const std::string key = argv[i];
        if (!key.starts_with("--") || i + 1 >= argc) return false;
        out[key.substr(2)] = argv[i + 1];
    }
    return true;
}

bool Number(const std::map<std::string, std::string>& options, const std::string& key, double& out) {
    const auto it = options.find(key);
    if (it == options.end()) return true;
    char* end = nullptr;
    out = std::strtod(it->second.c_str(), &end);
    return end && *end == '\0' && !it->second.empty();
}

int Generate(const std::map<std::string, std::string>& options) {
    double seed = -1, pieces = -1, bias = 0.5;
    if (!options.contains("out") || !Number(options, "seed", seed) || !Number(options, "pieces", pieces) ||
        !Number(options, "depth-bias", bias) || seed < 0 || pieces < 1 || pieces > 200)
        return Usage();
    GeneratorSettings settings;
    settings.seed = static_cast<std::uint64_t>(seed);
    settings.pieces = static_cast<int>(pieces);
    settings.depthBias = bias;
    const auto level = LevelGenerator::Generate(settings);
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
    if (in) record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object() || !record.contains("seconds") || !record["seconds"].is_array()) {
        Log::Error(fmt::format("Level time record '{}' cannot be read; not written", path));
        return false;
    }
    std::vector<double> secs = record["seconds"].get<std::vector<double>>();
    secs.resize(static_cast<size_t>(lastLevel) + 1, 60.0);
    for (const auto& [level, s] : seconds) secs[static_cast<size_t>(level)] = s;
    std::string levels, values;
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
    for (int n = 1; n <= lastLevel; ++n) modes += fmt::format("{}{}", n > 1 ? ", " : "", LevelCurve::Mode(n));
    std::ofstream out(path, std::ios::binary);
    out << "{\"modes\": [" << modes << "]}\n";
    return static_cast<bool>(out);
}

int Content(const std::map<std::string, std::string>& options) {
    double from = LevelCurve::kFirstGeneratedLevel, to = LevelCurve::kLastLevel;
    if (!options.contains("assets") || !Number(options, "from", from) || !Number(options, "to", to) ||
        from < LevelCurve::kFirstGeneratedLevel || to < from || to > 999)
        return Usage();
    const std::string assets = options.at("assets");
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
        seconds[n] = LevelCurve::Seconds(static_cast<int>(r.pieces), static_cast<int>(r.depth()));
        std::printf(
            "level %3d mode %d: %2zu pieces, depth %2zu (aim %2d), %2zu free at start, %5.1f wasted, %3d s\n",
            n, plan.mode, r.pieces, r.depth(), plan.targetDepth, r.initialFree, r.wastedTaps, seconds[n]);
    }
    if (!WriteModes(assets + "/level_modes.json", static_cast<int>(to))) return 1;
    return WriteTimes(assets + "/time_data.json", seconds, static_cast<int>(to)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Log::SetEcho(command != "check");  // the check report prints each rejection itself
    if (command == "check") {
        if (argc < 3) return Usage();
        bool allGood = true;
        for (int i = 2; i < argc; ++i) allGood = Check(argv[i]) && allGood;
        return allGood ? 0 : 1;
    }
    std::map<std::string, std::string> options;
    if (!Options(argc, argv, 2, options)) return Usage();
    if (command == "generate") return Generate(options);
    if (command == "content") return Content(options);
    return Usage();
}

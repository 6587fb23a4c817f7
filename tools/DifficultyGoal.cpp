// DifficultyGoal.cpp -- the staircase formula and its file.
#include "DifficultyGoal.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"
#include "scenes/ChallengePanelBuilder.h"

// Two straight lines that meet at level 30, flat after level 100. Level 20 gives 0.10 * 10 / 20 =
// 0.05 and level 65 gives 0.10 + 0.15 * 35 / 70 = 0.175.
double DifficultyGoal::Curve(int number) {
    if (number <= kLastEasyLevel) return 0.0;
    if (number <= 30) return kAt30 * (number - kLastEasyLevel) / (30.0 - kLastEasyLevel);
    return kAt30 + (kAt100 - kAt30) * std::min(number - 30, 70) / 70.0;
}

// Any mode other than 1 or 2 counts as normal.
double DifficultyGoal::ModeFactor(int mode) {
    return mode == 2 ? 2.0 : mode == 1 ? 1.5 : 1.0;
}

// The largest goal is 0.25 * 2 = 0.5, for a very hard level from 100 on, so the results stay
// within the 0 to 1 that Load accepts.
double DifficultyGoal::ForLevel(int number, int mode) {
    return Curve(number) * ModeFactor(mode);
}

double DifficultyGoal::ForChallenge(int reachLevel, bool hard) {
    return ForLevel(reachLevel, hard ? 2 : 1);
}

DifficultyGoal DifficultyGoal::Build(const std::vector<int>& modes, int challenges) {
    DifficultyGoal goal;
    for (size_t k = 0; k < modes.size(); ++k)
        goal.levels.push_back(ForLevel(static_cast<int>(k) + 1, modes[k]));
    // Challenges are numbered from 1, and both lists grow together, which gives them the equal
    // lengths that Load insists on. The two difficulties may unlock at different levels, so each
    // asks for its own.
    for (int n = 1; n <= challenges; ++n) {
        goal.challengeNormal.push_back(ForChallenge(ChallengePanelBuilder::ReachLevel(n, false), false));
        goal.challengeHard.push_back(ForChallenge(ChallengePanelBuilder::ReachLevel(n, true), true));
    }
    return goal;
}

namespace {

std::string List(const std::vector<double>& values) {
    std::string out;
    for (size_t k = 0; k < values.size(); ++k) out += fmt::format("{}{:.3f}", k ? ", " : "", values[k]);
    return "[" + out + "]";
}

// Appends while it checks, so `out` may be partly filled when this returns false; Load then drops
// the whole goal.
bool Shares(const nlohmann::json& j, const char* key, std::vector<double>& out) {
    if (!j.contains(key) || !j[key].is_array()) return false;
    for (const auto& v : j[key]) {
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0) return false;
        out.push_back(v.get<double>());
    }
    return true;
}

}  // namespace

// Doubled braces are literal ones in fmt. The careless chance and the seed count are written for
// the reader of the file; Load does not take them back.
std::string DifficultyGoal::Json() const {
    return fmt::format(
        "{{\n  \"careless\": {}, \"seeds\": {},\n  \"levels\": {},\n  \"challengeNormal\": {},\n"
        "  \"challengeHard\": {}\n}}\n",
        kCareless, kSeeds, List(levels), List(challengeNormal), List(challengeHard));
}

std::optional<DifficultyGoal> DifficultyGoal::Load(const std::string& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, and
    // is_object turns that away before Shares looks up a key.
    const nlohmann::json j = nlohmann::json::parse(text.value_or(""), nullptr, false);
    DifficultyGoal goal;
    // The level list must hold something, while the two challenge lists may be empty as long as
    // their lengths agree.
    if (!text || !j.is_object() || !Shares(j, "levels", goal.levels) || goal.levels.empty() ||
        !Shares(j, "challengeNormal", goal.challengeNormal) ||
        !Shares(j, "challengeHard", goal.challengeHard) ||
        goal.challengeNormal.size() != goal.challengeHard.size()) {
        Log::Error(
            fmt::format("Difficulty goals '{}' cannot be read (levels, challengeNormal and "
                        "challengeHard: lists of shares from 0 to 1)",
                        path));
        return std::nullopt;
    }
    return goal;
}

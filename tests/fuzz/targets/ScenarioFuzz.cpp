// ScenarioFuzz.cpp -- the scenario runner over arbitrary scripts, first its line reader alone, then the whole
// script run against the game (its scenes, the services' and the level's words, an in-memory store).
// Promises checked:
//   - every line the tokenizer splits, its words quoted again split back into the same words; a line it
//     refuses has a reason;
//   - a number the runner accepts is finite; a whole number it accepts is the number given, within 32 bits;
//   - a script runs to its end or stops at a failed line, never crashes (the sanitizers watch the game under
//     it).
// Scripts that ask for more frames than a run here can afford (a long wait, many frames, a long drag, within
// the runner's limits) are split but not run: a long run is not a fault.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/GameSession.h"
#include "app/LevelWords.h"
#include "app/PurchaseWords.h"
#include "app/ScenarioRunner.h"
#include "app/ServiceWords.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kFrameBudget = 1200;  // frames one script may run here (20 s of play)

std::string Quoted(const ScenarioRunner::Args& words) {
    std::string line;
    for (const std::string& word : words) {
        line += line.empty() ? "\"" : " \"";
        for (char c : word) {
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

void CheckNumber(const std::string& word) {
    double number = 0;
    if (ScenarioRunner::ParseNumber(word, number))
        FUZZ_CHECK(std::isfinite(number), "'{}' read as {}", word, number);
    int whole = 0;
    if (ScenarioRunner::ParseWhole(word, whole)) {
        FUZZ_CHECK(ScenarioRunner::ParseNumber(word, number) && number == whole, "'{}' read as the whole {}",
                   word, whole);
    }
}

// The frames a line may run: its own count for the words that take one, two for any other word; -1 for a
// count past the runner's limit, which it refuses (the script stops there).
double FramesOf(const ScenarioRunner::Args& words) {
    double number = 0;
    const auto arg = [&](size_t i) {
        return words.size() > i && ScenarioRunner::ParseNumber(words[i], number) ? std::abs(number) : 0.0;
    };
    double frames = 2;
    if (words[0] == "wait") frames = arg(1) / ScenarioRunner::kFrameTime + 1;
    if (words[0] == "frames") frames = arg(1);
    if (words[0] == "drag") frames = arg(3) + 2;
    return frames > ScenarioRunner::kMaxFrames + 2 ? -1 : frames;
}

// Splits every line, checking the tokenizer; the frames the script asks for up to its first line that does
// not split (the runner stops there).
double SplitAll(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    double frames = 0;
    while (std::getline(lines, line)) {
        ScenarioRunner::Args words;
        std::string error;
        if (!ScenarioRunner::Tokenize(line, words, error)) {
            FUZZ_CHECK(!error.empty(), "a refused line has no reason: {}", line);
            return frames;
        }
        ScenarioRunner::Args again;
        const std::string quoted = Quoted(words);
        FUZZ_CHECK(ScenarioRunner::Tokenize(quoted, again, error) && again == words,
                   "the words of '{}' quoted as '{}' split differently", line, quoted);
        for (const std::string& word : words) CheckNumber(word);
        if (words.empty()) continue;
        const double own = FramesOf(words);
        if (own < 0) return frames;
        frames += own;
    }
    return frames;
}

void Run(const std::string& script) {
    GameSession session({.storePath = ":memory:"},
                        {[](SceneManager& scenes) { GameScenes::Register(scenes, HOOKLE_ASSETS_DIR); }});
    Log::SetEcho(false);  // the session echoes the log to stderr
    std::ostringstream out;
    ScenarioRunner runner(session.engine(), out);
    ServiceWords(session.services()).Register(runner);
    LevelWords::Register(runner);
    PurchaseWords(session.services()).Register(runner);
    // The word that kills the program would end the fuzzing run with it: here it ends the script.
    runner.AddWord("kill", [](const ScenarioRunner::Args&, std::string& failure) {
        return failure = "not run here", false;
    });
    runner.RunText(script, "fuzz.scn");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    const std::string script(fuzz::AsText(data, size));
    if (SplitAll(script) > kFrameBudget) return 0;
    Run(script);
    Clock::Reset();  // a script's clock moves stay with it
    return 0;
}

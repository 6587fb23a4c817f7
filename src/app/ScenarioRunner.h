// ScenarioRunner.h -- runs a scene script line by line against a headless engine, one word per line, and
// stops at the first failed expectation with its line number, the expectation and what it found.
// Frames are 1/60 s. Screen points are pixels with the origin at the bottom-left corner, as the engine's.
// Later layers add their own words with AddWord.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Engine;

class ScenarioRunner {
public:
    using Args = std::vector<std::string>;
    // A word's handler: false with `failure` set stops the script.
    using Handler = std::function<bool(const Args& args, std::string& failure)>;

    static constexpr float kFrameTime = 1.0f / 60.0f;
    // What one word may ask for, so that a script always ends: an hour of frames (wait, frames, drag), a
    // clock move of a century, a drag across a million pixels.
    static constexpr int kMaxFrames = 60 * 3600;
    static constexpr double kMaxClockAdvance = 100 * 366 * 86400.0;
    static constexpr double kMaxPixels = 1e6;

    ScenarioRunner(Engine& engine, std::ostream& out);

    // Adds or replaces a word. `word` may be two words ("expect text"): the longest match wins.
    void AddWord(const std::string& word, Handler handler);

    // Runs a script file; 0 when every line passed (or the script quit), 1 at the first failure.
    int RunFile(const std::string& path);
    // The file RunFile is running ("" for script text): words name files beside it.
    const std::string& scriptPath() const { return scriptPath_; }
    // Runs script text; `name` labels failure lines.
    int RunText(const std::string& text, const std::string& name);

    // Splits a line into words; "quoted text" is one word (with \" and \\ escapes); '#' starts a comment.
    static bool Tokenize(const std::string& line, Args& words, std::string& error);

    // Number reading shared by the words: a finite number, a whole number within 32 bits, and number
    // equality as `expect` compares (relative 1e-4).
    static bool ParseNumber(const std::string& text, double& out);
    static bool ParseWhole(const std::string& text, int& out);
    static bool NumbersMatch(double a, double b);

    // Runs `n` frames of kFrameTime; the first frames of a script that named no scene start the boot scene.
    void Frames(int n);
    // Real input gives one click a frame: a click word runs a frame first when the last click had none
    // after it.
    void OneClickPerFrame();
    // Called after every frame the runner runs (a replay test takes its fingerprints of the game there).
    void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }

private:
    void AddEngineWords();
    void AddInputWords();
    void AddExpectWords();
    bool RunLine(const Args& words, std::string& failure);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Handler> words_;
    std::function<void()> frameObserver_;
    std::string scriptPath_;
    bool quit_ = false;
    bool sceneNamed_ = false;
    uint64_t framesRun_ = 0;
    std::optional<uint64_t> clickedInFrame_;  // framesRun_ at the last click  // a `scene load` ran (or the
                                              // boot scene was started for the script)
};

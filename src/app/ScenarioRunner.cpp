/*
 * Runs scene scripts against an engine, one line at a time. RunText feeds each line to Tokenize,
 * and RunLine finds the handler in the word table and passes it the remaining words. Handlers set
 * up the store, clock, scenes or input, or compare the engine's state with what the script
 * expects; those that need game time go through Frames, which also counts the frames for
 * OneClickPerFrame. A handler that returns false ends the run, and RunText prints its failure text
 * beside the line. Script files and plain text share this path, and one runner keeps its engine,
 * words and frame count from one script to the next.
 */
#include "app/ScenarioRunner.h"

#include <fmt/format.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/SoundWords.h"
#include "app/UIWords.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

// Refuses "", trailing text such as "5px", and "inf", "nan" or "1e999", which overflows to
// infinity. `out` may be written even on failure, so callers must test the result before using it.
bool ScenarioRunner::ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Judges the value and not the spelling: "3.0" and "1e3" are whole, "2.5" is not. The 2e9 bound
// stays below INT_MAX (2147483647), which keeps the cast defined; `out` is left alone on failure.
bool ScenarioRunner::ParseWhole(const std::string& text, int& out) {
    double value = 0;
    if (!ParseNumber(text, value) || value != std::floor(value) || std::abs(value) > 2e9) return false;
    out = static_cast<int>(value);
    return true;
}

// The margin scales with `b`, the expected value, and never drops below 1e-4: an expected 1000
// allows 0.1 either way, an expected 0.5 allows 0.0001. Swapping the arguments can change the
// answer near the limit.
bool ScenarioRunner::NumbersMatch(double a, double b) {
    return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
}

namespace {

// Text is put in quotes so that a stored text "5" looks different from the number 5, both in
// `print store` and in the failure line of `expect store`.
std::string StoredText(const DeviceStore& store, const std::string& key) {
    const auto type = store.TypeHeld(key);
    if (!type) return "absent";
    switch (*type) {
        case DeviceStore::Type::Int:
            return fmt::format("{}", store.GetInt(key));
        case DeviceStore::Type::Float:
            return fmt::format("{}", store.GetFloat(key));
        case DeviceStore::Type::Text:
            return fmt::format("\"{}\"", store.GetString(key));
    }
    return "absent";
}

// Marks an object by its own active flag only, so a child of an inactive parent is printed without
// the mark unless it is switched off itself.
void PrintTree(std::ostream& out, const Transform& t, int depth) {
    const GameObject& go = *t.gameObject();
    out << std::string(depth * 2, ' ') << go.name << (go.activeSelf() ? "" : " (inactive)") << "\n";
    for (const Transform* child : t.children()) PrintTree(out, *child, depth + 1);
}

}  // namespace

// The handlers added here capture `this`, so a copied or moved runner would still drive the
// original one. The engine and the stream are held by reference and must outlive the runner. The
// UI and sound words come last and would replace a built-in word of the same name.
ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    AddEngineWords();
    AddInputWords();
    AddExpectWords();
    UIWords::Register(*this);
    SoundWords::Register(*this);
}

// The name has to be at most three words joined by single spaces, because RunLine builds its
// lookup keys that way.
void ScenarioRunner::AddWord(const std::string& word, Handler handler) {
    words_[word] = std::move(handler);
}

void ScenarioRunner::Frames(int n) {
    // A script that runs the game without naming a scene starts it as a player would: at the boot scene.
    if (!sceneNamed_ && engine_.scenes().active().buildIndex < 0 && engine_.scenes().Has(0)) {
        // Set once for the runner's lifetime, so the boot scene is started at most once. Even
        // Frames(0) gets here; without a scene 0 the flag stays down and the check is repeated on
        // the next call.
        sceneNamed_ = true;
        engine_.LoadSceneNow(0);
    }
    for (int i = 0; i < n; ++i) {
        engine_.Frame(kFrameTime);
        ++framesRun_;
        if (frameObserver_) frameObserver_();
    }
}

// Compares frame counts: a first click at count 10 stores 10; a second one before any frame finds
// 10 again, runs one frame and stores 11. If frames ran in between, nothing is added.
void ScenarioRunner::OneClickPerFrame() {
    if (clickedInFrame_ && *clickedInFrame_ == framesRun_) Frames(1);
    clickedInFrame_ = framesRun_;
}

// ---- running ---------------------------------------------------------------------------------------

int ScenarioRunner::RunFile(const std::string& path) {
    // The error_code forms report a bad path through their result instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A folder opens as a stream that reads nothing: it would pass as an empty script.
        out_ << path << ": cannot open the script ("
             << (std::filesystem::exists(path, ec) ? "not a file" : "no such file") << ")\n";
        return 1;
    }
    std::ifstream file(path);
    if (!file) {
        out_ << path << ": cannot open the script\n";
        return 1;
    }
    std::stringstream text;
    // An empty file sets the stream's fail bit here, but str() still returns "", which runs as a
    // script without lines and passes.
    text << file.rdbuf();
    // Held only while the file runs, so that words can find files beside the script; cleared
    // afterwards so later script text does not inherit the folder.
    scriptPath_ = path;
    const int code = RunText(text.str(), path);
    scriptPath_.clear();
    return code;
}

int ScenarioRunner::RunText(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Reset here because an earlier script on the same runner may have ended with `quit`.
    quit_ = false;
    while (!quit_ && std::getline(lines, line)) {
        ++number;
        Args words;
        std::string failure;
        // Tokenize must come first, as it fills `words`. A blank or comment line yields none and
        // passes, and the empty test also guards RunLine, which reads words[0].
        if (!Tokenize(line, words, failure) || (!words.empty() && !RunLine(words, failure))) {
            out_ << fmt::format("{}:{}: {}\n    {}\n", name, number, line, failure);
            return 1;
        }
    }
    return 0;
}

// For `expect store coins 5` it tries "expect store coins", then finds "expect store" and passes
// {coins, 5}. Three is the longest name tried, enough for "expect no call". The first match
// decides: if its handler fails, no shorter name is tried.
bool ScenarioRunner::RunLine(const Args& words, std::string& failure) {
    // The longest word sequence that names a handler: "expect store" before "expect".
    for (size_t n = std::min<size_t>(words.size(), 3); n >= 1; --n) {
        std::string key = words[0];
        for (size_t i = 1; i < n; ++i) key += " " + words[i];
        auto it = words_.find(key);
        if (it == words_.end()) continue;
        const Args args(words.begin() + static_cast<long>(n), words.end());
        return it->second(args, failure);
    }
    failure = "unknown word '" + words[0] + "'";
    return false;
}

bool ScenarioRunner::Tokenize(const std::string& line, Args& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Skipping '\r' lets scripts with Windows line ends run unchanged.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
            // Pushed even when empty: "" is how a script passes an empty argument.
            words.push_back(std::move(word));
        } else {
            // Only blanks end an unquoted word, so a#b stays whole and k="a b" splits into k="a
            // and b".
            const size_t end = line.find_first_of(" \t\r", i);
            words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return true;
}

// ---- words: store, clock, scenes, time, focus --------------------------------------------------------

void ScenarioRunner::AddEngineWords() {
    AddWord("store set", [this](const Args& a, std::string& failure) {
        if (a.size() != 3) return failure = "usage: store set KEY int|float|text VALUE", false;
        DeviceStore& store = engine_.store();
        double number = 0;
        if (a[1] == "text") {
            // The range is checked on the double, since casting a value outside int is undefined.
            // ParseWhole is not used because its limit of 2e9 would refuse ints such as
            // 2100000000. A fraction or an unknown type name falls through to the failure below.
            store.SetString(a[0], a[2]);
        } else if (a[1] == "int" && ParseNumber(a[2], number) && number == std::floor(number) &&
                   number >= INT_MIN && number <= INT_MAX) {
            store.SetInt(a[0], static_cast<int>(number));
        } else if (a[1] == "float" && ParseNumber(a[2], number) && std::fabs(number) <= FLT_MAX) {
            store.SetFloat(a[0], static_cast<float>(number));
        } else {
            return failure = "cannot store '" + a[2] + "' as " + a[1], false;
        }
        return true;
    });
    AddWord("store delete", [this](const Args& a, std::string& failure) {
        if (a.size() != 1) return failure = "usage: store delete KEY", false;
        engine_.store().DeleteKey(a[0]);
        return true;
    });
    AddWord("store clear", [this](const Args&, std::string&) {
        engine_.store().DeleteAll();
        return true;
    });
    // Moves the clock without running a frame, so the script needs `frames` or `wait` afterwards
    // before the game's own updates run.
    AddWord("clock advance", [](const Args& a, std::string& failure) {
        double seconds = 0;
        if (a.size() != 1 || !ParseNumber(a[0], seconds) || seconds < 0 || seconds > kMaxClockAdvance)
            return failure = fmt::format("usage: clock advance SECONDS (0 to {:g})", kMaxClockAdvance), false;
        Clock::Advance(seconds);
        return true;
    });
    AddWord("clock set", [](const Args& a, std::string& failure) {
        const auto time = a.size() == 1 ? Clock::ParseIso(a[0]) : std::nullopt;
        if (!time) return failure = "usage: clock set YYYY-MM-DDTHH:MM:SSZ", false;
        Clock::Set(*time);
        return true;
    });
    AddWord("scene load", [this](const Args& a, std::string& failure) {
        if (a.size() != 1) return failure = "usage: scene load NAME|INDEX", false;
        int index = 0;
        // A whole number is taken as a build index, so "3" asks for scene 3 and not for a scene
        // named "3".
        const bool byIndex = ParseWhole(a[0], index);
        if (byIndex ? !engine_.scenes().Has(index) : !engine_.scenes().Has(a[0]))
            return failure = "no scene '" + a[0] + "' is registered", false;
        // Must precede Frames, which could otherwise start the boot scene on top of the requested
        // one.
        sceneNamed_ = true;
        if (byIndex)
            engine_.scenes().RequestLoad(index);
        else
            engine_.scenes().RequestLoad(a[0]);
        Frames(1);
        return true;
    });
    AddWord("wait", [this](const Args& a, std::string& failure) {
        double seconds = 0;
        if (a.size() != 1 || !ParseNumber(a[0], seconds) || seconds < 0 || seconds > kMaxFrames * kFrameTime)
            return failure = fmt::format("usage: wait SECONDS (0 to {:g})", kMaxFrames * kFrameTime), false;
        // Rounds up to whole frames: 0.01 s is 0.6 of a frame and runs 1, and 1 s runs 60. Taking
        // off 1e-6 keeps a quotient that rounding left a hair above a whole number from costing an
        // extra frame.
        Frames(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-6)));
        return true;
    });
    AddWord("frames", [this](const Args& a, std::string& failure) {
        int n = 0;
        if (a.size() != 1 || !ParseWhole(a[0], n) || n < 0 || n > kMaxFrames)
            return failure = fmt::format("usage: frames N (0 to {})", kMaxFrames), false;
        Frames(n);
        return true;
    });
    AddWord("focus", [this](const Args& a, std::string& failure) {
        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained"))
            return failure = "usage: focus lost|gained", false;
        engine_.SetFocus(a[0] == "gained");
        return true;
    });
    AddWord("quit", [this](const Args&, std::string&) {
        // Only raises the flag; RunText sees it before reading the next line and returns 0, as for
        // a script that ran to its end.
        quit_ = true;
        return true;
    });
    // A line on the output as soon as the script reaches it: a program watching the run sees how far it got.
    AddWord("echo", [this](const Args& a, std::string&) {
        std::string line;
        for (const std::string& word : a) line += (line.empty() ? "" : " ") + word;
        out_ << line << std::endl;
        return true;
    });
    AddWord("print", [this](const Args& a, std::string& failure) {
        if (a.size() == 1 && a[0] == "store") {
            for (const std::string& key : engine_.store().Keys())
                out_ << key << " = " << StoredText(engine_.store(), key) << "\n";
        } else if (a.size() == 1 && a[0] == "tree") {
            for (const auto& object : engine_.objects())
                if (object && object->IsAlive() && !object->transform().parent())
                    PrintTree(out_, object->transform(), 0);
        } else {
            return failure = "usage: print store|tree", false;
        }
        return true;
    });
}

// ---- words: pointer and keys -----------------------------------------------------------------------

void ScenarioRunner::AddInputWords() {
    // The handlers capture this helper by value because they run after AddInputWords has returned.
    auto point = [](const Args& a, glm::vec2& p) {
        double x = 0, y = 0;
        if (a.size() != 2 || !ParseNumber(a[0], x) || !ParseNumber(a[1], y)) return false;
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    // The pointer stays down after this word until a `release`, so moves in between act as a drag.
    AddWord("press", [this, point](const Args& a, std::string& failure) {
        glm::vec2 p;
        if (!point(a, p)) return failure = "usage: press X Y", false;
        engine_.input().SetPointer(p, true);
        Frames(1);
        return true;
    });
    AddWord("move", [this, point](const Args& a, std::string& failure) {
        glm::vec2 p;
        if (!point(a, p)) return failure = "usage: move X Y", false;
        // Changes the position only and leaves the button as it was, held or not.
        engine_.input().SetPointerPosition(p);
        Frames(1);
        return true;
    });
    AddWord("release", [this](const Args&, std::string&) {
        engine_.input().SetPointerHeld(false);
        Frames(1);
        return true;
    });
    AddWord("drag", [this](const Args& a, std::string& failure) {
        double dx = 0, dy = 0;
        int frames = 0;
        if (a.size() != 3 || !ParseNumber(a[0], dx) || !ParseNumber(a[1], dy) || !ParseWhole(a[2], frames) ||
            frames < 1 || frames > kMaxFrames || std::fabs(dx) > kMaxPixels || std::fabs(dy) > kMaxPixels)
            return failure = fmt::format("usage: drag DX DY FRAMES (pixels within {:g}, 1 to {} frames)",
                                         kMaxPixels, kMaxFrames),
                   false;
        InputState& input = engine_.input();
        // Copied before any frame runs, because each step is measured from this point and not from
        // the last position.
        const glm::vec2 start = input.pointer();
        input.SetPointer(start, true);
        Frames(1);
        // `drag 100 0 4` moves to 25, 50, 75 and 100 pixels from the start, the last step landing
        // on the full distance as t is exactly 1. With the press before and the release after, it
        // takes 6 frames.
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            input.SetPointerPosition(start + t * glm::vec2(dx, dy));
            Frames(1);
        }
        input.SetPointerHeld(false);
        Frames(1);
        return true;
    });
    AddWord("key", [this](const Args& a, std::string& failure) {
        if (a.size() != 1) return failure = "usage: key NAME", false;
        engine_.input().SetKey(a[0], true);
        // The key needs a frame while down and another after it is let go, so the game can see
        // both changes.
        Frames(1);
        engine_.input().SetKey(a[0], false);
        Frames(1);
        return true;
    });
}

// ---- words: expectations ---------------------------------------------------------------------------

void ScenarioRunner::AddExpectWords() {
    AddWord("expect store", [this](const Args& a, std::string& failure) {
        if (a.size() != 2) return failure = "usage: expect store KEY VALUE|absent", false;
        const DeviceStore& store = engine_.store();
        const auto type = store.TypeHeld(a[0]);
        const std::string found = StoredText(store, a[0]);
        bool ok = false;
        double expected = 0;
        // "absent" is a reserved word here: it passes only if the key holds nothing, even when a
        // text of that spelling is stored.
        if (a[1] == "absent") {
            ok = !type;
        } else if (type == DeviceStore::Type::Int && ParseNumber(a[1], expected)) {
            ok = NumbersMatch(store.GetInt(a[0]), expected);
        } else if (type == DeviceStore::Type::Float && ParseNumber(a[1], expected)) {
            ok = NumbersMatch(store.GetFloat(a[0]), expected);
        } else if (type == DeviceStore::Type::Text) {
            // Text has to be equal to the letter. A number key compared with something that is no
            // number leaves `ok` false.
            ok = store.GetString(a[0]) == a[1];
        }
        if (!ok) failure = fmt::format("expected store {} = {}, found {}", a[0], a[1], found);
        return ok;
    });
    AddWord("expect visible", [](const Args& a, std::string& failure) {
        if (a.size() != 2 || (a[1] != "true" && a[1] != "false"))
            return failure = "usage: expect visible NAME true|false", false;
        // Inactive objects must be found too, or `expect visible NAME false` could not pass. A
        // name that matches nothing fails for true and false alike.
        GameObject* object = GameObject::FindIncludingInactive(a[0]);
        if (!object) return failure = "no object named '" + a[0] + "'", false;
        // Tests the active state of the object and its parents, not whether anything is drawn on
        // the screen.
        const bool visible = object->activeInHierarchy();
        if (visible != (a[1] == "true"))
            return failure = fmt::format("expected {} visible {}, found {}", a[0], a[1], visible), false;
        return true;
    });
    AddWord("expect scene", [](const Args& a, std::string& failure) {
        if (a.size() != 1) return failure = "usage: expect scene NAME|INDEX", false;
        const ActiveScene scene = SceneManager::GetActiveScene();
        int index = 0;
        // As in `scene load`, a whole number is compared with the build index and anything else
        // with the name.
        const bool ok = ParseWhole(a[0], index) ? scene.buildIndex == index : scene.name == a[0];
        if (!ok)
            failure =
                fmt::format("expected scene {}, found '{}' (index {})", a[0], scene.name, scene.buildIndex);
        return ok;
    });
}

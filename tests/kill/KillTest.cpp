// KillTest.cpp -- the game killed with SIGKILL at random moments of a scripted play and started again. The
// play (play.scn) runs in the game program itself (hookle --headless --store FILE --script), which says how
// far it got after every line; the test kills it after a random delay, and the store a restart then opens
// must be one of the states an uninterrupted run of the same play commits, never one older than the last
// state the killed run was known to have committed (every frame whose end the run had passed), never set
// aside as damaged. The next run starts over the files the kill left, so that it opens a store mid-recovery.
//
// The delays come from a seed the test prints; HOOKLE_KILL_SEED replays them. HOOKLE_KILL_CYCLES sets the
// number of kills (200 unless set; 2000 for the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "app/LevelWords.h"
#include "app/PurchaseWords.h"
#include "app/ScenarioRunner.h"
#include "app/ServiceWords.h"
#include "common/StoreSnapshot.h"
#include "common/TempDir.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameScenes.h"

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kDefaultCycles = 200;

// The play's lines that do something (no blank lines, no comments), in order.
std::vector<std::string> PlayLines() {
    std::ifstream in(HOOKLE_KILL_PLAY);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        ScenarioRunner::Args words;
        std::string error;
        if (ScenarioRunner::Tokenize(line, words, error) && !words.empty()) lines.push_back(line);
    }
    return lines;
}

// The script the killed program runs: each line of the play followed by a line saying it is done.
std::string KillScript(const std::vector<std::string>& lines) {
    std::string script;
    for (size_t i = 0; i < lines.size(); ++i) script += fmt::format("{}\necho step {}\n", lines[i], i);
    return script;
}

// The states an uninterrupted run commits, in order (each different from the one before it), each with
// the number of play lines that must be done for it to be known committed: a state committed while line i
// runs (0-based) is known once line i is done; the shutdown's once the program has ended.
struct Committed {
    size_t linesDone;
    StoreSnapshot state;
};

class Reference {
public:
    void Add(size_t linesDone, StoreSnapshot state) {
        if (states_.empty() || states_.back().state != state)
            states_.push_back({linesDone, std::move(state)});
    }
    // The index of the last state committed once `linesDone` lines were done; -1 for none.
    int LastCommittedBy(size_t linesDone) const {
        int last = -1;
        for (size_t i = 0; i < states_.size() && states_[i].linesDone <= linesDone; ++i)
            last = static_cast<int>(i);
        return last;
    }
    // The index of `state` at or after `from`; -1 when the run never commits it there.
    int Find(const StoreSnapshot& state, int from) const {
        for (size_t i = std::max(from, 0); i < states_.size(); ++i)
            if (states_[i].state == state) return static_cast<int>(i);
        return -1;
    }
    size_t Size() const { return states_.size(); }
    const StoreSnapshot& Last() const { return states_.back().state; }

private:
    std::vector<Committed> states_;
};

void RegisterGame(SceneManager& scenes) {
    GameScenes::Register(scenes, HOOKLE_ASSETS_DIR);
}

// Plays the lines in this process over a fresh store, recording every state the store holds with nothing
// pending (after each frame's commit, after a line that committed, after the shutdown's commit).
Reference PlayReference(const std::vector<std::string>& lines, const std::string& path) {
    Reference reference;
    {
        GameSession session({.storePath = path}, {RegisterGame});
        Log::SetEcho(false);
        DeviceStore& store = session.engine().store();
        EXPECT_TRUE(store.Keys().empty() && !store.HasPendingChanges())
            << "the session wrote before the play";
        std::ostringstream out;
        ScenarioRunner runner(session.engine(), out);
        ServiceWords(session.services()).Register(runner);
        LevelWords::Register(runner);
        PurchaseWords(session.services()).Register(runner);
        size_t done = 0;
        runner.SetFrameObserver([&] {
            if (!store.HasPendingChanges()) reference.Add(done + 1, Snapshot(store));
        });
        for (; done < lines.size(); ++done) {
            if (runner.RunText(lines[done], "play.scn") != 0) {
                ADD_FAILURE() << out.str();
                break;
            }
            if (!store.HasPendingChanges()) reference.Add(done + 1, Snapshot(store));
        }
    }
    reference.Add(lines.size() + 1, Snapshot(DeviceStore(path)));
    Clock::Reset();
    Log::SetEcho(true);
    return reference;
}

// One run of the game program over `store`, killed after `delay` unless it ends first.
struct GameRun {
    std::string output;    // what else it wrote (a failed line of the script)
    size_t linesDone = 0;  // the last "step N" line read, plus one; plus two when it ended by itself
    bool killed = false;
    int exitCode = -1;  // when it ended by itself
    double seconds = 0;
};

// The program's error output of its last run goes to `errors` (shown when a run fails).
GameRun RunGame(const std::string& store, const std::string& script, const std::string& errors,
                std::optional<SteadyClock::duration> delay) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int log = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDERR_FILENO);
        close(pipeFds[0]);
        unsetenv("HOOKLE_REMOTE");
        unsetenv("HOOKLE_STORE");
        execl(HOOKLE_PROGRAM, HOOKLE_PROGRAM, "--headless", "--store", store.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    const auto start = SteadyClock::now();
    GameRun run;
    std::string pending;
    bool open = true;
    const auto readLines = [&] {
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) return open = false;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            unsigned step = 0;
            if (std::sscanf(pending.c_str(), "step %u", &step) == 1)
                run.linesDone = step + 1;
            else
                run.output += pending.substr(0, end + 1);
        }
        return true;
    };
    while (open) {
        int timeoutMs = -1;
        if (delay) {
            const auto left = *delay - (SteadyClock::now() - start);
            if (left <= SteadyClock::duration::zero()) break;
            timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) > 0) readLines();
    }
    if (open) kill(child, SIGKILL);
    while (open) readLines();  // what it wrote before it died: those lines were done
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (run.exitCode == 0) ++run.linesDone;  // its shutdown committed too
    return run;
}

// The store a restart opens: the files the kill left, copied (so that the next run recovers the originals)
// and opened as the game opens them.
StoreSnapshot RestartedStore(const TempDir& dir, const std::string& store, bool& setAside) {
    const std::string copy = dir.File("restart.db");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(copy + suffix, ec);
        if (fs::exists(store + suffix)) fs::copy_file(store + suffix, copy + suffix, ec);
    }
    const StoreSnapshot state = Snapshot(DeviceStore(copy));
    setAside = false;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        setAside = setAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return state;
}

// The last lines of a text file.
std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
    return tail;
}

std::optional<unsigned> SettingOf(const char* name, unsigned fallback) {
    const char* set = std::getenv(name);
    if (!set) return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(set, &end, 10);
    if (*set == '\0' || *end != '\0' || value > 0xffffffffUL) return std::nullopt;
    return static_cast<unsigned>(value);
}

TEST(KillTest, EveryRestartFindsAStateTheUninterruptedPlayCommitsAndNoneOlderThanKnown) {
    const std::optional<unsigned> seed = SettingOf("HOOKLE_KILL_SEED", std::random_device{}());
    const std::optional<unsigned> cycles = SettingOf("HOOKLE_KILL_CYCLES", kDefaultCycles);
    ASSERT_TRUE(seed && cycles) << "HOOKLE_KILL_SEED and HOOKLE_KILL_CYCLES are whole numbers below 2^32";
    std::cout << fmt::format("kill delays from seed {} (HOOKLE_KILL_SEED={} replays them), {} kills\n", *seed,
                             *seed, *cycles);
    RecordProperty("seed", std::to_string(*seed));
    SCOPED_TRACE(fmt::format("seed {}: rerun with HOOKLE_KILL_SEED={}", *seed, *seed));

    TempDir dir;
    const std::vector<std::string> lines = PlayLines();
    ASSERT_GT(lines.size(), 10u) << HOOKLE_KILL_PLAY;
    const std::string script = dir.File("kill.scn");
    std::ofstream(script) << KillScript(lines);

    // The reference, then three uninterrupted runs of the program, which must end in the reference's last
    // state (the play repeats exactly); the shortest gives the range the delays are drawn from.
    const Reference reference = PlayReference(lines, dir.File("reference.db"));
    ASSERT_FALSE(testing::Test::HasFailure()) << "the play does not run through";
    const std::string store = dir.File("store.db");
    const std::string errors = dir.File("errors.log");
    double shortest = 1e9;
    bool setAside = false;
    StoreSnapshot held;
    for (int run = 0; run < 3; ++run) {
        const GameRun whole = RunGame(store, script, errors, std::nullopt);
        ASSERT_EQ(whole.exitCode, 0) << "the program did not play the script through:\n"
                                     << whole.output << Tail(errors);
        ASSERT_EQ(whole.linesDone, lines.size() + 1);
        held = RestartedStore(dir, store, setAside);
        ASSERT_EQ(held, reference.Last())
            << "the program's run and this process's differ: the play does not repeat";
        shortest = std::min(shortest, whole.seconds);
    }

    std::mt19937 rng(*seed);
    // The delays span the shortest whole run seen so far: a run that ends before its kill shortens the span,
    // so that the kills keep landing in the play when the machine speeds up.
    const auto drawDelay = [&rng, &shortest] {
        return std::uniform_real_distribution<double>(0.0, shortest)(rng);
    };
    int midPlay = 0, beforeFirstCommit = 0, newerThanKnown = 0;
    LogCapture log;
    for (unsigned cycle = 0; cycle < *cycles; ++cycle) {
        SCOPED_TRACE(fmt::format("kill {}", cycle));
        const auto delay =
            std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(drawDelay()));
        const GameRun run = RunGame(store, script, errors, delay);
        ASSERT_TRUE(run.killed || run.exitCode == 0)
            << "the program failed with exit code " << run.exitCode << ":\n"
            << run.output << Tail(errors);
        const int known = reference.LastCommittedBy(run.linesDone);
        held = RestartedStore(dir, store, setAside);
        ASSERT_FALSE(setAside) << "a restart found the store damaged";
        // With nothing known committed the store may still hold what the last run left, itself a state of
        // the play: any state of the play is then allowed.
        const int found = reference.Find(held, known);
        ASSERT_GE(found, 0) << fmt::format(
            "after {} lines the restart holds a state the play does not commit at or after state "
            "{} of {}",
            run.linesDone, known, reference.Size());
        midPlay += run.killed ? 1 : 0;
        if (!run.killed) shortest = std::min(shortest, run.seconds);
        beforeFirstCommit += known < 0 ? 1 : 0;
        newerThanKnown += known >= 0 && found > known ? 1 : 0;
    }
    EXPECT_EQ(log.Count("DeviceStore:"), 0u) << "reopening after a kill should be silent";
    const std::string summary = fmt::format(
        "{} kills ({} mid-play): every restart held a committed state, none older than known; {} before any "
        "known commit, {} newer than the last known one; {} states in the play",
        *cycles, midPlay, beforeFirstCommit, newerThanKnown, reference.Size());
    std::cout << summary << "\n";
    RecordProperty("summary", summary);
}

}  // namespace

// Monkey.h -- a random player of the whole game: from a seed, it taps whatever control is on show, taps
// pieces and empty screen, drags, waits, loses and regains focus, moves the wall clock (forward, and now and
// then back), reloads the scene, closes and restarts the game on the same store, and changes what the ad and
// purchase services answer (videos finished, skipped, failed, unavailable; purchases delivered, failed,
// refused, barred, delivered again). After every action the referee judges the game (MonkeyReferee); the
// run stops at the first broken rule. The same seed plays the same run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "monkey/MonkeyReferee.h"

class GameSession;

struct MonkeySettings {
    std::uint32_t seed = 1;
    double minutes = 1.0;   // simulated play time (frames of 1/60 s; clock jumps do not count)
    std::string storePath;  // the store file the game keeps (and a restart reopens)
    bool trace = false;     // every action printed as it is judged
    // Called after every action before the referee judges it, with the action's number: a test plants a
    // fault here to see the referee catch it.
    std::function<void(int action)> meddle;
};

struct MonkeyResult {
    int actions = 0;
    double simulatedSeconds = 0;
    std::map<std::string, int> actionCounts;
    std::vector<std::string> violations;  // the broken rules of the action the run stopped at
    std::string stoppedAt;                // that action, as the trail names it
    std::deque<std::string> trail;        // the last actions, oldest first
    std::deque<std::string> log;          // the game's last log lines
    MonkeyReferee::Totals totals;
    int startLevel = 1;
    bool tightMoves = false;  // the run's levels gave fewer moves than pieces
    int errorLines = 0;       // error lines the game logged
    // A report of the run: seed, minutes, actions by kind, what the game did, and where it stopped.
    std::string Summary(std::uint32_t seed) const;
};

class Monkey {
public:
    explicit Monkey(MonkeySettings settings);
    ~Monkey();
    MonkeyResult Run();

private:
    void Start();
    void Stop();
    // Runs `frames` frames; the wall clock moves with them.
    void Frames(int frames);
    // Judges the game as it is now against `before_` over the window since, and starts a new window.
    void JudgeNow();
    // One random action; its name for the trail.
    std::string Act();
    std::string ClickControl();
    std::string TapPiece();
    std::string TapAnywhere();
    std::string Drag();
    std::string FocusAway();
    std::string JumpClock();
    std::string ChangeServices();
    std::string ReloadScene();
    std::string Relaunch();
    void Tap(float x, float y);
    int Between(int low, int high);
    double Uniform(double low, double high);
    bool Chance(double p);

    MonkeySettings settings_;
    std::mt19937 random_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<MonkeyReferee> referee_;
    MonkeyReferee::Window window_;
    MonkeyReferee::Snapshot before_;
    std::vector<CallRecord> earlierRecords_;  // records of a session closed during the current action
    size_t recordsSeen_ = 0;
    double simulated_ = 0;
    bool tightMoves_ = false;  // the remote settings cut every level's moves
    double care_ = 0.75;       // the share of piece taps that pick a piece whose way out is free
    MonkeyResult result_;
};

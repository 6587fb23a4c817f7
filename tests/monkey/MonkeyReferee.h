// MonkeyReferee.h -- what must hold after every action of the random player, whatever it pressed: the store
// file sound and equal to what the game holds, hearts within their bounds and changed only by time, a
// video, a paid refill or a purchase, coins never negative and changed only by a grant or a spend the game
// can account for (a level's reward as its end announced it, a booster's price as reported, a continue at
// the price it showed, the refill's price, a verified purchase's coins), every purchase granted once and
// only when delivered and verified, "LEVEL" and "LevelIndex" moved only by a completed level, and one
// outcome per level play. It reads the game as a player and the services see it (the store, the panels on
// show, the calls the game made), before and after each action.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/CallRecorder.h"

class Engine;

class MonkeyReferee {
public:
    // The game as one action found it and left it.
    struct Snapshot {
        std::string scene;
        double coins = 0;
        bool coinsFinite = true;
        int hearts = 0;        // the live count (the saved one when no heart keeper runs)
        int savedHearts = -1;  // the saved count; -1 when absent
        int maxHearts = 5;     // the keeper's maximum
        float countdown = 0;   // seconds until the next heart comes back
        float heartInterval = 0;
        bool unlimited = false;
        int refillPrice = 0;
        bool heartKeeper = false;
        int level = 1;                   // "LEVEL"
        int levelIndex = -1;             // "LevelIndex"; -1 when absent
        bool levelIndexIsLevel = false;  // it names a registered level scene
        bool winShown = false;
        bool failShown = false;
        bool playing = false;  // the level's UI says play is on
        // The continue offer on show and the price it shows (coins); none when no offer is up.
        std::optional<int> continuePrice;
        std::vector<std::string> granted;  // "IAP_GrantedTransactions"
    };
    // What happened between two snapshots, apart from the game's own state.
    struct Window {
        std::vector<CallRecord> records;  // the calls the game made and the answers it got, in order
        double forwardSeconds = 0;        // wall-clock time that passed forward (frames and jumps)
        bool backwardJump = false;        // the clock was set back
        bool relaunched = false;          // the game was closed and started again
        bool pointer = false;             // the action pressed the screen
    };

    // `engine` is the running game (it changes when the game is started again: Rebind).
    explicit MonkeyReferee(Engine& engine);
    void Rebind(Engine& engine) { engine_ = &engine; }

    Snapshot Take();
    // Every broken rule between `before` and `after` over `window`, one line each; empty when all hold.
    std::vector<std::string> Judge(const Snapshot& before, const Snapshot& after, const Window& window);
    // The store's file checked and read back against the game's store; a line when they part.
    std::optional<std::string> CheckStoreFile() const;

    // Totals over the run, for the summary line.
    struct Totals {
        int levelsWon = 0, levelsFailed = 0, purchasesGranted = 0, videosWatched = 0, continues = 0;
        int heartsSpent = 0;
        double coinsEarned = 0, coinsSpent = 0;
    };
    const Totals& totals() const { return totals_; }

private:
    void JudgeCoins(const Snapshot& before, const Snapshot& after, const Window& window,
                    std::vector<std::string>& out);
    void JudgeHearts(const Snapshot& before, const Snapshot& after, const Window& window,
                     std::vector<std::string>& out);
    void JudgeLevels(const Snapshot& before, const Snapshot& after, const Window& window,
                     std::vector<std::string>& out);
    void JudgePurchases(const Snapshot& before, const Snapshot& after, const Window& window,
                        std::vector<std::string>& out);

    Engine* engine_;
    // A level's end shows its reward; the reward is owed until the level is left through its panel.
    std::optional<int> owedReward_;
    int endsThisPlay_ = 0;
    int completionsThisPlay_ = 0;
    // Every delivery the store made (transaction id to product) and verdicts given, over the whole run.
    std::map<std::string, std::string> delivered_;
    int verifiedAnswers_ = 0;
    std::set<std::string> grantedSeen_;
    Totals totals_;
};

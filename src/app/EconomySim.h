// EconomySim.h -- the economy simulation: a non-paying player, the careless bot, plays the levels in
// sessions across simulated days through the real scenes and buttons: the map's play button, the fail
// panel's continue offers (a rewarded video at a set rate, else coins when the price label is covered), the
// booster row (free stock, then coins), the heart panel (a rewarded heart at the same rate, else the coin
// refill, else waiting for a heart while the UTC clock moves on) and the win panel's collect button. It
// never pays money. Per day it sums what the player won, earned, spent by sink, and waited for, and how long
// the player went without a win: the plays lost in a row and the heart refills they took.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

class Engine;
class GameObject;
class PlatformServices;

struct EconomySettings {
    int days = 30;
    double careless = 0.3;      // the bot's random taps
    double rewardedRate = 0.5;  // chance that the player watches an offered rewarded video
    std::uint64_t seed = 1;
    int sessionsPerDay = 3;    // spread evenly over the day
    int playsPerSession = 6;   // level plays (won or lost) a session lasts
    int continuesPerPlay = 2;  // continues the player takes before giving a play up
    // A continue is bought only when the coins left after it still buy this many uses of the dearest booster:
    // the player keeps the means to rescue the next levels rather than sink them into one lost play.
    int reserveRescues = 20;
    std::vector<int> modes;  // level modes by level number - 1
};

struct EconomyDay {
    int day = 0;
    int plays = 0, won = 0, lost = 0;
    int levelReached = 0;  // the level the map opens at the day's end
    float coinsEarned = 0.0f;
    float spentContinues = 0.0f, spentBoosters = 0.0f, spentHearts = 0.0f;
    int continuesBought = 0, continuesWatched = 0;
    int boostersUsed = 0;
    int heartsSpent = 0, heartsWatched = 0, heartRefills = 0;
    int heartsWaited = 0;  // hearts the player sat waiting for, out of hearts, coins and videos
    float waitedMinutes = 0.0f;
    int longestWaitHearts = 0;  // the most hearts waited for in one stretch
    int rewardedWatched = 0;
    int interstitials = 0;
    int purchasesStarted = 0;  // money purchases the day started: the player means none
    float coinsEnd = 0.0f;
    int heartsEnd = 0;
    int heartsMin = 0, heartsMax = 0;  // the lowest and highest heart counts seen during the day
    float coinsMin = 0.0f;             // the lowest balance seen during the day
    // The longest run without a won level that was under way during the day (it may have begun on an earlier
    // day): the plays it lost, the hearts they spent, and the heart refills it took: the hearts beyond a full
    // bar, counted in full bars, each one the player had to wait for (or buy) before playing on.
    int streakPlays = 0;
    int streakHearts = 0;
    int streakRefills = 0;
};

// What a coin pack buys at the game's prices, for the table of the run's report.
struct PackValue {
    std::string id;
    float dollars = 0.0f;
    float coins = 0.0f;
    float ghosts = 0.0f, magnets = 0.0f, freezes = 0.0f;  // bought booster uses
    float moveContinues = 0.0f;  // first continues of the move offer (its lowest price)
    float heartRefills = 0.0f;
    // Days of the run's coin spending (boosters, continues, refills); 0 when it spent none.
    float days = 0.0f;
};

class EconomySim {
public:
    EconomySim(Engine& engine, PlatformServices& services, const EconomySettings& settings,
               std::ostream& out);
    ~EconomySim();

    std::vector<EconomyDay> Run();
    // The prices the run played at, as the level scenes and the heart keeper held them (the project's values
    // with the remote settings laid over): booster uses in booster order, and the coin refill of the hearts.
    const std::vector<float>& BoosterPrices() const { return boosterPrices_; }
    float RefillGold() const { return refillGold_; }

    // One row per day; false (with one error line) when the file cannot be written.
    static bool WriteCsv(const std::vector<EconomyDay>& days, const std::string& path);
    // Coins and hearts at each day's end, the hearts waited for and each day's longest run without a win
    // (against the most hearts a run may spend with `maxLive` hearts a bar), as a chart at `csvPath` ending
    // in .svg.
    static bool WriteSvg(const std::vector<EconomyDay>& days, const std::string& csvPath, int maxLive);
    // What the days break of the economy's invariants, one line each (empty when none): a row per day with
    // plays, the coins never below 0 and each day's balance equal to the one before plus what was earned less
    // what the sinks took, the hearts from 0 to the maximum plus the hearts videos gave, and no run without a
    // win that took more than one heart refill (a stuck player).
    static std::vector<std::string> Check(const std::vector<EconomyDay>& days, int daysAsked,
                                          float startCoins, int maxHearts);
    // The first day whose end found the player out of coins for a continue, or out of hearts; 0 when none.
    static int FirstDayOutOf(const std::vector<EconomyDay>& days, bool hearts);
    // The most a player may be held up without a win: one heart refill. A longer run is a stuck player.
    static constexpr int kMaxStuckRefills = 1;
    // The heart refills a run without a win took that spent `hearts`: the full bars beyond the first.
    static int RefillsIn(int hearts, int maxHearts);
    // Each coin pack of the catalogue (the products that grant coins and nothing else to play with) in what
    // it buys: booster uses at `boosterPrices` (freeze, magnet, ghost), first move continues, heart refills
    // at `refillGold`, and days of the run's spending.
    static std::vector<PackValue> PackValues(const std::vector<EconomyDay>& days,
                                             const std::vector<float>& boosterPrices, float refillGold);
    // The days as a Markdown table, one row a day.
    static std::string DayTable(const std::vector<EconomyDay>& days);
    // The pack values as a Markdown table, one row a pack.
    static std::string PackTable(const std::vector<PackValue>& packs);

private:
    void Session(EconomyDay& day);
    // True when a level can be opened: hearts are there, or the heart panel gave one (video, coins), or the
    // player waited for one within the session.
    bool GetHeart(EconomyDay& day, int& waitedInARow);
    bool OpenMap();
    // The game put away for `seconds` of UTC time and brought back, as a player leaves it between sessions.
    void Away(double seconds);
    bool OnFail(EconomyDay& day);
    void CollectWin(EconomyDay& day);
    void GiveUp(EconomyDay& day);
    // Clicks the button named `name` (below `inside` when given) as a finger would; false when it cannot.
    bool Click(const std::string& name, GameObject* inside = nullptr);
    static bool ClickObject(GameObject* object);
    void Observe(EconomyDay& day);
    // A play ended: a win ends the run without one, a loss lengthens it by the hearts it spent.
    void EndPlay(EconomyDay& day, bool won, int heartsSpent);
    int MaxHearts() const;
    // Notes the prices of the level scene that is open.
    void NotePrices();
    bool Chance(double p);
    int Hearts() const;
    static float Coins();

    struct Bot;

    Engine& engine_;
    PlatformServices& services_;
    EconomySettings settings_;
    std::ostream& out_;
    std::mt19937 random_;
    std::unique_ptr<Bot> bot_;
    EconomyDay* today_ = nullptr;  // the day being played, for the fail panel's answer
    int continuesThisPlay_ = 0;
    // The run without a won level under way: plays lost and hearts spent.
    int streakPlays_ = 0;
    int streakHearts_ = 0;
    std::vector<float> boosterPrices_;
    float refillGold_ = 0.0f;
};
